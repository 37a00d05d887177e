#include "game/raid/AnimCallBack.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

STRATA_REGISTER_COMPONENT(AnimCallBack);

void AnimCallBack::onAnimEvent(std::string_view function, std::string_view argument) {
    if (function == "AnimCallBackEvent") AnimCallBackEvent(argument);
}

void AnimCallBack::AnimCallBackEvent(std::string_view name) {
    // A callback may add or remove callbacks: walk a copy.
    auto callbacks = CallBack;
    for (auto& cb : callbacks)
        if (cb) cb(name);
}

}  // namespace game
