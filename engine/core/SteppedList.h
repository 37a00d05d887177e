#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// The components a system steps once a frame (animators, emitters, nav walkers), each with what the system keeps of
// it. An entry added during a pass is first stepped in the next pass; one removed during a pass is skipped and
// dropped after it. Entries are matched by address, so a component being destroyed (already reading as dead) can
// still be taken out.
template <class Entry>
class SteppedList {
public:
    // Nothing when `c` is already in the list.
    void add(Component* c, Entry entry) {
        for (const Item& it : items_)
            if (it.ref.getUnchecked() == c && it.ref.get()) return;
        items_.push_back({Ref<Component>(c), std::move(entry)});
    }
    void remove(Component* c) {
        if (walking_) {
            for (Item& it : items_)
                if (it.ref.getUnchecked() == c) {
                    it = Item{};
                    holes_ = true;
                }
            return;
        }
        std::erase_if(items_, [c](const Item& it) { return it.ref.getUnchecked() == c; });
    }
    // `step(entry)` for every live, active and enabled entry present when the pass starts.
    template <class F>
    void step(F&& step) {
        walking_ = true;
        const size_t n = items_.size();
        for (size_t i = 0; i < n && i < items_.size(); ++i) {
            Component* c = items_[i].ref.get();
            if (!c) {
                holes_ = true;
                continue;
            }
            if (!c->activeAndEnabled()) continue;
            const Entry entry = items_[i].entry;  // a step may add entries and move the list
            step(entry);
        }
        walking_ = false;
        if (holes_) {
            std::erase_if(items_, [](const Item& it) { return !it.ref.get(); });
            holes_ = false;
        }
    }
    // `visit(entry)` for every entry whose component is alive, in the order they were added.
    template <class F>
    void forEachLive(F&& visit) const {
        for (const Item& it : items_)
            if (it.ref.get()) visit(it.entry);
    }
    size_t size() const { return items_.size(); }

private:
    struct Item {
        Ref<Component> ref;
        Entry entry{};
    };
    std::vector<Item> items_;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace engine
