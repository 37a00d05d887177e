/*
 * Scrolls by changing the content's anchoredPosition and reads the state back from the content and
 * view rects, so no scroll offset is stored. Each public move follows the same order: sample the
 * fraction, shift, clamp, then notify with the sample. Rects are compared in root-canvas units,
 * while the position is in the parent's units, and shift converts between them. Calling clamp on
 * its own moves the content without telling the listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* ScrollRect::contentRect() const {
    auto* c = content.get();
    return c ? c->get<RectTransform>() : nullptr;
}

Rect ScrollRect::viewRect() const {
    auto* v = viewport.get();
    return placement::of(v ? v : object()).canvasRect();
}

bool ScrollRect::shift(glm::vec2 canvasDelta) {
    auto* rt = contentRect();
    if (!rt) return false;
    auto* parent = rt->object()->parent();
    // anchoredPosition is measured in the parent's units, so a canvas delta of 20 under a parent
    // scale of 2 moves it by 10. An axis scaled to zero is left alone to avoid dividing by zero.
    glm::vec2 parentScale = parent ? placement::of(parent).scale : glm::vec2(1.0f);
    if (parentScale.x != 0) rt->anchoredPosition.x += canvasDelta.x / parentScale.x;
    if (parentScale.y != 0) rt->anchoredPosition.y += canvasDelta.y / parentScale.y;
    return true;
}

// Finds the smallest correction for each axis. With a view from 0 to 400 and content 1000 high
// whose top is at 380, d.y is 20 and the gap at the top closes.
void ScrollRect::clamp() {
    auto* rt = contentRect();
    if (!rt) return;
    Rect c = rt->canvasRect(), v = viewRect();
    glm::vec2 d(0.0f);
    // x: content narrower than the view sits at the left; otherwise no gap at either side.
    if (c.width() <= v.width())
        d.x = v.min.x - c.min.x;
    else if (c.min.x > v.min.x)
        d.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x)
        d.x = v.max.x - c.max.x;
    // y: content shorter than the view sits at the top.
    if (c.height() <= v.height())
        d.y = v.max.y - c.max.y;
    else if (c.max.y < v.max.y)
        d.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y)
        d.y = v.min.y - c.min.y;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d != glm::vec2(0.0f)) shift(d);
}

void ScrollRect::scrollBy(glm::vec2 canvasDelta) {
    // Must be read before the shift, because notify compares it with the fraction afterwards.
    glm::vec2 before = scrollFraction();
    if (!horizontal) canvasDelta.x = 0;
    if (!vertical) canvasDelta.y = 0;
    if (!shift(canvasDelta)) return;
    clamp();
    notify(before);
}

glm::vec2 ScrollRect::contentPosition() const {
    auto* rt = contentRect();
    return rt ? rt->anchoredPosition : glm::vec2(0.0f);
}

void ScrollRect::setContentPosition(glm::vec2 pos) {
    auto* rt = contentRect();
    if (!rt) return;
    glm::vec2 before = scrollFraction();
    rt->anchoredPosition = pos;
    clamp();
    notify(before);
}

glm::vec2 ScrollRect::scrollFraction() const {
    auto* rt = contentRect();
    if (!rt) return {0.0f, 1.0f};
    Rect c = rt->canvasRect(), v = viewRect();
    // The range is how far the content can travel. Content 1000 wide in a view of 400 has a range
    // of 600; with its left edge 150 left of the view's, x reads 150 / 600 = 0.25. An axis with no
    // range keeps its default.
    glm::vec2 range = c.size() - v.size();
    glm::vec2 f{0.0f, 1.0f};
    if (range.x > 0) f.x = std::clamp((v.min.x - c.min.x) / range.x, 0.0f, 1.0f);
    if (range.y > 0) f.y = std::clamp((v.min.y - c.min.y) / range.y, 0.0f, 1.0f);
    return f;
}

void ScrollRect::setScrollFraction(glm::vec2 f) {
    auto* rt = contentRect();
    if (!rt) return;
    glm::vec2 before = scrollFraction();
    Rect c = rt->canvasRect(), v = viewRect();
    glm::vec2 range = c.size() - v.size();
    f = glm::clamp(f, glm::vec2(0.0f), glm::vec2(1.0f));
    glm::vec2 d(0.0f);
    // Wanted content min: view min minus fraction × range.
    if (horizontal && range.x > 0) d.x = (v.min.x - f.x * range.x) - c.min.x;
    // A fraction of 1 puts the content's bottom a full range below the view's bottom, which lines
    // up the tops.
    if (vertical && range.y > 0) d.y = (v.min.y - f.y * range.y) - c.min.y;
    shift(d);
    clamp();
    notify(before);
}

void ScrollRect::addListener(const void* target, int id, Listener fn) {
    if (fn) listeners_.push_back({target, id, std::move(fn)});
}

// Removes every entry matching both target and id, since adding does not check for duplicates.
void ScrollRect::removeListener(const void* target, int id) {
    std::erase_if(listeners_, [target, id](const Entry& e) { return e.target == target && e.id == id; });
}

void ScrollRect::notify(glm::vec2 before) {
    glm::vec2 now = scrollFraction();
    // A move that the clamp undoes, or one on an axis whose content fits, leaves the fraction
    // equal and calls nobody.
    if (now == before) return;
    // The callbacks are copied first because a listener may add or remove entries, which would
    // invalidate iteration over listeners_. One removed during this round is still called once.
    std::vector<Listener> snapshot;
    for (auto& e : listeners_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) fn(now);
}

void ScrollRect::onPointer(PointerEventType type, const PointerEventData& data) {
    if (type != PointerEventType::Drag) return;
    float scale = placement::of(object()).canvasScale;
    // A world-space canvas that cannot be projected has scale 0, and the pixel delta is divided by
    // it below.
    if (scale <= 0) return;
    scrollBy(data.delta / scale);
}

}  // namespace engine::ui
