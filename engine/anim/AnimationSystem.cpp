#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"

namespace engine {

void AnimationSystem::addItem(Item item) {
    for (auto& it : items_)
        if (it.ref.getUnchecked() == item.ref.getUnchecked() && it.ref.get()) return;
    items_.push_back(std::move(item));
}

void AnimationSystem::add(Animator* a) {
    if (a) addItem({Ref<Component>(a), a, nullptr});
}

void AnimationSystem::add(ParticleSystem* p) {
    if (p) addItem({Ref<Component>(p), nullptr, p});
}

void AnimationSystem::remove(Component* c) {
    // Compared by address: the component may already read as dead (it is being destroyed).
    for (auto& it : items_) {
        if (it.ref.getUnchecked() != c) continue;
        if (walking_) {
            it = Item{};
            holes_ = true;
        }
    }
    if (!walking_)
        items_.erase(
            std::remove_if(items_.begin(), items_.end(), [c](const Item& it) { return it.ref.getUnchecked() == c; }),
            items_.end());
}

std::vector<ParticleSystem*> AnimationSystem::emitters() const {
    std::vector<ParticleSystem*> out;
    for (const Item& it : items_)
        if (it.emitter && it.ref.get()) out.push_back(it.emitter);
    return out;
}

void AnimationSystem::advance(float scaledDelta) {
    // Walks the entries present when the pass starts; entries added meanwhile wait for the next pass.
    walking_ = true;
    const size_t n = items_.size();
    for (size_t i = 0; i < n && i < items_.size(); ++i) {
        const Item& it = items_[i];
        Component* c = it.ref.get();
        if (!c) {
            holes_ = true;
            continue;
        }
        if (!c->activeAndEnabled()) continue;
        if (Animator* a = it.animator) {
            Scene::guarded("Animator.advance", [a, scaledDelta] { a->advance(scaledDelta); });
        } else if (ParticleSystem* p = it.emitter) {
            Scene::guarded("ParticleSystem.simulate", [p, scaledDelta] { p->simulate(scaledDelta); });
        }
    }
    walking_ = false;
    if (holes_) {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& it) { return !it.ref.get(); }),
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
