#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

size_t DrawList::endAfter(const SceneObject* obj) const {
    const Canvas* canvas = obj ? Canvas::nearest(obj) : nullptr;
    auto found = std::find(canvases.begin(), canvases.end(), canvas);
    if (!canvas || found == canvases.end()) return items.size();
    const int index = static_cast<int>(found - canvases.begin());
    // The canvas's items, in its tree's depth-first order.
    auto begin = std::lower_bound(items.begin(), items.end(), index,
                                  [](const DrawItem& item, int i) { return item.canvasIndex < i; });
    auto end =
        std::upper_bound(begin, items.end(), index, [](int i, const DrawItem& item) { return i < item.canvasIndex; });
    // Depth first, the items of objects before `obj` (its ancestors included) and those of its subtree come first;
    // the rest follow. Tree paths compare in that order, so the place is found by halving.
    const std::vector<int> path = obj->treePath();
    auto at = std::partition_point(begin, end, [&path](const DrawItem& item) {
        if (!item.source) return true;
        const std::vector<int> p = item.source->treePath();
        const bool inside = p.size() >= path.size() && std::equal(path.begin(), path.end(), p.begin());
        return inside || p < path;
    });
    return static_cast<size_t>(at - items.begin());
}

}  // namespace engine::ui
