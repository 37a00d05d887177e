#include "game/core/RecycleParticle.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "game/core/CoDelegator.h"
#include "game/core/ObjectPool.h"

namespace game {

STRATA_REGISTER_COMPONENT(RecycleParticle);

namespace {

// Waits one play of the effect, then returns it (it may have been destroyed meanwhile).
engine::Routine recycleAfter(engine::Ref<engine::SceneObject> go, double seconds) {
    co_await engine::wait::seconds(seconds);
    if (auto* o = go.get()) ObjectPool::Instance().Recycle(o, true);
}

}  // namespace

void RecycleParticle::onCreate() { ps = object()->get<engine::ParticleSystem>(); }

std::vector<engine::ParticleSystem*> RecycleParticle::systems() const {
    // The object's own system first, then those of its children.
    std::vector<engine::ParticleSystem*> all;
    if (ps) object()->getAllBelow(all, true);
    return all;
}

void RecycleParticle::stopEmission() {
    for (auto* s : systems()) s->stopEmitting();
}

void RecycleParticle::Play() {
    auto* p = ps.get();
    if (!p) return;
    for (auto* s : systems()) s->play();
    double seconds = static_cast<double>(p->duration) + static_cast<double>(p->startLifetime);
    CoDelegator::Coroutine(recycleAfter(engine::Ref<engine::SceneObject>(object()), seconds));
}

}  // namespace game
