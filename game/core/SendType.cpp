/*
 * Gives a message kind its name, as used in logs.
 */
#include "game/core/SendType.h"

namespace game {

std::string_view SendTypeName(SendType type) { return engine::enumName(type); }

}  // namespace game
