/*
 * Holds an object's local position, rotation and scale, and derives world-space values from them
 * by walking up the owner's parents. Setters taking world values convert them into the parent's
 * space and store local ones. The world matrix is cached: changes mark it dirty through
 * invalidate(), and world() rebuilds it on the next read. Rotation is kept both as a quaternion
 * and as Euler degrees, so code that writes one must update the other.
 */
#include "engine/core/Transform.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Wraps into [0, 360): 725 gives 5, -90 gives 270. A tiny negative such as -1e-9 rounds to exactly
// 360 after the addition, so the last check turns it into 0.
float normaliseDegrees(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;
    return r;
}
}  // namespace

Transform* Transform::parent() const {
    auto* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

glm::quat Transform::eulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // z first, then x, then y.
    return qy * qx * qz;
}

glm::vec3 Transform::quatToEuler(const glm::quat& qIn) {
    // Inverse of eulerToQuat for R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; R(1,2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 (beyond about 89.2 degrees) y and z turn about the same axis, so only their
        // combination is known; z is set to 0 and y carries it all.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {normaliseDegrees(deg.x), normaliseDegrees(deg.y), normaliseDegrees(deg.z)};
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    localEuler_ = quatToEuler(localRotation_);
    invalidate();
}

// Keeps the caller's angles instead of deriving them from the quaternion, which would turn (100,
// 0, 0) into (80, 180, 180).
void Transform::setLocalEuler(const glm::vec3& degrees) {
    const glm::vec3 euler{normaliseDegrees(degrees.x), normaliseDegrees(degrees.y), normaliseDegrees(degrees.z)};
    const glm::quat rotation = eulerToQuat(degrees);
    if (euler == localEuler_ && rotation == localRotation_) return;
    localEuler_ = euler;
    localRotation_ = rotation;
    invalidate();
}

void Transform::invalidate() {
    // Several changes between two reads of world() notify the owner once.
    if (worldDirty_) return;
    worldDirty_ = true;
    if (owner_) owner_->placementChanged();
}

const glm::mat4& Transform::world() const {
    if (worldDirty_) {
        const Transform* p = parent();
        // The recursion refreshes dirty ancestors first, so a clean matrix is built on clean
        // parents.
        world_ = p ? p->world() * localMatrix() : localMatrix();
        worldDirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::localMatrix() const {
    // translate * rotate * scale, written out: the columns of the rotation scaled, then the position.
    glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

glm::mat4 Transform::worldMatrix() const { return world(); }

glm::vec3 Transform::position() const { return glm::vec3(world()[3]); }

void Transform::setPosition(const glm::vec3& world) {
    Transform* p = parent();
    setLocalPosition(p ? glm::vec3(glm::inverse(p->world()) * glm::vec4(world, 1.0f)) : world);
}

// Multiplies local rotations up the chain rather than extracting them from world(), so scale
// cannot distort the result.
glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(const glm::quat& world) {
    Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

// Per-axis product that ignores rotation, hence approximate when a rotated child sits under a
// non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::toWorld(const glm::vec3& local) const { return glm::vec3(world() * glm::vec4(local, 1.0f)); }

glm::vec3 Transform::toLocal(const glm::vec3& point) const {
    return glm::vec3(glm::inverse(world()) * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::setFromWorldMatrix(const glm::mat4& world) {
    Transform* p = parent();
    glm::mat4 local = p ? glm::inverse(p->world()) * world : world;
    glm::vec3 scale, translation, skew;
    glm::vec4 perspective;
    glm::quat rot;
    // On failure nothing has been written yet, so the transform stays as it was. Skew and
    // perspective are dropped.
    if (!glm::decompose(local, scale, rot, translation, skew, perspective)) return;
    localPosition_ = translation;
    localScale_ = scale;
    setLocalRotation(rot);  // marks the world matrix out of date
}

}  // namespace engine
