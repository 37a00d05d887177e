/*
 * Sends messages on the game's bus and logs argument errors under the kind being sent.
 */
#include "game/core/Send.h"

#include "engine/log/Log.h"

namespace game {

const Args& NoArgs() {
    static const Args empty;
    return empty;
}

bool ArgError(size_t index) {
    engine::logError("error " + std::string(SendTypeName(Send::CurrentType())) + " arg " + std::to_string(index));
    return false;
}

void Send::SendMsg(SendType type, const Args& objs) {
    Send& bus = Instance();
    // Restored afterwards, so a listener that sends a nested message still reports later errors
    // under its own kind.
    SendType outer = bus.current_;
    bus.current_ = type;
    bus.BaseSendMsg(type, objs);
    bus.current_ = outer;
}

}  // namespace game
