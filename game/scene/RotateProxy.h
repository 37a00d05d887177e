#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// A turntable: starts from zero angles when enabled and turns by `speed` degrees per second about each local axis.
class RotateProxy : public engine::Component {
    STRATA_COMPONENT(RotateProxy)
public:
    glm::vec3 speed{0.0f};

    void fields(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onFrame(float dt) override;
};

}  // namespace game
