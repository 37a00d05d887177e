#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {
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
// Sorts components depth first by their objects (parents first), or, with `childrenFirst`, every object after
// all of its descendants; objects apart keep their depth-first order, and those of one object the list's order.
template <class T>
void sortByTree(std::vector<T*>& list, bool childrenFirst) {
    struct Keyed {
        T* item;
        std::vector<int> path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (T* t : list) keyed.push_back({t, t->object()->treePath()});
    auto isPrefix = [](const std::vector<int>& a, const std::vector<int>& b) {
        return a.size() < b.size() && std::equal(a.begin(), a.end(), b.begin());
    };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (childrenFirst) {
            if (isPrefix(b.path, a.path)) return true;  // b is above a
            if (isPrefix(a.path, b.path)) return false;
        }
        return a.path < b.path;
    });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].item;
}

// The graphics of one canvas in draw order (nested canvases excluded: they are groups of their own).
void collect(Canvas* canvas, std::vector<UiElement>& out);
}  // namespace tree

}  // namespace engine::ui
