#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// On each robber model, beside its collider: a press and release over the collider (the physics click, which the
// interface's own presses keep from reaching the scene) calls every ClickEvent.
class EnemyClickProxy : public engine::Component {
    STRATA_COMPONENT(EnemyClickProxy)
public:
    std::vector<std::function<void()>> ClickEvent;

    void onColliderClick() override;
};

}  // namespace game
