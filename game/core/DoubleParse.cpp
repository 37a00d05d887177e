/*
 * Wraps the engine's number parser: "12.5" gives 12.5 and true, "abc" gives 0, false and a log
 * line.
 */
#include "game/core/DoubleParse.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/text/Text.h"

namespace game {

bool TryDoubleParse(std::string_view str, double& value) {
    if (auto parsed = engine::text::parseDouble(str)) {
        value = *parsed;
        return true;
    }
    value = 0;
    engine::logError(std::string(str) + " Error:" + "Input string was not in a correct format.");
    return false;
}

}  // namespace game
