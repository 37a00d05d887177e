#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

enum class PointerEventType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

// Per-event-kind entries, each an ordered list of callbacks taking the event data.
class EventTrigger : public Component {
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

    void dispatch(PointerEventType type, const PointerEventData& data) {
        auto snapshot = entries;
        for (auto& e : snapshot)
            if (e.type == type)
                for (auto& a : e.actions)
                    if (a.fn) a.fn(data);
    }
};

}  // namespace engine::ui
