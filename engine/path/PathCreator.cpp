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

BezierPath PathCreator::path() const {
    // Handles are chosen in local space and then carried over, so the world path is exactly the authored shape
    // under the transform (non-uniform scale included).
    BezierPath local = BezierPath::throughPoints(points, closed);
    if (!object()) return local;
    return local.transformed(object()->transform().worldMatrix());
}

STRATA_REGISTER_COMPONENT(PathCreator);

}  // namespace engine
