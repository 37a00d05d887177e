#pragma once

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}

namespace game {

// The member name is the effect's template name under "Prefab/Particles/".
// clang-format off
#define STRATA_PARTICLE_TYPES(X) \
    X(None, 0)                   \
    X(block, 1)                  \
    X(FX_getCoin2, 2)            \
    X(ui_Upgrade, 3)             \
    X(Fire, 4)                   \
    X(Stone, 5)                  \
    X(dustClear, 6)              \
    X(LevelUp, 7)                \
    X(fx_smoke, 8)               \
    X(BloodExplosion, 9)
// clang-format on
STRATA_DEFINE_ENUM(ParticleType, STRATA_PARTICLE_TYPES)

// Places particle effects taken from the object pool; each effect returns itself to the pool when it has played.
// Every overload yields null for None and for an effect whose template is missing.
class ParticleMgr : public Singleton<ParticleMgr> {
public:
    void Init() {}
    void PreLoadPrefab() {}

    // A child of `parent` at local position `spawnPos`.
    engine::SceneObject* CreateParticle(ParticleType type, engine::Transform* parent, const glm::vec3& spawnPos);
    // Under the "Pool" root at world position `spawnPos`.
    engine::SceneObject* CreateParticle(ParticleType type, const glm::vec3& spawnPos);
    // A child of the interface element `parent` at its 2D position `spawnPos`. Interface elements have no
    // anchored placement of their own yet, so the effect's local x and y are set and its z is kept.
    engine::SceneObject* CreateParticle(ParticleType type, const glm::vec2& spawnPos, engine::Transform* parent);

private:
    engine::SceneObject* take(ParticleType type, engine::Transform* parent);
    void play(engine::SceneObject* go);
};

}  // namespace game
