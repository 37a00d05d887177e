/*
 * Keeps callbacks grouped by event kind and runs those of the kind that arrives. Target and id
 * together identify a callback, because std::function objects cannot be compared for removal.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine::ui {

void EventTrigger::add(PointerEventType type, const void* target, int id, Callback fn) {
    auto it = std::find_if(entries.begin(), entries.end(), [type](const Entry& e) { return e.type == type; });
    if (it == entries.end()) {
        entries.push_back({type, {}});
        // push_back may have moved the entries, so the iterator is taken anew.
        it = std::prev(entries.end());
    }
    it->actions.push_back({target, id, std::move(fn)});
}

// Removes duplicates too. An emptied entry stays, so handlesPointer still claims that kind.
void EventTrigger::remove(PointerEventType type, const void* target, int id) {
    for (auto& e : entries)
        if (e.type == type)
            std::erase_if(e.actions, [target, id](const Action& a) { return a.target == target && a.id == id; });
}

void EventTrigger::dispatch(PointerEventType type, const PointerEventData& data) {
    std::vector<Callback> snapshot;
    for (auto& e : entries)
        if (e.type == type)
            for (auto& a : e.actions)
                if (a.fn) snapshot.push_back(a.fn);
    for (auto& fn : snapshot) fn(data);
}

bool EventTrigger::handlesPointer(PointerEventType type) const {
    return std::any_of(entries.begin(), entries.end(), [type](const Entry& e) { return e.type == type; });
}

}  // namespace engine::ui
