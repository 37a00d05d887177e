/*
 * Keeps animators and particle emitters in one list and steps both kinds in one pass. Entries are
 * keyed by component pointer, so remove() need not know the kind. Whichever pointer an entry has
 * set picks the call.
 */
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::add(Animator* a) {
    if (a) items_.add(a, {a, nullptr});
}

void AnimationSystem::add(ParticleSystem* p) {
    if (p) items_.add(p, {nullptr, p});
}

void AnimationSystem::remove(Component* c) { items_.remove(c); }

std::vector<ParticleSystem*> AnimationSystem::emitters() const {
    std::vector<ParticleSystem*> out;
    items_.forEachLive([&out](const Item& it) {
        if (it.emitter) out.push_back(it.emitter);
    });
    return out;
}

void AnimationSystem::advance(float scaledDelta) {
    items_.step([scaledDelta](const Item& it) {
        if (Animator* a = it.animator) {
            Scene::guarded("Animator.advance", [a, scaledDelta] { a->advance(scaledDelta); });
        } else if (ParticleSystem* p = it.emitter) {
            Scene::guarded("ParticleSystem.simulate", [p, scaledDelta] { p->simulate(scaledDelta); });
        }
    });
}

uint64_t AnimationSystem::nextEmitterSeed() {
    uint64_t base = 0;
    if (auto* e = Engine::currentOrNull()) {
        Random peek = e->random();  // a copy: the engine's own sequence stays where it is
        const uint64_t high = peek.next();
        base = high << 32 | peek.next();
    }
    // Multiples of an odd constant differ for each count, so emitters created while the engine's
    // generator stands still get different seeds. Without an engine the base is 0.
    return base ^ (++emitters_ * 0x9E3779B97F4A7C15ull);
}

}  // namespace engine
