#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

// A clickable element. A click is a press and a release on the same object with no drag between. A button
// that is not interactable (itself or through a CanvasGroup above) still takes the click, so nothing behind
// it fires, but runs no listeners.
class Button : public Component, public PointerHandler {
    STRATA_COMPONENT(Button)
public:
    using Listener = std::function<void()>;
    bool interactable = true;

    void fields(FieldVisitor& v) override { v.field("interactable", interactable); }

    // Listeners are identified by (target, id); adding the same identity twice keeps both.
    void addListener(const void* target, int id, Listener fn);
    void removeListener(const void* target, int id);
    void removeAll() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Interactable here and in every CanvasGroup above (up to one that ignores its parents).
    bool clickable() const;
    // Runs the listeners (a snapshot: listeners removed by one still run this time) when clickable.
    void click();

    bool handlesPointer(PointerEventType type) const override { return type == PointerEventType::PointerClick; }
    void onPointer(PointerEventType type, const PointerEventData&) override {
        if (type == PointerEventType::PointerClick) click();
    }

private:
    struct Entry {
        const void* target;
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
};

}  // namespace engine::ui
