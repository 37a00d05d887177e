#pragma once

#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class SceneObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

// One graphic of a canvas as the router and the draw list see it.
struct UiElement {
    Graphic* graphic = nullptr;
    RectPlacement placement;
    Rect screen;
    Rect clip;
    bool clipped = false;
    float alpha = 1.0f;          // product of the canvas groups above
    bool blocksRaycasts = true;  // false below a group that lets hits through
};

namespace tree {
// Active, enabled canvases in draw order: sortingOrder ascending, then hierarchy order.
std::vector<Canvas*> canvases(const Scene& scene);
// The graphics of one canvas in draw order (nested canvases excluded: they are groups of their own).
void collect(Canvas* canvas, std::vector<UiElement>& out);
}  // namespace tree

}  // namespace engine::ui
