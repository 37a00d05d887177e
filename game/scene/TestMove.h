#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class PathCreator;
}

namespace game {

// A path preview aid: runs its object along a bezier path, once every 8 seconds.
class TestMove : public engine::Component {
    STRATA_COMPONENT(TestMove)
public:
    static constexpr float kLoopTime = 8.0f;

    engine::ComponentRef<engine::PathCreator> pathCreator;
    float t = 0.0f;

    void fields(engine::FieldVisitor& v) override;
    void onFrame(float dt) override;
};

}  // namespace game
