/*
 * Flattens the UI tree into draw order: canvases ranks the canvases of a scene, and collect lists
 * the graphics of one of them with placement, clip, alpha and hit blocking already resolved.
 * collect first folds in the groups and masks above the canvas, then hands that state to walk,
 * which passes a changed copy down to each child. Because the copies are separate, a group or mask
 * affects its own object and what lies below it, but no sibling.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine::ui::tree {

namespace {

struct State {
    RectPlacement placement;
    Rect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool blocks = true;
};

void walk(SceneObject* obj, const Canvas* canvas, const State& parent, bool isRoot, std::vector<UiElement>& out) {
    if (!obj->treeActive() || obj->destroyed()) return;
    // An enabled nested canvas ends this branch; a disabled one does not, so its graphics go to
    // the canvas above.
    if (!isRoot)
        if (auto* c = obj->get<Canvas>(); c && c->enabled()) return;
    State s = parent;
    // The root's placement was already set by collect.
    if (!isRoot) s.placement = placement::child(parent.placement, obj);
    for (auto* g : obj->getAll<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its
        // parents.
        s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
        s.blocks = g->ignoreParentGroups ? g->blocksRaycasts : s.blocks && g->blocksRaycasts;
    }
    if (auto* m = obj->get<RectMask>(); m && m->enabled()) {
        Rect r = s.placement.screenRect();
        // Until `clipped` is set, `clip` holds no mask's rect, so the first mask replaces it and
        // later ones narrow it.
        s.clip = s.clipped ? s.clip.intersect(r) : r;
        s.clipped = true;
    }
    Rect screen = s.placement.screenRect();
    for (auto* g : obj->getAll<Graphic>()) {
        if (!g->enabled()) continue;
        out.push_back({g, s.placement, screen, s.clip, s.clipped, s.alpha, s.blocks});
    }
    // Children come after the object's own graphics, so they draw on top of them.
    for (size_t i = 0; i < obj->childCount(); ++i) walk(obj->child(i), canvas, s, false, out);
}

}  // namespace

std::vector<Canvas*> canvases(const Scene& scene) {
    // An object's first live canvas, when enabled, on an active object of this scene.
    std::vector<Canvas*> found;
    for (Canvas* c : Canvas::all()) {
        const SceneObject* o = c->object();
        if (!o || o->scene() != &scene || o->destroyed() || !o->treeActive() || !c->enabled()) continue;
        if (o->get<Canvas>() == c) found.push_back(c);
    }
    // The stable sort below keeps this tree order for canvases that tie.
    sortByTree(found, false);
    // World panels first (farther ones first, so nearer ones draw and take hits on top), then screen canvases.
    struct Entry {
        Canvas* canvas;
        bool world;
        float depth;
    };
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (auto* c : found) {
        if (!c->worldSpace()) {
            entries.push_back({c, false, 0.0f});
            continue;
        }
        if (Canvas::root(c->object()) != c) continue;  // only a top-level canvas can be a world panel
        glm::vec2 o;
        float k = 0.0f, depth = 0.0f;
        // A panel whose projection fails is left out of the list.
        if (c->worldProjection(o, k, &depth)) entries.push_back({c, true, depth});
    }
    // Panels at depths 9 and 4 come out as 9, 4, followed by screen canvases by sortingOrder,
    // which panels ignore.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.world != b.world) return a.world;
        if (a.world) return a.depth > b.depth;
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

// Appends to `out` without clearing it.
void collect(Canvas* canvas, std::vector<UiElement>& out) {
    State s;
    s.placement = placement::of(canvas->object());
    // Groups and masks above a nested canvas still apply to it.
    for (auto* o = canvas->object()->parent(); o; o = o->parent()) {
        for (auto* g : o->getAll<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.blocks = s.blocks && g->blocksRaycasts;
        }
        if (auto* m = o->get<RectMask>(); m && m->enabled()) {
            Rect r = placement::of(o).screenRect();
            s.clip = s.clipped ? s.clip.intersect(r) : r;
            s.clipped = true;
        }
    }
    walk(canvas->object(), canvas, s, true, out);
}

}  // namespace engine::ui::tree
