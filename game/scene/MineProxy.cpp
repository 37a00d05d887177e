#include "game/scene/MineProxy.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace game {

STRATA_REGISTER_COMPONENT(MineProxy);

void MineProxy::onCreate() {
    if (auto* first = object()->child(0)) {
        localPos_ = first->transform().localPosition();
        localEuler_ = first->transform().localEuler();
        captured_ = true;
    }
}

void MineProxy::onEnable() {
    auto* first = object()->child(0);
    if (!first) return;
    if (!captured_) {
        // A model whose inner model was added after creation keeps what it has now.
        onCreate();
        return;
    }
    first->transform().setLocalPosition(localPos_);
    first->transform().setLocalEuler(localEuler_);
}

}  // namespace game
