/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies and answers casts and
 * clicks from it. Registration only lists a component; the next sync finds each collider's body,
 * builds its shape and places it either as an entry of its own or as a child of the body's
 * compound. Casts begin with a sync in Query mode, which moves objects to their transforms at
 * once, while fixed steps sync in Step mode and spread that motion over the steps before dynamic
 * poses go back to the scene. Bullet's filters reach the layer matrix through the Entry and Leaf
 * user pointers, so those must be set before an object takes part. Removals and filter changes set
 * a shared wake flag, which the next sync or step turns into waking every dynamic body.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine::physics {

namespace {

// With a step of 0.02 s a frame advances at most 0.1 s of simulated time; step() drops the whole
// steps beyond that.
constexpr int kMaxStepsPerFrame = 5;
// A collider moved by its transform faster than this is placed where it went, not swept there: a sweep that
// fast would fling whatever rests on it.
constexpr double kPlacementSpeed = 50.0;  // units per second
// Both limits are multiplied by the time the change took: over 0.02 s, a turn above 1 radian or a
// move above 1 unit counts as a placement.
constexpr double kPlacementTurn = 50.0;   // radians per second
// Queries with no useful limit still need a finite segment.
constexpr float kMaxQueryDistance = 1.0e5f;
// Bullet multiplies the frictions of a touching pair: every object gets the root of the pair value we want.
constexpr float kFriction = 0.7746f;  // pairs: 0.6

// Bullet's compound pair callbacks are process-wide globals, so live worlds are counted: the first
// installs them and the last clears them. The count is a plain int, so worlds must not be created
// or destroyed concurrently.
int g_worlds = 0;

// Contacts between two leaves of compounds (or a compound leaf and a single shape): the layers of the two
// colliders decide, and triggers never touch.
bool leafPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    // The cast from void* holds only because sync stores a Leaf in each leaf shape. Any other
    // shape that can reach this callback must have a null user pointer.
    auto* la = a ? static_cast<const Leaf*>(a->getUserPointer()) : nullptr;
    auto* lb = b ? static_cast<const Leaf*>(b->getUserPointer()) : nullptr;
    if (!la || !lb) return true;
    if (la->trigger || lb->trigger) return false;
    // The callback is a plain function with no context, so the leaf carries its world and two
    // worlds can keep different matrices.
    return la->world->collide(la->layer, lb->layer);
}

// The default layer matrix of the game's layers.
bool defaultCollision(int a, int b) {
    // These layers are tested first and so win over the rules below: Dust against Default is
    // false, and so is Dust against Dust.
    auto silent = [](int l) {
        return l == layers::DropHide || l == layers::StoneHide || l == layers::Stone || l == layers::Dust;
    };
    auto drop = [](int l) { return l == layers::DropProduct || l == layers::DropProductComplete; };
    if (silent(a) || silent(b)) return false;
    if (a == b) return true;
    if (a == layers::Default || b == layers::Default) return true;
    // What is left are two different layers, neither of them Default. DropProduct with
    // DropProductComplete collides; a drop layer with some other layer does not. Swapping a and b
    // gives the same answer, which the one-way test in PairFilter relies on.
    return drop(a) && drop(b);
}

// The numbers are shared with fillShape, sameShape, buildShape and the mesh checks in the casts,
// so they must change together. A type that gives -1 gets no shape and stays out of the world.
int kindOf(const Collider* c) {
    if (dynamic_cast<const BoxCollider*>(c)) return 0;
    if (dynamic_cast<const SphereCollider*>(c)) return 1;
    if (dynamic_cast<const CapsuleCollider*>(c)) return 2;
    if (dynamic_cast<const MeshCollider*>(c)) return 3;
    return -1;
}

// The shape's own values (all but the scale) in the key.
void fillShape(const Collider* c, int kind, ShapeKey& k) {
    // Reads the same fields as sameShape and must stay matched to it. A field added only here
    // would change without a rebuild; one added only there would differ from the key on every sync
    // and rebuild the shape each time.
    k.kind = kind;
    k.center = c->center;
    switch (kind) {
    case 0: k.params = glm::vec4(static_cast<const BoxCollider*>(c)->size, 0.0f); break;
    case 1: k.params.x = static_cast<const SphereCollider*>(c)->radius; break;
    case 2: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        // The direction is clamped because buildShape uses it to index the scale: 7 becomes 2 and
        // -1 becomes 0. sameShape clamps too, so an out-of-range value still matches its key.
        k.params = {cap->radius, cap->height, float(std::clamp(cap->direction, 0, 2)), 0.0f};
        break;
    }
    case 3: k.mesh = static_cast<const MeshCollider*>(c)->mesh; break;
    default: break;
    }
}

// Whether the shape's own values are still those of the key (the scale aside).
bool sameShape(const Collider* c, int kind, const ShapeKey& k) {
    if (k.kind != kind || k.center != c->center) return false;
    switch (kind) {
    case 0: return k.params == glm::vec4(static_cast<const BoxCollider*>(c)->size, 0.0f);
    case 1: return k.params.x == static_cast<const SphereCollider*>(c)->radius;
    case 2: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        return k.params == glm::vec4(cap->radius, cap->height, float(std::clamp(cap->direction, 0, 2)), 0.0f);
    }
    case 3: return k.mesh == static_cast<const MeshCollider*>(c)->mesh;
    default: return true;
    }
}

// The smallest half extent, radius or mesh scale that still makes a shape. Below it the collider
// stays registered but unplaced until its values change.
constexpr float kTiny = 1e-6f;

// Bakes the scale into the dimensions, since a Bullet transform carries none. Boxes, spheres and
// capsules use its absolute value, so mirroring does not change them. Null means there is nothing
// to place, and callers must accept it.
std::unique_ptr<btCollisionShape> buildShape(const ShapeKey& k, MeshData* mesh) {
    glm::vec3 s = glm::abs(k.scale);
    switch (k.kind) {
    case 0: {
        glm::vec3 half = glm::abs(glm::vec3(k.params)) * s * 0.5f;
        if (std::min({half.x, half.y, half.z}) < kTiny) return nullptr;
        return std::make_unique<btBoxShape>(toBt(half));
    }
    case 1: {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
        // becomes 1.5.
        float r = std::fabs(k.params.x) * std::max({s.x, s.y, s.z});
        if (r < kTiny) return nullptr;
        return std::make_unique<btSphereShape>(r);
    }
    case 2: {
        int axis = int(k.params.z);
        float along = s[axis];
        // Length follows the scale along the axis and radius the larger of the other two. For axis
        // 1, radius 0.5, height 2 and scale (1, 2, 3), the radius is 1.5 and the length 4. Bullet
        // wants only the part between the caps, so 4 - 3 = 1 is passed. A capsule shorter than its
        // diameter gets 0 and acts as a sphere.
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::fabs(k.params.x) * across;
        if (r < kTiny) return nullptr;
        float cylinder = std::max(0.0f, std::fabs(k.params.y) * along - 2.0f * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case 3: {
        if (!mesh || std::min({s.x, s.y, s.z}) < kTiny) return nullptr;
        // The signed scale is kept so that a mirrored mesh stays mirrored. The shape only points
        // at the tree shared by all colliders of that mesh, so the MeshData must outlive it.
        return std::make_unique<btScaledBvhTriangleMeshShape>(mesh->tree.get(), toBt(k.scale));
    }
    default: return nullptr;
    }
}

// The centre goes through the whole matrix, so scale and parents move it. Only the rotation is
// taken from the transform, because the scale is already in the shape.
btTransform leafPose(const Collider* c, const glm::mat4& world) {
    glm::vec3 p = glm::vec3(world * glm::vec4(c->center, 1.0f));
    return toBt(p, c->transform().rotation());
}

// The placement of `o` relative to its ancestor `top`, from local values only (the physics rewrites only the
// body object's own placement, so this stays exact while the body moves).
glm::mat4 relativeMatrix(const SceneObject* o, const SceneObject* top) {
    // The walk goes upwards, so each parent's matrix is multiplied on the left. A collider on the
    // body's own object gives the identity.
    glm::mat4 m(1.0f);
    for (; o && o != top; o = o->parent()) m = o->transform().localMatrix() * m;
    return m;
}

// Position and rotation are blended separately, since blending matrix elements would distort the
// rotation. For the end of the path callers use the target itself, because sameTransform compares
// exactly and a blended end could differ by rounding.
btTransform interpolate(const btTransform& a, const btTransform& b, float t) {
    btVector3 p = a.getOrigin().lerp(b.getOrigin(), t);
    btQuaternion q = a.getRotation().slerp(b.getRotation(), t);
    return btTransform(q, p);
}

// The mass comes first: Bullet marks a body with zero mass as static, and that flag is then
// replaced by the kinematic one, which lets Bullet derive a speed from its change of pose.
void setKinematicFlags(btRigidBody* rb) {
    rb->setMassProps(0, btVector3(0, 0, 0));
    rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
}

// Drag takes drag * step of the speed away each step; Bullet's damping d keeps (1 - d)^dt of it.
float damping(float drag, float step) {
    // Solves (1 - d)^step = 1 - drag * step for d. Drag 0.5 with step 0.02 keeps 0.99 per step;
    // 0.99^50 is about 0.605, so d is about 0.395. Once drag * step reaches 1 the body loses all
    // its speed each step, and negative drag counts as none. The step must be positive.
    float keep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * step);
    return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

// The timer is cleared with the state, or a body that had been still for long could go back to
// sleep almost at once.
void wakeUp(btRigidBody* rb) {
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
}

// A cheap rejection ahead of the exact casts: the ray is cut to the part inside each pair of box
// planes, and nothing left means a miss. `dir` must have unit length, because the bounds are
// compared with `length` as distances. A start inside the box keeps t0 at 0 and passes.
bool rayHitsBox(const btVector3& from, const btVector3& dir, float length, const btVector3& mn, const btVector3& mx) {
    float t0 = 0.0f, t1 = length;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes has no crossing to divide out; it stays between them for
        // its whole length or not at all.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (from[i] < mn[i] || from[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - from[i]) / dir[i];
        float b = (mx[i] - from[i]) / dir[i];
        // A ray running towards the negative side meets the far plane first, so entry and exit
        // change places.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Barycentric weights of `p` (projected on the triangle's plane) for the corners a, b, c.
glm::vec3 barycentric(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 v0 = b - a, v1 = c - a, v2 = p - a;
    float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    // The squared area of the parallelogram on the two edges. With no area there is no unique
    // answer, so all the weight goes to corner a.
    float den = d00 * d11 - d01 * d01;
    if (std::fabs(den) < 1e-20f) return {1.0f, 0.0f, 0.0f};
    float v = (d11 * d20 - d01 * d21) / den;
    float w = (d00 * d21 - d01 * d20) / den;
    return {1.0f - v - w, v, w};
}

// Fills in the triangle and barycentric data of a hit on a mesh collider.
void meshHitDetails(const Collider::Impl& c, RayHit& hit, int triangle) {
    // The caller must have set hit.point, as the weights are computed from it.
    if (!c.mesh || !c.mesh->mesh) return;
    const render::Mesh& m = *c.mesh->mesh;
    size_t count = m.indices.size() / 3;
    btTransform T = c.worldTransform();
    // The mesh is stored unscaled, so corners take the signed scale the shape was built with and
    // then the leaf's placed pose. This also holds inside a compound, whose children are shifted
    // to the centre of mass.
    glm::vec3 s = c.key.scale;
    auto corner = [&](size_t tri, int k) {
        glm::vec3 v = m.positions[m.indices[tri * 3 + k]] * s;
        return toGlm(T * toBt(v));
    };
    auto weights = [&](size_t tri) { return barycentric(hit.point, corner(tri, 0), corner(tri, 1), corner(tri, 2)); };
    if (triangle < 0 || size_t(triangle) >= count) {
        // No index from the cast: the triangle whose plane lies nearest the point, among those containing it.
        float best = 1e30f;
        // This walks the whole mesh for one hit, so its cost grows with the triangle count. The
        // strict comparison below keeps the lowest index among equal distances, which makes the
        // choice repeatable.
        for (size_t t = 0; t < count; ++t) {
            glm::vec3 w = weights(t);
            // The small negative allowance keeps a point on a shared edge from being rejected by
            // both neighbours through rounding.
            if (std::min({w.x, w.y, w.z}) < -1e-3f) continue;
            glm::vec3 a = corner(t, 0);
            glm::vec3 n = glm::cross(corner(t, 1) - a, corner(t, 2) - a);
            float len = glm::length(n);
            if (len < 1e-20f) continue;
            float d = std::fabs(glm::dot(hit.point - a, n / len));
            if (d < best) {
                best = d;
                triangle = int(t);
            }
        }
        // No triangle contains the point: the hit still counts, with triangle -1 and zero weights.
        if (triangle < 0) return;
    }
    hit.triangle = triangle;
    hit.barycentric = weights(size_t(triangle));
}

// Collects the nearest hit on one leaf. The returned fraction shortens the ray, so Bullet reports
// only nearer hits afterwards. The leaf pose is kept to turn local normals into world ones.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(const btTransform& leaf) : leaf(leaf) {
        // The exact cast: the default one is off by millimetres on round shapes.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        // Needed for hasHit(), which for rays looks at the object and not at the fraction.
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : leaf.getBasis() * r.m_hitNormalLocal;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btTransform leaf;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    explicit ClosestSweep(const btTransform& leaf) : leaf(leaf) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For sweeps hasHit() looks at the fraction instead, so no object has to be stored here.
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : leaf.getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // Bullet reports this one in world space
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btTransform leaf;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    int triangle = -1;
};

struct Touch : btCollisionWorld::ContactResultCallback {
    explicit Touch(const btCollisionObject* target) : target(target) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can also report points that are near but still apart; only contact or overlap
        // counts as touching.
        if (cp.getDistance() > 0) return 0;
        hit = true;
        // Bullet may pass the two objects in either order, so the target's side is looked up. With
        // several touching points the last one reported is kept.
        point = a->getCollisionObject() == target ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
        return 0;
    }
    const btCollisionObject* target;
    bool hit = false;
    btVector3 point{0, 0, 0};
};

// Parents come before their children and siblings keep their order. pick() relies on this walk
// order to settle equal depths. A skipped object takes its whole subtree with it.
void collectCameras(SceneObject* o, std::vector<render::Camera*>& out) {
    if (!o || o->destroyed() || !o->treeActive()) return;
    for (auto* cam : o->getAll<render::Camera>())
        if (cam->activeAndEnabled()) out.push_back(cam);
    for (size_t i = 0; i < o->childCount(); ++i) collectCameras(o->child(i), out);
}

}  // namespace

bool sameTransform(const btTransform& a, const btTransform& b) {
    // The comparison is exact on purpose: with a tolerance, a slowly moving object would lag
    // behind its transform until the gap grew large enough.
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
           a.getBasis()[2] == b.getBasis()[2];
}

btTransform Collider::Impl::worldTransform() const {
    // In a compound the pose is the body's, at its centre of mass, times the child's shifted
    // placement. The index is -1 between attach and rebuild, hence the range check; sync finishes
    // its rebuilds before a cast reads this.
    if (owner) {
        auto* b = owner->impl();
        if (b->compound && childIndex >= 0 && childIndex < b->compound->getNumChildShapes())
            return b->entry.rb->getWorldTransform() * b->compound->getChildTransform(childIndex);
    }
    return entry.rb ? entry.rb->getWorldTransform() : btTransform::getIdentity();
}

// ---------------------------------------------------------------------------------------------------------------
// The world's bookkeeping

PhysicsWorld::Impl::Impl(PhysicsWorld* owner) : self(owner) {
    // This filter decides for whole objects. leafPairCollides then decides for single leaves,
    // which matters when a compound mixes layers or holds triggers.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own (or none)
    // A step recomputes the bounds of awake objects only: one that sleeps has not moved, and every move made
    // here wakes the object or updates its bounds itself. Most colliders of a mine never move.
    world.setForceUpdateAllAabbs(false);
    if (g_worlds++ == 0) {
        gCompoundChildShapePairCallback = &leafPairCollides;
        gCompoundCompoundChildShapePairCallback = &leafPairCollides;
    }
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (defaultCollision(a, b)) matrix[a] |= 1u << b;
}

PhysicsWorld::Impl::~Impl() {
    // Components can outlive the world, so each is put back into its unregistered state with no
    // pointer left to the world or its meshes.
    for (auto* c : colliders) {
        if (c->entry.inWorld) world.removeRigidBody(c->entry.rb.get());
        c->entry.inWorld = false;
        c->world = nullptr;
        c->owner = nullptr;
        c->placed = c->resolved = false;
        c->childIndex = -1;
        c->mesh = nullptr;
        c->key = {};
    }
    for (auto* b : bodies) {
        if (b->entry.inWorld) world.removeRigidBody(b->entry.rb.get());
        b->entry.inWorld = false;
        // The Bullet body belongs to the component and lives on, so it must let go of the compound
        // before that is freed.
        b->entry.rb->setCollisionShape(sharedEmptyShape());
        b->compound.reset();
        b->children.clear();
        b->world = nullptr;
    }
    // Leaf shapes go after the compounds that point at them and before the mesh trees, which are
    // freed with the world's members.
    for (auto* c : colliders) c->shape.reset();
    colliders.clear();
    bodies.clear();
    if (--g_worlds == 0) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    auto* ea = oa ? static_cast<const Entry*>(oa->getUserPointer()) : nullptr;
    auto* eb = ob ? static_cast<const Entry*>(ob->getUserPointer()) : nullptr;
    if (!ea || !eb) return true;
    // Two objects that both follow their transforms never push each other, so their pair is not
    // even stored.
    if (!ea->dynamic && !eb->dynamic) return false;
    // One direction is enough because the matrix is symmetric. Solid leaves on layers 0 and 3 give
    // bits 1001, so the pair is kept if some solid leaf of the other object collides with layer 0
    // or 3.
    return (ea->layers & eb->collides) != 0;
}

// Nothing reaches Bullet yet; clearing `resolved` makes the next sync place the collider. Each
// registration takes a new order number, so a collider registered again moves behind the others in
// ties.
void PhysicsWorld::Impl::addCollider(Collider::Impl* c) {
    c->world = this;
    c->leaf.world = this;
    c->order = nextOrder++;
    c->owner = nullptr;
    c->placed = c->resolved = false;
    colliders.push_back(c);
}

void PhysicsWorld::Impl::removeCollider(Collider::Impl* c) {
    // Detaching comes first: the compound or the Bullet body may still point at the shape freed on
    // the next line.
    detach(c);
    c->shape.reset();
    c->mesh = nullptr;
    // An empty key matches no built shape, so a later registration builds a new one.
    c->key = {};
    c->world = nullptr;
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
}

void PhysicsWorld::Impl::addBody(Rigidbody::Impl* b) {
    // Invalidates the owner cached by each collider, so colliders on this object or below it find
    // the new body at the next sync.
    ++bodiesVersion;
    b->world = this;
    b->dirty = true;
    bodies.push_back(b);
}

void PhysicsWorld::Impl::removeBody(Rigidbody::Impl* b) {
    ++bodiesVersion;
    if (b->entry.inWorld) removeEntry(b->entry);
    // Its colliders stand alone (or join an outer body) at the next sync; nothing else is touched here, as
    // this also runs from destructors.
    for (Collider* col : b->children) {
        auto* c = col->impl();
        // The children are reset directly instead of through detach(), since the compound that
        // holds them is thrown away as a whole.
        c->owner = nullptr;
        c->placed = c->resolved = false;
        c->childIndex = -1;
    }
    b->children.clear();
    // The Bullet body outlives the compound and must not point at it once it is freed.
    b->entry.rb->setCollisionShape(sharedEmptyShape());
    b->compound.reset();
    // Pushes still waiting are dropped, so they do not act if the body joins a world again.
    b->pendingForce = glm::vec3(0.0f);
    b->blasts.clear();
    b->world = nullptr;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), b), bodies.end());
    wake = true;
}

Rigidbody::Impl* PhysicsWorld::Impl::ownerOf(Collider::Impl* c) const {
    const SceneObject* obj = c->self->object();
    // The cached owner, null included, holds while both counters are unchanged. They start at the
    // largest value so that the first call searches. This spares every sync a walk up the tree for
    // every collider.
    const unsigned long long structure = obj && obj->scene() ? obj->scene()->structureVersion() : 0;
    if (c->foundAtStructure != structure || c->foundAtBodies != bodiesVersion) {
        c->foundOwner = findOwner(c->self);
        c->foundAtStructure = structure;
        c->foundAtBodies = bodiesVersion;
    }
    return c->foundOwner;
}

Rigidbody::Impl* PhysicsWorld::Impl::findOwner(const Collider* c) const {
    for (const SceneObject* o = c->object(); o; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component* comp = o->component(i);
            if (comp->typeName() != Rigidbody::kTypeName) continue;  // no cast: the type is final
            auto* rb = static_cast<Rigidbody*>(comp);
            // The nearest registered body wins. One that is not in this world is passed over and
            // the search goes on upwards, so its colliders can join an outer body.
            if (rb->impl()->world == this) return rb->impl();
        }
    return nullptr;
}

MeshData* PhysicsWorld::Impl::meshData(const std::string& name) {
    auto it = meshes.find(name);
    if (it != meshes.end()) return it->second.get();
    auto mesh = render::primitiveMesh(name);
    if (!mesh || mesh->indices.size() < 3 || mesh->positions.empty()) {
        logWarning("[physics] no collision mesh \"" + name + "\"");
        // Failure is stored too, so an unknown name warns once per world and is not looked up
        // again.
        meshes[name] = nullptr;
        return nullptr;
    }
    auto md = std::make_unique<MeshData>();
    md->mesh = mesh;
    // Indices beyond the last whole triangle are cut off: 8 become 6.
    md->indices.assign(mesh->indices.begin(), mesh->indices.end() - mesh->indices.size() % 3);
    btIndexedMesh im;
    im.m_numTriangles = int(md->indices.size() / 3);
    // Bullet keeps these pointers and copies nothing. MeshData therefore owns the index copy and
    // shares the mesh with the positions, and both must stay unchanged while the tree exists.
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(md->indices.data());
    im.m_triangleIndexStride = 3 * sizeof(int);
    im.m_numVertices = int(mesh->positions.size());
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(&mesh->positions[0].x);
    im.m_vertexStride = sizeof(glm::vec3);
    im.m_indexType = PHY_INTEGER;
    im.m_vertexType = PHY_FLOAT;
    md->array = std::make_unique<btTriangleIndexVertexArray>();
    md->array->addIndexedMesh(im, PHY_INTEGER);
    md->tree = std::make_unique<btBvhTriangleMeshShape>(md->array.get(), true);
    auto* raw = md.get();
    meshes[name] = std::move(md);
    return raw;
}

void PhysicsWorld::Impl::addEntry(Entry& e) {
    if (e.inWorld) return;
    // Group and mask let everything through, because the installed PairFilter takes the place of
    // Bullet's own mask test.
    world.addRigidBody(e.rb.get(), -1, -1);
    e.inWorld = true;
    wakeUp(e.rb.get());
}

void PhysicsWorld::Impl::removeEntry(Entry& e) {
    if (!e.inWorld) return;
    world.removeRigidBody(e.rb.get());
    e.inWorld = false;
    // Bodies resting on this object are not told that it went, so the flag asks for a general
    // wake-up.
    wake = true;
}

void PhysicsWorld::Impl::computeBits(Entry& e, const std::vector<Collider*>& leaves) {
    e.layers = e.collides = 0;
    for (Collider* col : leaves) {
        auto* c = col->impl();
        // Triggers add no bits. An object made only of triggers ends with both masks at zero, and
        // PairFilter then rejects it on either side of a pair.
        if (!c->shape || c->leaf.trigger) continue;
        int l = c->leaf.layer;
        if (l < 0 || l >= 32) continue;
        e.layers |= 1u << l;
        e.collides |= matrix[l];
    }
}

// Bullet asks the filter when a pair forms, not on every step. Pairs that already overlap would
// keep the old answer, so each proxy is refreshed once its bits are recomputed.
void PhysicsWorld::Impl::refilterAll() {
    for (auto* c : colliders)
        if (!c->owner && c->entry.inWorld) {
            computeBits(c->entry, {c->self});
            world.refreshBroadphaseProxy(c->entry.rb.get());
        }
    for (auto* b : bodies)
        if (b->entry.inWorld) {
            computeBits(b->entry, b->children);
            world.refreshBroadphaseProxy(b->entry.rb.get());
        }
    wake = true;
}

void PhysicsWorld::Impl::detach(Collider::Impl* c) {
    if (c->owner) {
        auto* b = c->owner->impl();
        b->children.erase(std::remove(b->children.begin(), b->children.end(), c->self), b->children.end());
        // Bullet fills the gap with the last child, so the indices kept by other colliders may no
        // longer fit. Marking the body dirty makes the next pass over the bodies rebuild the
        // compound and its indices.
        if (b->compound && c->shape && c->childIndex >= 0) b->compound->removeChildShape(c->shape.get());
        b->dirty = true;
    } else {
        removeEntry(c->entry);
    }
    c->owner = nullptr;
    c->placed = c->resolved = false;
    c->childIndex = -1;
    wake = true;
}

void PhysicsWorld::Impl::attach(Collider::Impl* c, Rigidbody::Impl* owner) {
    Collider* col = c->self;
    c->leaf.layer = col->object()->layer();
    c->leaf.trigger = col->isTrigger;
    c->owner = owner ? owner->self : nullptr;
    // Set even without a shape, so a degenerate collider is not taken apart and tried again on
    // every sync.
    c->resolved = true;
    if (!c->shape) return;
    // Here the leaf is only listed. The compound is built later in the same sync, once for all the
    // leaves that changed.
    if (owner) {
        owner->children.push_back(col);
        owner->dirty = true;
        c->placed = true;
        return;
    }
    Entry& e = c->entry;
    if (!e.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c->shape.get(), btVector3(0, 0, 0));
        e.rb = std::make_unique<btRigidBody>(info);
        // PairFilter reads the entry through this pointer. The entry is part of the collider's
        // Impl, so its address stays valid as long as the body it owns.
        e.rb->setUserPointer(&e);
    } else {
        e.rb->setCollisionShape(c->shape.get());
    }
    setKinematicFlags(e.rb.get());
    e.rb->setFriction(kFriction);
    c->placedMatrix = col->transform().worldMatrix();
    btTransform pose = leafPose(col, c->placedMatrix);
    // All the stored poses start equal and the velocities at zero; otherwise the first step would
    // read the jump from an old pose as speed and throw whatever touches the collider.
    e.rb->setWorldTransform(pose);
    e.rb->setInterpolationWorldTransform(pose);
    e.rb->setLinearVelocity(btVector3(0, 0, 0));
    e.rb->setAngularVelocity(btVector3(0, 0, 0));
    e.rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    e.rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    e.stepPose = e.framePose = e.to = pose;
    e.dynamic = false;
    computeBits(e, {col});
    addEntry(e);
    c->placed = true;
}

void PhysicsWorld::Impl::rebuild(Rigidbody::Impl* b) {
    Entry& e = b->entry;
    btRigidBody* rb = e.rb.get();
    // Taken out while its shape, mass and flags change, since Bullet sorts bodies and pairs by
    // them on entry. The velocities are not rewritten, so a moving body keeps its motion.
    if (e.inWorld) removeEntry(e);
    Rigidbody* body = b->self;
    const SceneObject* top = body->object();
    btTransform P = b->objectPose();
    btTransform inv = P.inverse();

    auto compound = std::make_unique<btCompoundShape>(true, int(b->children.size()));
    std::vector<Collider*> leaves;
    for (Collider* col : b->children) {
        auto* c = col->impl();
        c->childIndex = -1;
        if (!c->shape) continue;
        c->placedMatrix = relativeMatrix(col->object(), top);
        // Children are first placed in the object's own frame, so that the centre of mass can be
        // measured there before everything is shifted.
        c->local = inv * leafPose(col, col->transform().worldMatrix());
        compound->addChildShape(c->local, c->shape.get());
        c->childIndex = compound->getNumChildShapes() - 1;
        leaves.push_back(col);
    }
    // The centre of mass: the volume-weighted centre of the children's boxes.
    btVector3 com(0, 0, 0);
    btScalar total = 0;
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        btVector3 mn, mx;
        compound->getChildShape(i)->getAabb(compound->getChildTransform(i), mn, mx);
        btVector3 ext = mx - mn;
        // A unit box at x = 0 and a box of volume 2 at x = 3 give (0 * 1 + 3 * 2) / 3 = 2, and the
        // children then sit at -2 and 1. The floor on the volume lets flat shapes count and keeps
        // the total above zero.
        btScalar vol = std::max(ext.x() * ext.y() * ext.z(), btScalar(1e-9));
        com += (mn + mx) * btScalar(0.5) * vol;
        total += vol;
    }
    if (total > 0) com /= total;
    b->com = com;
    btTransform shift(btQuaternion::getIdentity(), -com);
    for (Collider* col : leaves) {
        auto* c = col->impl();
        // Bullet turns a body about its origin, so the children are moved until the centre of mass
        // lies there. The bounds are left alone in the loop and recomputed once after it.
        compound->updateChildTransform(c->childIndex, shift * c->local, false);
    }
    compound->recalculateLocalAabb();
    bool empty = compound->getNumChildShapes() == 0;
    // The body is switched to the new shape before the assignment below frees the old compound.
    rb->setCollisionShape(empty ? sharedEmptyShape() : compound.get());
    b->compound = std::move(compound);

    bool kinematic = body->isKinematic();
    float mass = effectiveMass(body->mass);
    if (kinematic) {
        setKinematicFlags(rb);
    } else {
        // The inertia of a solid unit cube, so that a body without colliders can still turn.
        btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
        if (!empty) b->compound->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->setCollisionFlags(rb->getCollisionFlags() &
                              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        rb->updateInertiaTensor();
        // Small, fast drops must not pass through thin floors between two steps.
        if (!empty) {
            btVector3 mn, mx;
            b->compound->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 ext = mx - mn;
            btScalar smallest = std::min({ext.x(), ext.y(), ext.z()});
            // With a smallest extent of 0.2, the swept test starts once a step moves the body more
            // than 0.1, using a sphere of radius 0.08.
            rb->setCcdMotionThreshold(smallest * 0.5f);
            rb->setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    rb->setSleepingThresholds(0.1f, 0.1f);
    rb->setFriction(kFriction);
    // Bullet's pose is that of the centre of mass, not of the object; the write-back after a step
    // removes the same offset.
    btTransform pose = P * btTransform(btQuaternion::getIdentity(), com);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    e.stepPose = e.framePose = e.to = pose;
    e.dynamic = !kinematic;
    computeBits(e, leaves);
    b->lastPos = body->transform().position();
    b->lastRot = body->transform().rotation();
    // The raw mass is stored, not the raised one. Otherwise a mass of 0 would differ from its
    // record on every sync and cause endless rebuilds.
    b->builtMass = body->mass;
    b->builtKinematic = kinematic;
    b->dirty = false;
    addEntry(e);
}

void PhysicsWorld::Impl::follow(Entry& e, const btTransform& target, Mode mode) {
    e.to = target;
    // Steps place the object on the way to the target themselves; queries see it where it is now.
    if (mode != Mode::Query) return;
    btRigidBody* rb = e.rb.get();
    if (!sameTransform(rb->getWorldTransform(), target)) {
        rb->setWorldTransform(target);
        // Steps refresh the bounds of awake objects only, so a sleeping object moved here must
        // have its own updated.
        if (e.inWorld) world.updateSingleAabb(rb);
    }
}

// Colliders come before bodies because attaching, detaching and moving leaves mark bodies dirty,
// and the second loop rebuilds them in the same pass.
void PhysicsWorld::Impl::sync(Mode mode) {
    // Placement first: a body gained or lost, a new parent, a new layer or shape.
    for (size_t i = 0; i < colliders.size(); ++i) {
        auto* c = colliders[i];
        Collider* col = c->self;
        SceneObject* obj = col->object();
        Rigidbody::Impl* want = ownerOf(c);
        if (c->kind < 0) c->kind = kindOf(col);
        // The scale and the placement are read only when the transform reported a change: reading the world
        // matrix re-arms that report.
        const bool moved = c->moved || !c->resolved;
        c->moved = false;
        const glm::mat4 m = moved ? obj->transform().worldMatrix() : c->placedMatrix;
        const glm::vec3 scale = moved ? col->transform().lossyScale() : c->key.scale;
        bool ownerChanged = (want ? want->self : nullptr) != c->owner;
        bool filterChanged = c->leaf.layer != obj->layer() || c->leaf.trigger != col->isTrigger;
        bool shapeChanged = scale != c->key.scale || !sameShape(col, c->kind, c->key);
        if (!c->resolved || ownerChanged || filterChanged || shapeChanged) {
            // The old shape must leave its compound or the world before it is replaced below.
            detach(c);
            if (shapeChanged) {
                ShapeKey key;
                key.scale = scale;
                fillShape(col, c->kind, key);
                c->mesh = key.kind == 3 ? meshData(key.mesh) : nullptr;
                c->shape = buildShape(key, c->mesh);
                if (c->shape) c->shape->setUserPointer(&c->leaf);
                c->key = key;
            }
            attach(c, want);
            continue;
        }
        if (!c->placed) continue;
        if (c->owner) {
            // A collider moved within its body's object: the compound is rebuilt.
            if (moved && relativeMatrix(obj, c->owner->object()) != c->placedMatrix) c->owner->impl()->dirty = true;
            continue;
        }
        // Alone, the collider compares world matrices. When nothing changed, the last target is
        // simply followed again, as a step may have left the object short of it.
        if (moved && m != c->placedMatrix) {
            c->placedMatrix = m;
            c->entry.to = leafPose(col, m);
        }
        follow(c->entry, c->entry.to, mode);
    }
    // Bodies: compounds rebuilt where their make-up changed, then poses.
    for (auto* b : bodies) {
        Rigidbody* body = b->self;
        // Mass and the kinematic state are compared with what was last built, so writing the
        // public mass field is enough to bring about a rebuild.
        if (b->dirty || body->mass != b->builtMass || body->isKinematic() != b->builtKinematic) rebuild(b);
        Entry& e = b->entry;
        btRigidBody* rb = e.rb.get();
        const Transform& t = body->transform();
        glm::vec3 pos = t.position();
        glm::quat rot = t.rotation();
        btTransform shift(btQuaternion::getIdentity(), b->com);
        // A kinematic body follows its transform like a lone collider. A dynamic one is driven by
        // Bullet, so its transform matters only when something other than the write-back changed
        // it.
        if (!e.dynamic) {
            follow(e, toBt(pos, rot) * shift, mode);
        } else if (pos != b->lastPos || rot != b->lastRot) {
            // Moved by a tween, a parent or the game: the body goes along, keeping its velocity.
            btTransform pose = toBt(pos, rot) * shift;
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            if (e.inWorld) world.updateSingleAabb(rb);
            wakeUp(rb);
        }
        b->lastPos = pos;
        b->lastRot = rot;
    }
    wakeIfNeeded();
}

// One pass serves any number of removals. It wakes every dynamic body because nothing records
// which ones rested on what.
void PhysicsWorld::Impl::wakeIfNeeded() {
    if (!wake) return;
    for (auto* b : bodies)
        if (b->entry.inWorld && b->entry.dynamic) wakeUp(b->entry.rb.get());
    wake = false;
}

void PhysicsWorld::Impl::runSteps(int count, double leftover, double sinceSteps, bool catchUp) {
    if (count <= 0) return;
    // In Step mode this only notes the targets; the loop below moves the objects there.
    sync(Mode::Step);
    const float h = self->fixedStep;
    // Transform-driven colliders: each step puts them where their transform was at that step's time, between
    // the poses of the last stepping frame and the current ones, so what rests on them is carried at their
    // speed. A jump too long for one step is a placement, with no speed.
    std::vector<Entry*> moving;
    const double span = std::max(sinceSteps, double(h));  // the time the transform took for its change
    auto consider = [&](Entry& e) {
        if (!e.inWorld) return;
        // Both poses are checked: the last frame's steps may have ended short of the target, and
        // the object must then finish the path even if its transform stands still now.
        if (sameTransform(e.framePose, e.to) && sameTransform(e.stepPose, e.to)) return;
        double dist = (e.to.getOrigin() - e.framePose.getOrigin()).length();
        double turn = e.framePose.getRotation().angleShortestPath(e.to.getRotation());
        if (dist > kPlacementSpeed * span || turn > kPlacementTurn * span) {
            e.rb->setWorldTransform(e.to);
            e.rb->setInterpolationWorldTransform(e.to);
            e.rb->setLinearVelocity(btVector3(0, 0, 0));
            e.rb->setAngularVelocity(btVector3(0, 0, 0));
            e.stepPose = e.framePose = e.to;
            wakeUp(e.rb.get());
            wake = true;  // whatever slept on it may have lost its support without a touch to tell it
            return;
        }
        moving.push_back(&e);
    };
    // A collider owned by a body is left out, as it moves with the compound.
    for (auto* c : colliders)
        if (!c->owner) consider(c->entry);
    for (auto* b : bodies)
        if (!b->entry.dynamic) consider(b->entry);
    auto fraction = [&](int k) {
        if (k == count && (catchUp || !(sinceSteps > 0.0))) return 1.0f;
        // Time left over from the last stepping frame lies before its poses and is subtracted.
        // With h = 0.02, 0.01 left over and 0.035 passed, two steps end at 0.01 / 0.035 = 0.29 and
        // 0.03 / 0.035 = 0.86 of the way. stepOnce passes zero time with a count of 1, so it does
        // not reach this division.
        return float(std::clamp((k * double(h) - leftover) / sinceSteps, 0.0, 1.0));
    };

    for (int i = 1; i <= count; ++i) {
        for (Entry* e : moving) {
            float f = fraction(i);
            btTransform pose = f >= 1.0f ? e->to : interpolate(e->framePose, e->to, f);
            // The pose of the previous step is used and not the body's current one, because a
            // query in between may already have moved the body to its target.
            e->rb->setInterpolationWorldTransform(e->stepPose);  // Bullet takes the speed from the two
            e->rb->setWorldTransform(pose);
            e->stepPose = pose;
            wakeUp(e->rb.get());
        }
        // Placements above can set the flag after sync has already dealt with it.
        wakeIfNeeded();
        for (auto* b : bodies) {
            Entry& e = b->entry;
            if (!e.inWorld || !e.dynamic) continue;
            btRigidBody* rb = e.rb.get();
            Rigidbody* body = b->self;
            // Gravity and damping are set again before every step, so changes to these fields take
            // effect without a rebuild.
            rb->setGravity(body->useGravity ? toBt(self->gravity) : btVector3(0, 0, 0));
            rb->setDamping(damping(body->drag, h), damping(body->angularDrag, h));
            // Pushes act in the first step only, so the gain does not depend on how many steps the
            // frame runs: force 10 on mass 2 with step 0.02 adds 0.1 to the speed.
            if (i == 1) {
                // Blasts push along (centre of mass - point), fading to nothing at the radius.
                glm::vec3 centre = toGlm(rb->getWorldTransform().getOrigin());
                for (const auto& blast : b->blasts) {
                    glm::vec3 d = centre - blast.point;
                    float dist = glm::length(d);
                    if (dist > blast.radius) continue;
                    // Exactly at the centre there is no direction away, so the push goes up.
                    glm::vec3 dir = dist > 1e-6f ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
                    // Force 100 with radius 4 gives 75 at distance 1 and 0 at distance 4.
                    b->pendingForce += dir * (blast.force * (1.0f - dist / blast.radius));
                }
                b->blasts.clear();
                // A body without a push is not woken, so a resting one can stay asleep.
                if (b->pendingForce != glm::vec3(0.0f)) {
                    rb->applyCentralForce(toBt(b->pendingForce));
                    wakeUp(rb);
                }
                b->pendingForce = glm::vec3(0.0f);
            }
        }
        // With zero substeps allowed, Bullet takes exactly one step of length h and keeps no time
        // of its own; the accumulator in step() is the only one.
        world.stepSimulation(h, 0, h);
        // Dynamic bodies hand their pose back to the scene (the local values follow from the parent).
        for (auto* b : bodies) {
            Entry& e = b->entry;
            // A sleeping body did not move, so its transform is left untouched.
            if (!e.inWorld || !e.dynamic || !e.rb->isActive()) continue;
            btTransform T = e.rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b->com);
            Transform& t = b->self->transform();
            t.setPosition(toGlm(T.getOrigin()));
            t.setRotation(toGlm(T.getRotation()));
            // Read back and not copied from T: the transform stores local values, and rounding
            // could make the result differ. sync compares exactly and would take the difference
            // for an outside move.
            b->lastPos = t.position();
            b->lastRot = t.rotation();
        }
    }
    // The current target becomes the start of the next frame's path, even when the last step
    // stopped short of it.
    for (Entry* e : moving) {
        e->framePose = e->to;
        // The speed of the last step stays readable; a step that finds it still gives it none.
        e->rb->setInterpolationWorldTransform(e->rb->getWorldTransform());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The public face

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float scaledDelta) {
    double h = fixedStep;
    // Written as negated comparisons so that NaN is refused along with zero and negative values. A
    // paused frame changes nothing.
    if (!(scaledDelta > 0.0f) || !(h > 0.0)) return;
    auto& I = *impl_;
    I.accumulator += scaledDelta;
    I.sinceSteps += scaledDelta;
    int n = 0;
    // The frame clock's deltas are floats: a hair short of a whole step still counts as one.
    const double slack = h * 1e-5;
    while (I.accumulator + slack >= h && n < kMaxStepsPerFrame) {
        I.accumulator -= h;
        ++n;
    }
    // The slack can let a step start slightly early and leave a tiny negative remainder.
    if (I.accumulator < 0.0) I.accumulator = 0.0;
    // A delta of 0.25 with h = 0.02 runs five steps and leaves 0.15, of which about 0.01 is kept.
    // The last step then ends at the current poses, since the path is not continued in a later
    // frame.
    bool dropped = I.accumulator + slack >= h;
    if (dropped) I.accumulator = std::fmod(I.accumulator, h);  // time beyond five steps is not owed to later frames
    // Without a due step sinceSteps goes on growing, so the next stepping frame knows how long the
    // transforms took for their change.
    if (n == 0) return;
    I.runSteps(n, I.leftover, I.sinceSteps, dropped);
    I.leftover = I.accumulator;
    I.sinceSteps = 0.0;
}

void PhysicsWorld::stepOnce() {
    // Zero elapsed time and catch-up make the single step end at the current transforms. The
    // accumulator is not used up, so time already gathered is still owed to step().
    impl_->runSteps(1, 0.0, 0.0, true);
    impl_->leftover = impl_->accumulator;
    impl_->sinceSteps = 0.0;
}

void PhysicsWorld::syncTransforms() { impl_->sync(Impl::Mode::Query); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    // A layer out of range is ignored and not clamped, as a shift by 32 or more is undefined.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = impl_->matrix;
    if (collide) {
        m[a] |= 1u << b;
        // Both bits are written together, since PairFilter tests one direction only.
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const { return impl_->collide(a, b); }

void PhysicsWorld::resetLayerCollisions() {
    auto& m = impl_->matrix;
    // The loop only sets bits, so earlier changes must be cleared first.
    m.fill(0);
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            if (defaultCollision(a, b)) m[a] |= 1u << b;
    impl_->refilterAll();
}

namespace {
// A collider the casts may hit: placed in the world, on a layer of the mask, and a trigger only when asked.
bool queryable(const Collider::Impl& c, uint32_t mask, bool hitTriggers) {
    return c.placed && c.shape && (mask & layers::bit(c.leaf.layer)) && (!c.leaf.trigger || hitTriggers);
}

// Hits by distance; equal distances keep the colliders' creation order, so results do not depend on the walk.
std::vector<RayHit> nearestFirst(std::vector<std::pair<unsigned long long, RayHit>>& hits) {
    // std::sort does not keep equal elements in order; the unique registration number makes the
    // order complete and repeatable.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
    });
    std::vector<RayHit> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.second);
    return out;
}
}  // namespace

std::vector<RayHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                             uint32_t mask, bool hitTriggers) {
    float len = glm::length(direction);
    // A direction without length cannot be normalised and gives no hits; the negated test also
    // stops NaN.
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return {};
    impl_->sync(Impl::Mode::Query);
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance), d = toBt(dir);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    std::vector<std::pair<unsigned long long, RayHit>> hits;
    // Each collider is cast against on its own rather than through Bullet's world query. A body
    // with several leaves can thus give one hit per collider, and triggers remain reachable.
    for (auto* c : impl_->colliders) {
        if (!queryable(*c, mask, hitTriggers)) continue;
        btTransform T = c->worldTransform();
        btVector3 mn, mx;
        c->shape->getAabb(T, mn, mx);
        if (!rayHitsBox(from, d, maxDistance, mn, mx)) continue;
        btRigidBody* obj = c->owner ? c->owner->impl()->entry.rb.get() : c->entry.rb.get();
        ClosestRay cb(T);
        btCollisionWorld::rayTestSingle(fromT, toT, obj, c->shape.get(), T, cb);
        if (!cb.hasHit()) continue;
        RayHit h;
        // The fraction is of the whole segment: 0.25 of a 40 unit cast is a distance of 10.
        h.distance = cb.m_closestHitFraction * maxDistance;
        h.point = origin + dir * h.distance;
        h.normal = glm::normalize(toGlm(cb.normal));
        h.collider = c->self;
        if (c->key.kind == 3) meshHitDetails(*c, h, cb.triangle);
        hits.emplace_back(c->order, h);
    }
    return nearestFirst(hits);
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                           RayHit& hit, bool hitTriggers) {
    // Runs the full query and takes the first hit, so it costs the same as raycastAll. On a miss
    // `hit` is left untouched.
    auto all = raycastAll(origin, direction, maxDistance, mask, hitTriggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RayHit> PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                                float maxDistance, uint32_t mask, bool hitTriggers) {
    // Without a positive radius the sphere is a point, so the cast becomes a ray.
    if (!(radius > 0.0f)) return raycastAll(origin, direction, maxDistance, mask, hitTriggers);
    float len = glm::length(direction);
    // Unlike a ray, a distance of 0 is accepted: the touch test below can still find what the
    // sphere overlaps at its start.
    if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return {};
    impl_->sync(Impl::Mode::Query);
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    glm::vec3 dir = direction / len;
    btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance), d = toBt(dir);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(fromT);
    std::vector<std::pair<unsigned long long, RayHit>> hits;
    for (auto* c : impl_->colliders) {
        if (!queryable(*c, mask, hitTriggers)) continue;
        btTransform T = c->worldTransform();
        btVector3 mn, mx;
        c->shape->getAabb(T, mn, mx);
        btVector3 grow(radius, radius, radius);
        // Growing the box by the radius lets the centre stand for the sphere. Near the corners
        // this admits a little too much, and the exact sweep settles it.
        if (!rayHitsBox(from, d, maxDistance, mn - grow, mx + grow)) continue;
        // A temporary object holds just this leaf at its placed pose, so a leaf of a compound is
        // tested without its siblings.
        btCollisionObject target;
        target.setCollisionShape(c->shape.get());
        target.setWorldTransform(T);
        RayHit h;
        h.collider = c->self;
        int triangle = -1;
        // Touching at the start counts as a hit at distance 0, facing back along the cast.
        Touch touch(&target);
        impl_->world.contactPairTest(&probe, &target, touch);
        if (touch.hit) {
            h.distance = 0.0f;
            h.point = toGlm(touch.point);
            h.normal = -dir;
        } else {
            ClosestSweep cb(T);
            btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, &target, c->shape.get(), T, cb, 0);
            if (!cb.hasHit()) continue;
            // This is how far the sphere's centre travels until contact, not how far the contact
            // point lies from the origin.
            h.distance = cb.m_closestHitFraction * maxDistance;
            h.point = toGlm(cb.point);
            float nl = cb.normal.length();
            h.normal = nl > 0 ? toGlm(cb.normal / nl) : -dir;
            triangle = cb.triangle;
        }
        if (c->key.kind == 3) meshHitDetails(*c, h, triangle);
        hits.emplace_back(c->order, h);
    }
    return nearestFirst(hits);
}

namespace {

// The nearest solid collider under a screen point, through the cameras from the highest depth down.
Collider* pick(PhysicsWorld& world, Scene& scene, glm::vec2 screen) {
    std::vector<render::Camera*> cams;
    for (size_t i = 0; i < scene.rootCount(); ++i) collectCameras(scene.root(i), cams);
    // The sort is stable, so cameras of equal depth keep their order in the scene tree.
    std::stable_sort(cams.begin(), cams.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
    for (auto* cam : cams) {
        glm::vec4 vp = cam->pixelViewport();
        // The viewport is position then size, with its edges included. A camera that does not
        // contain the point, or whose ray hits nothing, hands over to the next one.
        if (screen.x < vp.x || screen.y < vp.y || screen.x > vp.x + vp.z || screen.y > vp.y + vp.w) continue;
        render::Ray ray = cam->screenPointToRay(screen);
        RayHit hit;
        if (world.raycast(ray.origin, ray.direction, cam->farClip, cam->cullMask, hit, false)) return hit.collider;
    }
    return nullptr;
}

}  // namespace

Collider* PhysicsWorld::pickAt(Scene& scene, glm::vec2 screen) { return pick(*this, scene, screen); }

glm::vec3 PhysicsWorld::screenPointOf(const Collider& collider) {
    const render::Camera* cam = render::Camera::main();
    if (!cam) return glm::vec3(-1.0f, -1.0f, -1.0f);
    const SceneObject* obj = collider.object();
    const glm::vec3 world = glm::vec3(obj->transform().worldMatrix() * glm::vec4(collider.center, 1.0f));
    return cam->worldToScreen(world);
}

void PhysicsWorld::dispatchClicks(Scene& scene, const input::Input& input, bool overUI) {
    if (input.pointerDown()) {
        // Cleared even when the interface took the press, so an older target cannot be clicked by
        // the release that follows.
        impl_->pressTarget = nullptr;
        if (!overUI) impl_->pressTarget = Ref<Collider>(pick(*this, scene, input.position()));
    }
    if (!input.pointerUp()) return;
    Collider* pressed = impl_->pressTarget.get();
    impl_->pressTarget = nullptr;
    if (!pressed || input.pointerCancelled()) return;
    // The release is picked afresh: dragging off the collider, or another one coming in front of
    // it, cancels the click. A press and release in the same frame work too, as the press is
    // handled first.
    if (pick(*this, scene, input.position()) != pressed) return;
    SceneObject* obj = pressed->object();
    // The components are gathered as references before the first call, because a handler may add,
    // remove or destroy components on this object. Each one is checked again just before its turn.
    std::vector<Ref<Component>> targets;
    for (size_t i = 0; i < obj->componentCount(); ++i)
        if (auto* comp = obj->component(i); comp && comp->activeAndEnabled()) targets.emplace_back(comp);
    for (auto& r : targets) {
        Component* comp = r.get();
        if (!comp || !comp->activeAndEnabled()) continue;
        Scene::guarded(std::string(comp->typeName()) + ".onColliderClick", [comp] { comp->onColliderClick(); });
    }
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
// Counts registered colliders, including those that have no shape and so are not in the Bullet
// world.
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

}  // namespace engine::physics
