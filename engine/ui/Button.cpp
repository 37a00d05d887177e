/*
 * Keeps a button's listeners and runs them on a click, provided that neither the button nor a
 * governing CanvasGroup blocks it.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Button::addListener(const void* target, int id, Listener fn) {
    // Empty functions are dropped, so click() can call each stored one unchecked.
    if (fn) listeners_.push_back({target, id, std::move(fn)});
}

void Button::removeListener(const void* target, int id) {
    std::erase_if(listeners_, [target, id](const Entry& e) { return e.target == target && e.id == id; });
}

bool Button::clickable() const {
    if (!interactable || !activeAndEnabled()) return false;
    for (auto* o = object(); o; o = o->parent())
        for (auto* g : o->getAll<CanvasGroup>()) {
            // A disabled group neither blocks the click nor ends the walk.
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Checked after interactable, so this group can still block.
            if (g->ignoreParentGroups) return true;
        }
    return true;
}

void Button::click() {
    if (!clickable()) return;
    std::vector<Listener> snapshot;
    for (auto& e : listeners_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) fn();
}

}  // namespace engine::ui
