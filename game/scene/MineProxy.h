#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Keeps a pooled product model's inner model in place: whatever moved it while in use (a fall, a carrier), its
// first child gets back its original local position and angles each time the model is enabled.
class MineProxy : public engine::Component {
    STRATA_COMPONENT(MineProxy)
public:
    void onCreate() override;
    void onEnable() override;

private:
    bool captured_ = false;
    glm::vec3 localPos_{0.0f};
    glm::vec3 localEuler_{0.0f};
};

}  // namespace game
