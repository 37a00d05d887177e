#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Turns a tap on its object's collider into callbacks (the farm's diamond bubble). The physics engine reports
// only a press and release over the same collider that the interface did not take.
class TriggerClick : public engine::Component {
    STRATA_COMPONENT(TriggerClick)
public:
    std::vector<std::function<void()>> MouseClick;

    void onColliderClick() override;
};

}  // namespace game
