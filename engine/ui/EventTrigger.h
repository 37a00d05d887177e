#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

// Per-event-kind entries, each an ordered list of callbacks taking the event data. The trigger handles the
// kinds it has an entry for (even an empty one), so a trigger with only a click entry lets drags bubble on.
class EventTrigger : public Component, public PointerHandler {
    STRATA_COMPONENT(EventTrigger)
public:
    using Callback = std::function<void(const PointerEventData&)>;
    struct Action {
        const void* target;
        int id;
        Callback fn;
    };
    struct Entry {
        PointerEventType type;
        std::vector<Action> actions;
    };
    std::vector<Entry> entries;

    // Creates the entry when missing, then appends.
    void add(PointerEventType type, const void* target, int id, Callback fn);
    // Takes the action out of every entry of that kind.
    void remove(PointerEventType type, const void* target, int id);

    // Runs a snapshot: actions removed or added by a callback do not change this pass.
    void dispatch(PointerEventType type, const PointerEventData& data);

    bool handlesPointer(PointerEventType type) const override;
    void onPointer(PointerEventType type, const PointerEventData& data) override { dispatch(type, data); }
};

}  // namespace engine::ui
