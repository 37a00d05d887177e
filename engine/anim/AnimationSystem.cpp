#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::add(Component* c) {
    if (!c) return;
    for (auto& r : items_)
        if (r.getUnchecked() == c && r.get()) return;
    items_.emplace_back(c);
}

void AnimationSystem::remove(Component* c) {
    // Compared by address: the component may already read as dead (it is being destroyed).
    for (auto& r : items_) {
        if (r.getUnchecked() != c) continue;
        if (walking_) {
            r = Ref<Component>();
            holes_ = true;
        }
    }
    if (!walking_)
        items_.erase(std::remove_if(items_.begin(), items_.end(),
                                    [c](const Ref<Component>& r) { return r.getUnchecked() == c; }),
                     items_.end());
}

void AnimationSystem::advance(float scaledDelta) {
    // Walks the entries present when the pass starts; entries added meanwhile wait for the next pass.
    walking_ = true;
    const size_t n = items_.size();
    for (size_t i = 0; i < n && i < items_.size(); ++i) {
        Component* c = items_[i].get();
        if (!c) {
            holes_ = true;
            continue;
        }
        if (!c->activeAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animator*>(c)) {
            Scene::guarded("Animator.advance", [a, scaledDelta] { a->advance(scaledDelta); });
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            Scene::guarded("ParticleSystem.simulate", [p, scaledDelta] { p->simulate(scaledDelta); });
        }
    }
    walking_ = false;
    if (holes_) {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Ref<Component>& r) { return !r.get(); }),
                     items_.end());
        holes_ = false;
    }
}

uint64_t AnimationSystem::nextEmitterSeed() {
    uint64_t base = 0;
    if (auto* e = Engine::currentOrNull()) {
        Random peek = e->random();  // a copy: the engine's own sequence stays where it is
        const uint64_t high = peek.next();
        base = high << 32 | peek.next();
    }
    return base ^ (++emitters_ * 0x9E3779B97F4A7C15ull);
}

}  // namespace engine
