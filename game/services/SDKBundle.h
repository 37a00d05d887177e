#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"

namespace game::ZarnGames {

// The game's facade to the analytics services. Until the services exist, a custom event goes out as one
// analytics design event: the name, then ":" and the text of each value in order (archeology:show).
class SDKBundle {
public:
    static constexpr int maxEventCount = 4;

    static void TrackCustomEvent(std::string_view eventName, std::initializer_list<engine::text::Arg> _objs) {
        if (_objs.size() > static_cast<size_t>(maxEventCount))
            engine::logError("More than  " + std::to_string(maxEventCount) +
                             " events count, please use other methods!");
        std::string id(eventName);
        for (const auto& v : _objs) id += ":" + engine::text::toText(v);
        engine::Engine::current().analytics().designEvent(id);
        engine::logDebug("custom event sent: " + id);
    }
};

}  // namespace game::ZarnGames
