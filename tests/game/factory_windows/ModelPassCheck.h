#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Rect.h"

namespace testing_support {

// Where the interface lies against a window's model camera drawn right after the window: every item drawn after
// the camera's split must be one the interface draws above the window (a later canvas's, or a later sibling's on
// the window's canvas), and the rest below it. Counts what lies below (the scene's HUD and earlier windows), in
// the shared dim mask just before the window, and above; and whether an opaque panel of the window covers `point`
// under the model.
struct ModelPassSides {
    int below = 0, mask = 0, above = 0;
    bool opaquePanelAtPoint = false;
};

inline bool isUnder(const engine::SceneObject* o, const engine::SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

inline bool drawnAboveWindow(const engine::ui::DrawList& ui, const engine::ui::DrawItem& item,
                             const engine::SceneObject* win) {
    const auto& canvases = ui.canvases;
    const int own = static_cast<int>(std::find(canvases.begin(), canvases.end(), engine::ui::Canvas::nearest(win)) -
                                     canvases.begin());
    if (item.canvasIndex != own) return item.canvasIndex > own;
    const engine::SceneObject* top = item.source;
    while (top && top->parent() != win->parent()) top = top->parent();
    return top && top->siblingIndex() > win->siblingIndex();
}

inline ModelPassSides sortAroundModelPass(const engine::ui::DrawList& ui, engine::SceneObject* win, glm::vec2 point) {
    ModelPassSides sides;
    const size_t at = ui.endAfter(win);
    EXPECT_GT(win->siblingIndex(), 0);
    if (win->siblingIndex() <= 0) return sides;
    const engine::SceneObject* mask = win->parent()->child(static_cast<size_t>(win->siblingIndex() - 1));
    EXPECT_EQ(mask->name(), "Mask");
    for (size_t i = 0; i < ui.items.size(); ++i) {
        const engine::ui::DrawItem& item = ui.items[i];
        SCOPED_TRACE(item.source ? item.source->path() : std::string("?"));
        const bool above = drawnAboveWindow(ui, item, win);
        EXPECT_EQ(i >= at, above);
        if (above) {
            ++sides.above;
        } else if (isUnder(item.source, mask)) {
            ++sides.mask;
        } else if (isUnder(item.source, win)) {
            const engine::ui::Rect box{item.quad.corners[0], item.quad.corners[2]};
            if (item.kind == engine::ui::DrawItem::Kind::Quad && item.quad.color.a >= 1.0f && box.contains(point))
                sides.opaquePanelAtPoint = true;
        } else {
            ++sides.below;
        }
    }
    return sides;
}

}  // namespace testing_support
