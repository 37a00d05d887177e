/*
 * Wraps one Bullet body per component and ties its time in the physics world to the component
 * being enabled. Velocity changes reach the Bullet body at once, while plain forces and blasts are
 * queued in the Impl. Changing the kinematic state marks the Impl dirty.
 */
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics {

// Bodies start out with no shape; the world gives them their compound at the next sync.
btCollisionShape* sharedEmptyShape() {
    // Never deleted, so the pointer stays valid for bodies torn down during static destruction.
    static btEmptyShape* shape = new btEmptyShape();
    return shape;
}

btTransform Rigidbody::Impl::objectPose() const {
    const Transform& t = self->transform();
    return toBt(t.position(), t.rotation());
}

Rigidbody::Rigidbody() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, sharedEmptyShape(), btVector3(1, 1, 1));
    impl_->entry.rb = std::make_unique<btRigidBody>(info);
    // Bullet's world gravity is not applied to this body.
    impl_->entry.rb->setFlags(BT_DISABLE_WORLD_GRAVITY);
    // The entry lives inside the heap-allocated Impl, so this address holds as long as impl_ does.
    impl_->entry.rb->setUserPointer(&impl_->entry);
}

Rigidbody::~Rigidbody() {
    if (impl_->world) impl_->world->removeBody(impl_.get());
}

void Rigidbody::fields(FieldVisitor& v) {
    v.field("mass", mass);
    v.field("drag", drag);
    v.field("angularDrag", angularDrag);
    v.field("useGravity", useGravity);
    v.field("isKinematic", kinematic_);
}

void Rigidbody::onEnable() {
    if (impl_->world) return;
    if (Engine* e = Engine::currentOrNull()) e->physics().impl().addBody(impl_.get());
}

void Rigidbody::onDisable() {
    if (impl_->world) impl_->world->removeBody(impl_.get());
}

void Rigidbody::onDestroy() { onDisable(); }

void Rigidbody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    impl_->dirty = true;  // mass, flags and pairs change with it
    if (on) {
        impl_->entry.rb->setLinearVelocity(btVector3(0, 0, 0));
        impl_->entry.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

glm::vec3 Rigidbody::velocity() const { return toGlm(impl_->entry.rb->getLinearVelocity()); }

void Rigidbody::setVelocity(const glm::vec3& v) {
    impl_->entry.rb->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set; true forces it even for
    // kinematic bodies.
    impl_->entry.rb->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return toGlm(impl_->entry.rb->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    impl_->entry.rb->setAngularVelocity(toBt(w));
    impl_->entry.rb->activate(true);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    float m = effectiveMass(mass);
    switch (mode) {
    case ForceMode::Force: impl_->pendingForce += force; break;
    // Takes effect at once and wakes the body: with m = 2, an impulse of 10 adds 5 to the
    // velocity.
    case ForceMode::Impulse: setVelocity(velocity() + force / m); break;
    case ForceMode::VelocityChange: setVelocity(velocity() + force); break;
    }
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& point, float radius) {
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (kinematic_ || !(radius > 0.0f)) return;
    impl_->blasts.push_back({force, point, radius});
}

STRATA_REGISTER_COMPONENT(Rigidbody);

}  // namespace engine::physics
