#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Placement of a scene object. World space is left-handed (x right, y up, z forward); Euler angles are degrees
// applied around z, then x, then y. The angles last set are kept, so reading them back gives exactly those
// values (normalised to [0, 360)), not a decomposition of the rotation. The world matrix is kept until this
// transform or an ancestor changes, so reading a placement that did not move costs nothing.
class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* object() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    // Setting the value a transform already holds changes nothing and marks nothing (animators set theirs every
    // frame, moving or not).
    void setLocalPosition(const glm::vec3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        invalidate();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localEuler() const { return localEuler_; }
    void setLocalEuler(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        invalidate();
    }

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 position() const;  // world
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;  // world
    void setRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;

    glm::vec3 toWorld(const glm::vec3& local) const;
    glm::vec3 toLocal(const glm::vec3& world) const;
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Sets the local values from a world matrix under the current parent (skew dropped).
    void setFromWorldMatrix(const glm::mat4& world);

    static glm::quat eulerToQuat(const glm::vec3& degrees);
    static glm::vec3 quatToEuler(const glm::quat& q);

private:
    friend class SceneObject;
    // Marks the world matrix of this transform and its descendants out of date. A dirty transform's descendants
    // are all dirty, so the walk stops at one already marked.
    void invalidate();
    const glm::mat4& world() const;

    SceneObject* owner_;
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localEuler_{0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace engine
