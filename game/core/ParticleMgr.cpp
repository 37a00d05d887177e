/*
 * Spawns pooled particle effects in three steps: take an object from the pool, place it, then play
 * it. The pool is told not to reset the position, so each CreateParticle sets one itself, and does
 * so before play so that the effect starts at its new place.
 */
#include "game/core/ParticleMgr.h"

#include "engine/core/Transform.h"
#include "game/core/ObjectPool.h"
#include "game/core/RecycleParticle.h"

namespace game {

namespace {
constexpr std::string_view kParticlePath = "Particles";
}  // namespace

engine::SceneObject* ParticleMgr::take(ParticleType type, engine::Transform* parent) {
    if (type == ParticleType::None) return nullptr;
    return ObjectPool::Instance().Get(kParticlePath, engine::enumText(type), parent, false);
}

// Where the object has a particle system, Play also starts the timer that recycles it, so a caller
// that recycled it too would file it twice.
void ParticleMgr::play(engine::SceneObject* go) { go->addMissing<RecycleParticle>()->Play(); }

engine::SceneObject* ParticleMgr::CreateParticle(ParticleType type, engine::Transform* parent,
                                                 const glm::vec3& spawnPos) {
    auto* go = take(type, parent);
    if (!go) return nullptr;
    go->transform().setLocalPosition(spawnPos);
    play(go);
    return go;
}

engine::SceneObject* ParticleMgr::CreateParticle(ParticleType type, const glm::vec3& spawnPos) {
    auto* go = take(type, ObjectPool::Instance().PoolTrans());
    if (!go) return nullptr;
    // World position, so the placement of the Pool root does not shift the effect.
    go->transform().setPosition(spawnPos);
    play(go);
    return go;
}

engine::SceneObject* ParticleMgr::CreateParticle(ParticleType type, const glm::vec2& spawnPos,
                                                 engine::Transform* parent) {
    auto* go = take(type, parent);
    if (!go) return nullptr;
    glm::vec3 p = go->transform().localPosition();
    go->transform().setLocalPosition({spawnPos.x, spawnPos.y, p.z});
    play(go);
    return go;
}

}  // namespace game
