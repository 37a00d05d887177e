#pragma once

#include "engine/core/Component.h"

namespace game {

// A billboard: after the frame's other steps it takes the main camera's rotation.
class LookCameraProxy : public engine::Component {
    STRATA_COMPONENT(LookCameraProxy)
public:
    void onLateFrame(float dt) override;
};

}  // namespace game
