#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Instances.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class RectTransform;

// Drag-to-scroll view: moves `content` (a RectTransform) inside `viewport` (default: this object) on the
// enabled axes, clamped so the content always covers the viewport; content smaller than the viewport sits
// at its top (vertical) or left (horizontal). Drags that start on a button inside it come here and cancel
// that click. The clamp runs after every move and in the layout phase.
class ScrollRect : public Component, public PointerHandler, public Instances<ScrollRect> {
    STRATA_COMPONENT(ScrollRect)
public:
    using Listener = std::function<void(glm::vec2 fraction)>;
    Ref<SceneObject> content;
    Ref<SceneObject> viewport;
    bool horizontal = false;
    bool vertical = true;

    void fields(FieldVisitor& v) override {
        v.field("content", content);
        v.field("viewport", viewport);
        v.field("horizontal", horizontal);
        v.field("vertical", vertical);
    }

    // Moves the content by a delta in canvas units (wheel, drag), then clamps.
    void scrollBy(glm::vec2 canvasDelta);
    // The content's anchoredPosition, set directly (then clamped): "scroll to top" sets y to 0 for content
    // anchored at the viewport's top.
    glm::vec2 contentPosition() const;
    void setContentPosition(glm::vec2 pos);
    // 0..1 per axis: x 0 = left edge shown, y 1 = top edge shown. An axis whose content fits reads 0 (x) / 1 (y).
    glm::vec2 scrollFraction() const;
    void setScrollFraction(glm::vec2 fraction);
    // Applies the clamp now (the layout phase does this every frame).
    void clamp();

    // Called after any change of position, with the new fraction.
    void addListener(const void* target, int id, Listener fn);
    void removeListener(const void* target, int id);

    bool handlesPointer(PointerEventType type) const override {
        return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
               type == PointerEventType::EndDrag;
    }
    void onPointer(PointerEventType type, const PointerEventData& data) override;

private:
    RectTransform* contentRect() const;
    Rect viewRect() const;  // canvas units
    // Moves the content by a canvas-unit delta without clamping; returns false without content.
    bool shift(glm::vec2 canvasDelta);
    void notify(glm::vec2 before);
    struct Entry {
        const void* target;
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
};

}  // namespace engine::ui
