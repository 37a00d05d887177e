/*
 * Advances a timer by each frame's time and puts the object at the matching fraction of the path:
 * t = 2 gives 2 / 8 = 0.25. The timer runs on even while no path is set.
 */
#include "game/scene/TestMove.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/path/PathCreator.h"

namespace game {

STRATA_REGISTER_COMPONENT(TestMove);

void TestMove::fields(engine::FieldVisitor& v) { v.refField("pathCreator", pathCreator); }

void TestMove::onFrame(float dt) {
    t += dt;
    // The overshoot is dropped, not carried into the next loop.
    if (t >= kLoopTime) t = 0.0f;
    auto* path = pathCreator.get();
    if (!path) return;
    // Past the end the path holds its last point.
    const float fraction = std::min(t / kLoopTime, 1.0f);
    transform().setPosition(path->pointAtFraction(fraction));
    transform().setRotation(path->rotationAtFraction(fraction));
}

}  // namespace game
