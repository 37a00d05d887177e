#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
namespace input {
class Input;
}
}  // namespace engine

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

// A collision shape on a scene object, in the object's frame (its world scale applies). A collider without a
// rigid body on its object or an ancestor is static or moved by its transform (kinematic in the world: moving it
// by a tween or a parent moves the shape before the next step or query). Registered while enabled and active.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};
    bool isTrigger = false;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onPlacementChanged() override;

    // The rigid body that owns this shape (on this object or the nearest ancestor), or null.
    Rigidbody* attachedRigidbody() const;

    struct Impl;  // physics/*.cpp only
    Impl* impl() const { return impl_.get(); }

protected:
    Collider();
    ~Collider() override;

private:
    std::unique_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
    STRATA_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};
    void fields(FieldVisitor& v) override;
};

class SphereCollider : public Collider {
    STRATA_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    void fields(FieldVisitor& v) override;
};

class CapsuleCollider : public Collider {
    STRATA_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end
    int direction = 1;    // 0 x, 1 y, 2 z
    void fields(FieldVisitor& v) override;
};

// A triangle mesh: a built-in shape by name (render/Mesh.h). Never dynamic; hits report the triangle and the
// barycentric coordinates.
class MeshCollider : public Collider {
    STRATA_COMPONENT(MeshCollider)
public:
    std::string mesh = "box";
    void fields(FieldVisitor& v) override;
};

// How a push changes a body's motion.
enum class ForceMode {
    Force,           // spread over the next fixed step: dv = F * step / mass
    Impulse,         // at once: dv = F / mass
    VelocityChange,  // at once: dv = F
};

// A simulated body. Its shape is the compound of the enabled colliders on its object and on descendants that
// have no body of their own. Adding the component puts it in the world at once; removing it (destroy) takes it
// out at once. Dynamic bodies write their world pose back to the transform after every step.
// Final: the physics finds a collider's body by its type name.
class Rigidbody final : public Component {
    STRATA_COMPONENT(Rigidbody)
public:
    float mass = 1.0f;
    // Each step takes drag * step of the speed away (linear and angular).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes along (body centre - point) with force * (1 - distance / radius); nothing beyond the radius.
    void addExplosionForce(float force, const glm::vec3& point, float radius);

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    Rigidbody();
    ~Rigidbody() override;

private:
    bool kinematic_ = false;
    std::unique_ptr<Impl> impl_;
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    int triangle = -1;            // mesh colliders only
    glm::vec3 barycentric{0.0f};  // mesh colliders only
};

// The physics world of one engine run (Bullet inside; its headers stay in physics/*.cpp). Single-threaded and
// deterministic: fixed steps of `fixedStep` seconds of scaled time from an accumulator, at most 5 per frame.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float fixedStep = 0.02f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // The frame's physics phase: moved colliders synced, the due fixed steps run, dynamic bodies written back.
    void step(float scaledDelta);
    // Exactly one fixed step (tests).
    void stepOnce();
    // Brings every collider to its transform's current pose (queries do it themselves).
    void syncTransforms();

    // Whether two layers collide (symmetric). The defaults follow the game's layers: drops collide with the
    // default layer and each other, hidden drops and knocked-off clods with nothing, query layers with nothing.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    void resetLayerCollisions();

    // All hits nearest first; triggers skipped unless asked. `mask` is a layer bit mask.
    std::vector<RayHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   uint32_t mask, bool hitTriggers = false);
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask, RayHit& hit,
                 bool hitTriggers = false);
    std::vector<RayHit> sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                      float maxDistance, uint32_t mask, bool hitTriggers = false);

    // The frame's input dispatch, after the interface's: collider clicks. A press records the nearest non-trigger
    // collider under the pointer through the enabled, active cameras (highest depth first) that draw its layer; a
    // release over the same collider calls onColliderClick on that collider's object's components. `overUI` (the
    // interface took the press) skips it.
    void dispatchClicks(Scene& scene, const input::Input& input, bool overUI);
    // The collider a press at this screen point would record (null: none).
    Collider* colliderAt(Scene& scene, glm::vec2 screen);

    size_t bodyCount() const;
    size_t colliderCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
