#include "engine/path/PathCreator.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void PathCreator::fields(FieldVisitor& v) {
    v.field("points", points);
    v.field("closed", closed);
}

std::shared_ptr<const BezierPath> PathCreator::worldPath() const {
    const bool withObject = object() != nullptr;
    const glm::mat4 world = withObject ? object()->transform().worldMatrix() : glm::mat4(1.0f);
    if (built_ && builtWithObject_ == withObject && builtClosed_ == closed && builtWorld_ == world &&
        builtPoints_ == points)
        return built_;
    // Handles are chosen in local space and then carried over, so the world path is exactly the authored shape
    // under the transform (non-uniform scale included).
    BezierPath local = BezierPath::throughPoints(points, closed);
    built_ = std::make_shared<const BezierPath>(withObject ? local.transformed(world) : std::move(local));
    builtPoints_ = points;
    builtClosed_ = closed;
    builtWorld_ = world;
    builtWithObject_ = withObject;
    return built_;
}

STRATA_REGISTER_COMPONENT(PathCreator);

}  // namespace engine
