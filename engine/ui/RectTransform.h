#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Where an object's local rect sits in its root canvas: canvasPoint = offset + scale * localPoint.
// Screen pixels are canvas units times the root canvas's scale factor.
struct RectPlacement {
    Rect local;  // relative to the object's pivot
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    float canvasScale = 1.0f;  // root canvas units to screen pixels
    bool inCanvas = false;

    Rect canvasRect() const { return Rect{offset + scale * local.min, offset + scale * local.max}; }
    Rect screenRect() const {
        Rect c = canvasRect();
        return Rect{c.min * canvasScale, c.max * canvasScale};
    }
    glm::vec2 toScreen(glm::vec2 localPt) const { return (offset + scale * localPt) * canvasScale; }
    glm::vec2 toLocal(glm::vec2 screenPt) const { return (screenPt / canvasScale - offset) / scale; }
};

// Rect placement of an interface object inside its parent's rect. The anchors are fractions of the parent
// rect; equal anchors pin a point, different ones stretch. sizeDelta is the size minus the anchor span, and
// anchoredPosition places the pivot relative to the pivot-weighted anchor point. The transform's local scale
// (x, y) scales about the pivot; its position and rotation do not move interface rects (a simple image turns
// its picture, not its rect, by its z angle).
// An object under a canvas without this component takes its parent's rect.
class RectTransform : public Component {
    STRATA_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    void fields(FieldVisitor& v) override {
        v.field("anchorMin", anchorMin);
        v.field("anchorMax", anchorMax);
        v.field("pivot", pivot);
        v.field("anchoredPosition", anchoredPosition);
        v.field("sizeDelta", sizeDelta);
    }

    // The rect in its own units relative to the pivot (canvas units before any scale).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Keeps the anchors: adjusts sizeDelta so the rect gets this size.
    void setSize(glm::vec2 size);
    void setHeight(float height);  // keeps the width
    void setWidth(float width);    // keeps the height
    // Anchors at the parent's corners, no offsets: the parent's rect exactly.
    void stretchToParent();

    // In root-canvas units (origin bottom-left of the canvas).
    Rect canvasRect() const;
    // In screen pixels (origin bottom-left of the screen).
    Rect screenRect() const;
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> worldCorners() const;
    // A screen point in this rect's local units (relative to the pivot).
    glm::vec2 screenToLocal(glm::vec2 screenPt) const;
};

// Placement helpers shared by the router, the layouts and the draw list.
namespace placement {
// The placement of any object (the root canvas, a rect, or a pass-through object).
RectPlacement of(const SceneObject* obj);
// A child's placement from its parent's (walks build the tree top down with this).
RectPlacement child(const RectPlacement& parent, const SceneObject* obj);
// The anchor span of `rt` inside a parent of the given rect size.
glm::vec2 anchorSpan(const RectTransform& rt, glm::vec2 parentSize);
}  // namespace placement

}  // namespace engine::ui
