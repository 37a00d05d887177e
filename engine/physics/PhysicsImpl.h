#pragma once

// The simulation's private side: shared by the physics sources only, so Bullet never reaches the rest of the
// engine or the game.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine::render {
struct Mesh;
}

namespace engine::physics {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }

bool sameTransform(const btTransform& a, const btTransform& b);

// The shape of a body with no colliders (shared, never freed).
btCollisionShape* sharedEmptyShape();

// Bullet needs a positive mass for a moving body.
inline float effectiveMass(float m) { return m > 1e-4f ? m : 1e-4f; }

// What the contact filters know about one leaf shape (the shape of one collider).
struct Leaf {
    const PhysicsWorld::Impl* world = nullptr;
    int layer = 0;
    bool trigger = false;
};

// One object in the Bullet world: a collider without a body (moved by its transform), or a body's compound.
struct Entry {
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool dynamic = false;
    uint32_t layers = 0;    // layers of its solid leaves
    uint32_t collides = 0;  // layers any solid leaf collides with
    // Following the transform: the transform's pose when the last steps ran, the pose it has now, and the
    // pose of the last fixed step (somewhere between the two).
    btTransform framePose = btTransform::getIdentity();
    btTransform to = btTransform::getIdentity();
    btTransform stepPose = btTransform::getIdentity();
};

// The key a leaf shape was built from; a change rebuilds the shape (the centre is in it too, so that moving it
// re-places the leaf).
struct ShapeKey {
    int kind = -1;
    glm::vec4 params{0.0f};
    glm::vec3 scale{0.0f};
    glm::vec3 center{0.0f};
    std::string mesh;
    bool operator==(const ShapeKey&) const = default;
};

// A built-in mesh as a shared triangle tree (unscaled).
struct MeshData {
    std::shared_ptr<const render::Mesh> mesh;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

struct Collider::Impl {
    Collider* self = nullptr;
    PhysicsWorld::Impl* world = nullptr;  // registered in (enabled and active)
    Rigidbody* owner = nullptr;           // the body whose compound holds the leaf
    bool placed = false;                  // in the world: as its own entry or as a compound child
    bool resolved = false;                // placement decided since the last structural change
    // The transform (or an ancestor's, or the layer) changed since the last sync read it: only then are the
    // scale and the placement read again.
    bool moved = true;
    int kind = -1;  // the shape kind of the collider's type, found once
    // The body found for it, kept while the scene's structure and the world's bodies stay the same.
    Rigidbody::Impl* foundOwner = nullptr;
    unsigned long long foundAtStructure = ~0ull;
    unsigned long long foundAtBodies = ~0ull;
    std::unique_ptr<btCollisionShape> shape;  // null: degenerate (zero size) or unknown mesh
    MeshData* mesh = nullptr;
    ShapeKey key;
    Leaf leaf;
    Entry entry;  // used while there is no owner
    // The matrix the leaf was placed with: its world matrix when alone, its placement relative to the body's
    // object when in a compound.
    glm::mat4 placedMatrix{0.0f};
    btTransform local = btTransform::getIdentity();  // in the owner's object frame, before the mass shift
    int childIndex = -1;                             // in the owner's compound
    unsigned long long order = 0;                    // registration order (ties in queries)

    // Leaf pose in the world, as placed.
    btTransform worldTransform() const;
};

struct Rigidbody::Impl {
    Rigidbody* self = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    Entry entry;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> children;
    btVector3 com{0, 0, 0};  // centre of mass in the object's (unscaled) frame
    bool dirty = true;
    glm::vec3 pendingForce{0.0f};  // pushes over the next step
    struct Blast {
        float force;
        glm::vec3 point;
        float radius;
    };
    std::vector<Blast> blasts;  // resolved at the next step, once the centre of mass is placed
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    float builtMass = -1.0f;
    bool builtKinematic = false;

    btTransform objectPose() const;  // the object's world position and rotation
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld* owner);
    ~Impl();

    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // Bullet's pools hold 4096 contacts and 4096 pair algorithms up front, and writing them through was a good part
    // of a start; the scenes here keep a few hundred at most, and a full pool falls back to the heap.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    PhysicsWorld* self;
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::array<uint32_t, 32> matrix{};
    std::vector<Collider::Impl*> colliders;  // registration order
    std::vector<Rigidbody::Impl*> bodies;
    std::unordered_map<std::string, std::unique_ptr<MeshData>> meshes;
    unsigned long long nextOrder = 1;
    double accumulator = 0.0;
    double leftover = 0.0;                 // accumulator after the last frame that stepped
    double sinceSteps = 0.0;               // scaled time since that frame
    bool wake = false;                     // something was removed or re-filtered: sleeping bodies must look again
    unsigned long long bodiesVersion = 0;  // changes when a body joins or leaves

    Ref<Collider> pressTarget;

    bool collide(int a, int b) const { return a >= 0 && a < 32 && b >= 0 && b < 32 && ((matrix[a] >> b) & 1u) != 0; }

    void addCollider(Collider::Impl* c);
    void removeCollider(Collider::Impl* c);
    void addBody(Rigidbody::Impl* b);
    void removeBody(Rigidbody::Impl* b);
    Rigidbody::Impl* findOwner(const Collider* c) const;
    Rigidbody::Impl* ownerOf(Collider::Impl* c) const;  // findOwner, kept between structural changes
    MeshData* meshData(const std::string& name);

    enum class Mode { Query, Step };
    void sync(Mode mode);
    // `count` steps; step k ends at (k * step - leftover) / sinceSteps of the way from the poses of the last
    // stepping frame to the current ones (the last one at the current poses when `catchUp`).
    void runSteps(int count, double leftover, double sinceSteps, bool catchUp);
    void refilterAll();

private:
    void detach(Collider::Impl* c);
    void attach(Collider::Impl* c, Rigidbody::Impl* owner);
    void rebuild(Rigidbody::Impl* b);
    void follow(Entry& e, const btTransform& target, Mode mode);
    void addEntry(Entry& e);
    void removeEntry(Entry& e);
    void computeBits(Entry& e, const std::vector<Collider*>& leaves);
    // Bodies asleep on something that went away would hang in the air: wake them all after such a change.
    void wakeIfNeeded();
};

}  // namespace engine::physics
