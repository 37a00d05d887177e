#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/path/BezierPath.h"

namespace engine {

class FieldVisitor;

// A smooth path through control points authored in its object's local space. Every query reads the current
// transform, so a path object that moves after creation still reports the right world positions.
class PathCreator : public Component {
    STRATA_COMPONENT(PathCreator)
public:
    std::vector<glm::vec3> points;  // local to the object
    bool closed = false;

    void fields(FieldVisitor& v) override;

    // The path in world space, built from the object's transform as it is now. The built path is kept and reused
    // while the points, `closed` and the transform stay the same; a later change builds a new one and leaves the
    // one handed out as it was.
    std::shared_ptr<const BezierPath> worldPath() const;
    BezierPath path() const { return *worldPath(); }
    float length() const { return path().length(); }
    glm::vec3 pointAtFraction(float t) const { return path().pointAtFraction(t); }
    glm::quat rotationAtFraction(float t) const { return path().rotationAtFraction(t); }

private:
    mutable std::shared_ptr<const BezierPath> built_;
    mutable std::vector<glm::vec3> builtPoints_;
    mutable bool builtClosed_ = false;
    mutable glm::mat4 builtWorld_{1.0f};
    mutable bool builtWithObject_ = false;
};

}  // namespace engine
