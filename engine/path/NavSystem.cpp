#include "engine/path/NavSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/path/NavWalker.h"

namespace engine {

void NavSystem::add(NavWalker* w) {
    if (!w) return;
    for (const auto& it : items_)
        if (it.ref.getUnchecked() == w && it.ref.get()) return;
    items_.push_back({Ref<Component>(w), w});
}

void NavSystem::remove(Component* c) {
    // Compared by address: the walker may already read as dead (it is being destroyed).
    if (walking_) {
        for (auto& it : items_)
            if (it.ref.getUnchecked() == c) {
                it = Item{};
                holes_ = true;
            }
        return;
    }
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [c](const Item& it) { return it.ref.getUnchecked() == c; }),
        items_.end());
}

void NavSystem::advance(float scaledDelta) {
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
        NavWalker* w = it.walker;
        Scene::guarded("NavWalker.advance", [w, scaledDelta] { w->advance(scaledDelta); });
    }
    walking_ = false;
    if (holes_) {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& it) { return !it.ref.get(); }),
                     items_.end());
        holes_ = false;
    }
}

}  // namespace engine
