/*
 * Shows a long list with just enough row objects to fill the view, handing them on to other rows
 * as the content scrolls. setCount sizes the content and refresh rebinds what is in view; both end
 * in layout, which picks the visible rows, reuses or clones cells, places them and calls the
 * owner's callback for each. Scroll events and a check late in the frame also lead to layout. Rows
 * count from 1, and a cell whose row is 0 is free. Requests made from inside a callback are noted
 * and run after the pass.
 */
#include "game/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

STRATA_REGISTER_COMPONENT(RecyclingList);

namespace {
// A row template without a rect still needs a pitch, or every row would sit on the first.
constexpr float kDefaultRowHeight = 100.0f;
// Content moves smaller than this (in content units) leave the cells where they are.
constexpr float kMoveEpsilon = 0.01f;
}  // namespace

engine::ui::ScrollRect* RecyclingList::scroll() { return object()->get<engine::ui::ScrollRect>(); }

// Without a scroll rect, or one with no content set, the row template's parent serves as the
// content.
engine::SceneObject* RecyclingList::content() {
    if (auto* sr = scroll(); sr && sr->content.get()) return sr->content.get();
    auto* tpl = rowTemplate.get();
    return tpl ? tpl->parent() : nullptr;
}

// Called on each setCount and refresh; the flag keeps it to one listener. With no scroll rect yet
// the flag stays false, so a later call tries again.
void RecyclingList::listen() {
    if (listening_) return;
    auto* sr = scroll();
    if (!sr) return;
    listening_ = true;
    sr->addListener(this, kScrollListenerId, [this](glm::vec2) {
        if (binding_)
            pendingLayout_ = true;  // a callback scrolled: the cells follow once the pass ends
        else
            layout(false);
    });
}

void RecyclingList::onDestroy() {
    if (!listening_) return;
    if (auto* sr = scroll()) sr->removeListener(this, kScrollListenerId);
    listening_ = false;
}

float RecyclingList::rowPitch() const {
    float h = kDefaultRowHeight;
    if (auto* tpl = rowTemplate.get())
        if (auto* rt = tpl->get<engine::ui::RectTransform>()) h = rt->size().y;
    // The floor of 1 keeps the division in visibleRows valid even if a negative spacing eats up
    // the whole row.
    return std::max(1.0f, h + spacing);
}

// The offset is how far the content's top edge lies above the view's top edge. For content 1000
// high, anchored and pivoted at the top of a 400 view and moved up by 150, top is 400 + 150 = 550
// and the offset 150. If a rect is missing, both results are 0 and it returns false.
bool RecyclingList::measure(float& offset, float& viewHeight) {
    offset = 0.0f;
    viewHeight = 0.0f;
    auto* c = content();
    auto* crt = c ? c->get<engine::ui::RectTransform>() : nullptr;
    auto* parent = c ? c->parent() : nullptr;
    auto* prt = parent ? parent->get<engine::ui::RectTransform>() : nullptr;
    if (!crt || !prt) return false;
    // In the view's own units, so a window scaled by its opening animation (even to nothing) reads the same.
    const float p = prt->rect().size().y;
    const float anchorY = crt->anchorMin.y + (crt->anchorMax.y - crt->anchorMin.y) * crt->pivot.y;
    const float height = (crt->anchorMax.y - crt->anchorMin.y) * p + crt->sizeDelta.y;
    const float top = anchorY * p + crt->anchoredPosition.y + height * (1.0f - crt->pivot.y);
    offset = top - p;
    viewHeight = p;
    return true;
}

float RecyclingList::offsetTop() {
    float offset = 0.0f, viewHeight = 0.0f;
    measure(offset, viewHeight);
    return offset;
}

// With 20 rows at a pitch of 100, no padding, a view of 400 and an offset of 250, fit is 4 + 1 = 5
// and first is 2 + 1 = 3, so rows 3 to 7. The extra row covers the view when rows are cut at both
// edges. The clamp keeps the last row within the count when the content is pulled past its end.
void RecyclingList::visibleRows(int& first, int& n) {
    first = 1;
    n = 0;
    if (count_ <= 0) return;
    float offset = 0.0f, viewHeight = 0.0f;
    measure(offset, viewHeight);
    const float pitch = rowPitch();
    const int fit = static_cast<int>(std::ceil(std::max(0.0f, viewHeight) / pitch)) + 1;
    n = std::min(count_, fit);
    const float into = std::max(0.0f, offset - paddingTop);
    first = static_cast<int>(std::floor(into / pitch)) + 1;
    first = std::clamp(first, 1, count_ - n + 1);
}

void RecyclingList::sizeContent() {
    auto* c = content();
    auto* crt = c ? c->get<engine::ui::RectTransform>() : nullptr;
    if (!crt) return;
    float h = paddingTop + paddingBottom;
    // There is no gap after the last row, so one spacing is taken off: three rows of 100 with a
    // spacing of 10 need 3 * 110 - 10 = 320, plus padding.
    if (count_ > 0) h += static_cast<float>(count_) * rowPitch() - spacing;
    crt->setHeight(h);
    // A shorter list may leave the scroll position beyond the new end, so it is clamped before the
    // rows are chosen.
    if (auto* sr = scroll()) sr->clamp();
}

void RecyclingList::place(engine::SceneObject* cell, int row) {
    auto* rt = cell->get<engine::ui::RectTransform>();
    auto* tpl = rowTemplate.get();
    auto* trt = tpl ? tpl->get<engine::ui::RectTransform>() : nullptr;
    if (!rt || !trt) return;
    // With a pitch of 110 and a top padding of 20, row 3 sits at -(20 + 220) = -240 from the
    // content's top.
    const float y = -(paddingTop + static_cast<float>(row - 1) * rowPitch());
    rt->anchorMin = {trt->anchorMin.x, 1.0f};
    rt->anchorMax = {trt->anchorMax.x, 1.0f};
    rt->pivot = {trt->pivot.x, 1.0f};
    rt->anchoredPosition = {trt->anchoredPosition.x, y};
    // Both vertical anchors are now equal, so sizeDelta.y is the height itself; the template's
    // resolved height is used because its own anchors may stretch.
    rt->sizeDelta = {trt->sizeDelta.x, trt->size().y};
}

engine::SceneObject* RecyclingList::makeCell() {
    auto* tpl = rowTemplate.get();
    auto* c = content();
    if (!tpl || !c || !object()->scene()) return nullptr;
    auto* cell = engine::cloneObject(*object()->scene(), *tpl, c);
    // The new cell goes to the end with row 0, and layout relies on finding it at the last index.
    if (cell) cells_.push_back({cell, 0});
    return cell;
}

// With `all` false, only cells that change row are called back; with true, each cell in view is.
// An empty list gives first 1 and last 0, so no row is assigned and the cells in use are freed.
void RecyclingList::layout(bool all) {
    int first = 1, n = 0;
    visibleRows(first, n);
    const int last = first + n - 1;

    // Cells already showing a row still in view keep it.
    std::vector<bool> taken(static_cast<size_t>(std::max(n, 0)), false);
    std::vector<size_t> free;
    for (size_t i = 0; i < cells_.size(); ++i) {
        Cell& c = cells_[i];
        if (!c.obj.get()) continue;
        if (c.row >= first && c.row <= last)
            taken[static_cast<size_t>(c.row - first)] = true;
        else
            free.push_back(i);
    }
    // The other rows in view go to the free cells, oldest first; new cells are made when they run out.
    std::vector<size_t> moved;
    size_t nextFree = 0;
    for (int row = first; row <= last; ++row) {
        if (taken[static_cast<size_t>(row - first)]) continue;
        size_t index = 0;
        if (nextFree < free.size()) {
            index = free[nextFree++];
        } else {
            // If no cell can be made, the pass stops assigning; rows already given out are still
            // placed and bound.
            if (!makeCell()) break;
            index = cells_.size() - 1;
        }
        cells_[index].row = row;
        moved.push_back(index);
    }
    // Cells left over are hidden, not destroyed, so a later pass can take them without cloning.
    for (size_t k = nextFree; k < free.size(); ++k) {
        Cell& c = cells_[free[k]];
        c.row = 0;
        if (auto* o = c.obj.get(); o && o->selfActive()) o->setActive(false);
    }
    for (size_t index : moved) place(cells_[index].obj.get(), cells_[index].row);
    // Remembered so that onLateFrame can tell whether the content or view has moved since this
    // pass.
    measure(laidOffset_, laidView_);

    // Call back in row order.
    std::vector<size_t> order;
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].row > 0 && cells_[i].obj.get() &&
            (all || std::find(moved.begin(), moved.end(), i) != moved.end()))
            order.push_back(i);
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return cells_[a].row < cells_[b].row; });
    // While this is set, scrolling, setCount and refresh only leave a note; a nested layout would
    // change the cells and rows this loop is walking.
    binding_ = true;
    for (size_t index : order) {
        // Looked up again for each cell, since an earlier callback may have destroyed the object.
        auto* o = cells_[index].obj.get();
        if (!o) continue;
        if (!o->selfActive()) o->setActive(true);
        if (cellCallback_) cellCallback_(o, cells_[index].row);
    }
    binding_ = false;
    runPending();
}

// Each flag is cleared before its work runs, because that work ends in another layout, which calls
// this again. The count goes before the refresh, so the refresh binds rows of the new length.
void RecyclingList::runPending() {
    if (pendingLayout_) {
        pendingLayout_ = false;
        layout(false);
    }
    if (pendingCount_) {
        pendingCount_ = false;
        setCount(pendingN_);
    }
    if (pendingRefresh_) {
        pendingRefresh_ = false;
        refresh();
    }
}

// A negative count becomes 0, and several calls within one pass keep only the last number. Cells
// that keep their row are not called back, so changed data behind the same rows needs refresh as
// well.
void RecyclingList::setCount(int n) {
    if (binding_) {
        pendingCount_ = true;
        pendingN_ = n;
        return;
    }
    count_ = std::max(0, n);
    listen();
    sizeContent();
    layout(false);
}

void RecyclingList::refresh() {
    if (binding_) {
        pendingRefresh_ = true;
        return;
    }
    listen();
    layout(true);
}

// Catches moves that came without a scroll event, such as a view that changed its size, by
// comparing with the values of the last pass.
void RecyclingList::onLateFrame(float) {
    if (binding_ || count_ <= 0) return;
    float offset = 0.0f, viewHeight = 0.0f;
    measure(offset, viewHeight);
    if (std::abs(offset - laidOffset_) > kMoveEpsilon || std::abs(viewHeight - laidView_) > kMoveEpsilon) layout(false);
}

engine::SceneObject* RecyclingList::cellOfRow(int row) const {
    // Free cells carry row 0, so without this check asking for row 0 would return one of them.
    if (row <= 0) return nullptr;
    for (const Cell& c : cells_)
        if (c.row == row) return c.obj.get();
    return nullptr;
}

// Returns 0 both for a free cell and for an object that is not one of this list's cells.
int RecyclingList::rowOfCell(const engine::SceneObject* cell) const {
    for (const Cell& c : cells_)
        if (c.obj.get() == cell) return c.row;
    return 0;
}

// Includes hidden free cells, in the order they were made, which after scrolling need not be row
// order.
std::vector<engine::SceneObject*> RecyclingList::cells() const {
    std::vector<engine::SceneObject*> out;
    for (const Cell& c : cells_)
        if (auto* o = c.obj.get()) out.push_back(o);
    return out;
}

}  // namespace game
