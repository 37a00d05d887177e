/*
 * Ties colliders to the physics world of the current engine and lists their fields for the
 * visitor. A set impl_->world stands for membership: onEnable does nothing when it is set, and
 * leaving the world happens only when it is. Shape classes add their own fields to those of the
 * base.
 */
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics {

namespace {

// Null when no engine is current, in which case onEnable adds the collider nowhere.
PhysicsWorld::Impl* currentWorld() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->physics().impl() : nullptr;
}

}  // namespace

Collider::Collider() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

Collider::~Collider() {
    // Teardown runs no hooks: leave the world without touching other objects.
    if (impl_->world) impl_->world->removeCollider(impl_.get());
}

void Collider::fields(FieldVisitor& v) {
    v.field("center", center);
    v.field("isTrigger", isTrigger);
}

void Collider::onEnable() {
    if (impl_->world) return;
    if (auto* w = currentWorld()) w->addCollider(impl_.get());
}

void Collider::onDisable() {
    if (impl_->world) impl_->world->removeCollider(impl_.get());
}

void Collider::onDestroy() { onDisable(); }

// Only raises a flag; no shape or body is touched at this point.
void Collider::onPlacementChanged() { impl_->moved = true; }

Rigidbody* Collider::attachedRigidbody() const {
    if (impl_->world) {
        auto* b = impl_->world->findOwner(this);
        return b ? b->self : nullptr;
    }
    // Outside a world the hierarchy is searched from the collider's own object upwards, so the
    // nearest Rigidbody wins.
    for (const SceneObject* o = object(); o; o = o->parent())
        if (auto* rb = o->get<Rigidbody>()) return rb;
    return nullptr;
}

void BoxCollider::fields(FieldVisitor& v) {
    // The base goes first, so center and isTrigger are visited ahead of the shape's fields.
    Collider::fields(v);
    v.field("size", size);
}

void SphereCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("radius", radius);
}

void CapsuleCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("radius", radius);
    v.field("height", height);
    v.field("direction", direction);
}

void MeshCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("mesh", mesh);
}

STRATA_REGISTER_COMPONENT(BoxCollider);
STRATA_REGISTER_COMPONENT(SphereCollider);
STRATA_REGISTER_COMPONENT(CapsuleCollider);
STRATA_REGISTER_COMPONENT(MeshCollider);

}  // namespace engine::physics
