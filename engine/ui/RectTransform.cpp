/*
 * Computes where interface rects lie by composing placements from the root canvas downwards. A
 * lookup for one object recurses up its parents to a root canvas or a parentless object, then
 * applies one child step per level on the way back. Nothing is cached, so each query reads the
 * current anchors, sizes and scales and costs a walk up the hierarchy. The RectTransform methods
 * are thin conversions on top of that result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace placement {

glm::vec2 anchorSpan(const RectTransform& rt, glm::vec2 parentSize) {
    return (rt.anchorMax - rt.anchorMin) * parentSize;
}

namespace {
// A disabled Canvas, or one nested under another root, is not a root and is placed like an
// ordinary child.
bool isRootCanvas(const SceneObject* obj) {
    auto* c = obj->get<Canvas>();
    return c && c->enabled() && !(obj->parent() && Canvas::root(obj->parent()));
}

RectPlacement rootCanvas(const SceneObject* obj) {
    auto* c = obj->get<Canvas>();
    RectPlacement p;
    if (c->worldSpace()) {
        // The rect about the pivot at the object's origin, mapped to the screen through the main camera.
        glm::vec2 size = c->size();
        glm::vec2 pivot = obj->get<RectTransform>() ? obj->get<RectTransform>()->pivot : glm::vec2(0.5f);
        // Local rects are relative to the pivot: size (200, 100) with pivot 0.5 spans (-100, -50)
        // to (100, 50).
        p.local = Rect{-pivot * size, (glm::vec2(1.0f) - pivot) * size};
        glm::vec2 origin{0.0f};
        float k = 0.0f;
        if (c->worldProjection(origin, k)) {
            p.canvasScale = k;
            // The offset is in canvas units, and screen conversion multiplies it by k again, which
            // puts the pivot exactly at the projected origin.
            p.offset = origin / k;
        } else {
            p.canvasScale = 0.0f;  // collapses to a point: nothing draws or hits
        }
        p.inCanvas = true;
        return p;
    }
    p.local = Rect{glm::vec2(0.0f), c->size()};
    p.canvasScale = c->scaleFactor();
    p.inCanvas = true;
    return p;
}
}  // namespace

// One step down the tree. A root canvas ignores the parent placement, and an object without a
// RectTransform passes it on unchanged.
RectPlacement child(const RectPlacement& parent, const SceneObject* obj) {
    if (isRootCanvas(obj)) return rootCanvas(obj);
    auto* rt = obj->get<RectTransform>();
    if (!rt) return parent;
    glm::vec2 psize = parent.local.size();
    glm::vec2 aMin = parent.local.min + rt->anchorMin * psize;
    glm::vec2 aMax = parent.local.min + rt->anchorMax * psize;
    // With a parent 300 wide, anchors 0 to 1 and sizeDelta -100, the width is 300 - 100 = 200.
    glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
    glm::vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    RectPlacement p = parent;
    p.local = Rect{-rt->pivot * size, (glm::vec2(1.0f) - rt->pivot) * size};
    // The pivot moves by the parent's scale alone; the object's own scale applies about the pivot
    // and so enters just p.scale below.
    p.offset = parent.offset + parent.scale * pivotPos;
    glm::vec3 s = obj->transform().localScale();
    p.scale = parent.scale * glm::vec2(s.x, s.y);
    return p;
}

RectPlacement of(const SceneObject* obj) {
    if (!obj) return {};
    if (isRootCanvas(obj)) return rootCanvas(obj);
    if (!obj->parent()) {
        // Not under a canvas: a bare rect at the origin, so sizes still read sensibly.
        RectPlacement p;
        if (auto* rt = obj->get<RectTransform>())
            p.local = Rect{-rt->pivot * rt->sizeDelta, (1.0f - rt->pivot) * rt->sizeDelta};
        return p;
    }
    return child(of(obj->parent()), obj);
}

}  // namespace placement

Rect RectTransform::rect() const { return placement::of(object()).local; }

void RectTransform::setSize(glm::vec2 size) {
    // The result holds for the parent's present size. With stretched anchors, a later change of
    // the parent changes this rect too; without a parent the span is zero and sizeDelta is the
    // size itself.
    glm::vec2 parentSize = object()->parent() ? placement::of(object()->parent()).local.size() : glm::vec2(0.0f);
    sizeDelta = size - placement::anchorSpan(*this, parentSize);
}

void RectTransform::setHeight(float height) { setSize({size().x, height}); }
void RectTransform::setWidth(float width) { setSize({width, size().y}); }

void RectTransform::stretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

Rect RectTransform::canvasRect() const { return placement::of(object()).canvasRect(); }
Rect RectTransform::screenRect() const { return placement::of(object()).screenRect(); }

std::array<glm::vec2, 4> RectTransform::worldCorners() const {
    Rect r = screenRect();
    return {r.min, glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)};
}

glm::vec2 RectTransform::screenToLocal(glm::vec2 screenPt) const { return placement::of(object()).toLocal(screenPt); }

}  // namespace engine::ui
