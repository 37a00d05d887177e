/*
 * Turns the pointer state of each frame into events on scene objects, and runs the layout pass.
 * dispatch finds the graphic under the pointer, updates the hover target, then starts a press or
 * continues the current one as a drag or a release. Targets are looked up by findHandler and
 * reached through send, which checks them again because handlers may change the scene. The targets
 * chosen at the press stay in members until the release clears them. clickObject joins the same
 * path by queueing input instead of calling handlers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

namespace {

bool liveInTree(const SceneObject* o) { return o && !o->destroyed() && o->treeActive(); }

// Handlers are components that also derive from PointerHandler, hence the cast across bases. Null,
// disabled and uninterested components all give null, so callers need no checks of their own.
PointerHandler* handlerOf(Component* c, PointerEventType type) {
    if (!c || !c->activeAndEnabled()) return nullptr;
    auto* h = dynamic_cast<PointerHandler*>(c);
    return h && h->handlesPointer(type) ? h : nullptr;
}

// The enabled ones of this scene on active objects, at or below `root` when given.
template <class T>
std::vector<T*> liveBelow(const Scene& scene, const SceneObject* root) {
    std::vector<T*> out;
    for (T* t : T::all()) {
        const SceneObject* o = t->object();
        // T::all() is not limited to one scene, so instances of other scenes are dropped here.
        if (!o || o->scene() != &scene || !liveInTree(o) || !t->activeAndEnabled()) continue;
        if (root && o != root && !o->isDescendantOf(root)) continue;
        out.push_back(t);
    }
    return out;
}

// Grids place their cells parents first; scroll views clamp after everything below them has its final size.
void layoutTree(const Scene& scene, const SceneObject* root) {
    if (root && !liveInTree(root)) return;
    auto grids = liveBelow<GridLayoutGroup>(scene, root);
    tree::sortByTree(grids, false);
    for (GridLayoutGroup* g : grids) g->apply();
    auto scrolls = liveBelow<ScrollRect>(scene, root);
    tree::sortByTree(scrolls, true);
    for (ScrollRect* s : scrolls) s->clamp();
}

}  // namespace

// Starting with the fixed metrics, and falling back to them in setFontMetrics, keeps metrics_
// non-null; buildDrawList dereferences it unchecked.
EventSystem::EventSystem(Scene& scene, input::Input& input)
    : scene_(scene), input_(input), metrics_(FixedFontMetrics::shared()) {}

EventSystem::~EventSystem() = default;

void EventSystem::setFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
    metrics_ = metrics ? std::move(metrics) : FixedFontMetrics::shared();
}

std::vector<RaycastHit> EventSystem::raycastAll(glm::vec2 p) const {
    std::vector<RaycastHit> hits;
    auto canvases = tree::canvases(scene_);
    std::vector<UiElement> elements;
    // Canvases and elements come in draw order, back to front, so walking both in reverse puts the
    // topmost hit first, which is the one raycast takes.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        elements.clear();
        tree::collect(*it, elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            if (!e->graphic->raycastTarget || !e->blocksRaycasts) continue;
            if (!e->screen.contains(p) || (e->clipped && !e->clip.contains(p))) continue;
            hits.push_back({e->graphic, e->graphic->object(), *it});
        }
    }
    return hits;
}

RaycastHit EventSystem::raycast(glm::vec2 p) const {
    auto hits = raycastAll(p);
    return hits.empty() ? RaycastHit{} : hits.front();
}

// Lets an event bubble: a hit on an icon inside a button finds the button when the icon does not
// handle that kind. The result is the object, and send then reaches every matching component on
// it.
SceneObject* EventSystem::findHandler(SceneObject* from, PointerEventType type) {
    for (auto* o = from; o; o = o->parent()) {
        if (!liveInTree(o)) return nullptr;
        for (size_t i = 0; i < o->componentCount(); ++i)
            if (handlerOf(o->component(i), type)) return o;
    }
    return nullptr;
}

void EventSystem::send(PointerEventType type, const Ref<SceneObject>& target, const PointerEventData& data) {
    SceneObject* obj = target.get();
    if (!liveInTree(obj)) return;
    // The handlers are gathered as weak references before any runs, since a handler may add or
    // remove components during the pass.
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < obj->componentCount(); ++i)
        if (handlerOf(obj->component(i), type)) handlers.emplace_back(obj->component(i));
    for (auto& ref : handlers) {
        // An earlier handler may have closed the window, destroyed or disabled this one.
        Component* c = ref.get();
        PointerHandler* h = handlerOf(c, type);
        if (!h) continue;
        Scene::guarded("ui pointer handler", [h, type, &data] { h->onPointer(type, data); });
    }
}

PointerEventData EventSystem::eventData(glm::vec2 pos) const {
    PointerEventData d;
    d.position = pos;
    d.delta = delta_;
    d.pressPosition = pressPos_;
    return d;
}

void EventSystem::hover(const RaycastHit& hit, glm::vec2 pos) {
    SceneObject* next = findHandler(hit.object, PointerEventType::PointerEnter);
    // An object that handles only the exit still has to become the hover target, or it would not
    // hear of the pointer leaving.
    if (!next) next = findHandler(hit.object, PointerEventType::PointerExit);
    if (next == hoverTarget_.get()) return;
    Ref<SceneObject> old = hoverTarget_;
    // The new target is stored before the exit is sent. If the exit handler destroys or
    // deactivates it, send drops the enter.
    hoverTarget_ = next;
    send(PointerEventType::PointerExit, old, eventData(pos));
    send(PointerEventType::PointerEnter, hoverTarget_, eventData(pos));
}

void EventSystem::press(const RaycastHit& hit, glm::vec2 pos) {
    pressed_ = true;
    dragging_ = false;
    clickCancelled_ = false;
    pressPos_ = pos;
    delta_ = glm::vec2(0.0f);
    pressScale_ = hit.canvas ? hit.canvas->scaleFactor() : 1.0f;
    // The outermost canvas gives the scale, so its factor replaces that of a nested canvas.
    if (auto* root = hit.object ? Canvas::root(hit.object) : nullptr) pressScale_ = root->scaleFactor();
    pressHit_ = hit.object;
    downTarget_ = findHandler(hit.object, PointerEventType::PointerDown);
    clickTarget_ = findHandler(hit.object, PointerEventType::PointerClick);
    // BeginDrag alone selects the drag target; Drag and EndDrag later go to the same object
    // without another search.
    dragTarget_ = findHandler(hit.object, PointerEventType::BeginDrag);
    send(PointerEventType::PointerDown, downTarget_, eventData(pos));
}

void EventSystem::release(const RaycastHit& hit, glm::vec2 pos, bool cancelled) {
    pressed_ = false;
    auto data = eventData(pos);
    // The up event goes out even for a cancelled pointer, and a running drag still gets its end;
    // cancelling suppresses just the click.
    send(PointerEventType::PointerUp, downTarget_, data);
    if (dragging_) {
        dragging_ = false;
        send(PointerEventType::EndDrag, dragTarget_, data);
    } else if (!cancelled && !clickCancelled_) {
        SceneObject* target = clickTarget_.get();
        // Handlers are compared, not hit graphics: pressing a button's icon and releasing over its
        // label still clicks the button.
        if (target && liveInTree(target) && findHandler(hit.object, PointerEventType::PointerClick) == target)
            send(PointerEventType::PointerClick, clickTarget_, data);
    }
    pressHit_ = nullptr;
    downTarget_ = clickTarget_ = dragTarget_ = nullptr;
}

void EventSystem::dispatch() {
    if (!input_.hasPosition()) {
        overUi_ = false;
        return;
    }
    glm::vec2 pos = input_.position();
    delta_ = input_.delta();
    RaycastHit hit = raycast(pos);
    overUi_ = static_cast<bool>(hit);
    hover(hit, pos);
    if (input_.pointerDown()) {
        press(hit, pos);
        return;
    }
    if (!pressed_) return;
    if (delta_ != glm::vec2(0.0f)) {
        // Measured from the press point, so slow movement adds up over frames. A threshold of 10
        // at a scale of 2 needs 20 pixels. The click is cancelled even when nothing takes the
        // drag.
        if (!dragging_ && glm::length(pos - pressPos_) >= dragThreshold * pressScale_) {
            dragging_ = true;
            clickCancelled_ = true;
            send(PointerEventType::BeginDrag, dragTarget_, eventData(pos));
        }
        if (dragging_) send(PointerEventType::Drag, dragTarget_, eventData(pos));
    }
    if (input_.pointerUp()) release(hit, pos, input_.pointerCancelled());
}

void EventSystem::layout() { layoutTree(scene_, nullptr); }

void EventSystem::forceLayout(SceneObject* root) {
    if (root && root->scene()) layoutTree(*root->scene(), root);
}

ClickReport EventSystem::clickObject(SceneObject* obj) {
    ClickReport r;
    if (!obj) return r;
    r.position = placement::of(obj).screenRect().center();
    if (Engine* e = Engine::currentOrNull()) {
        const glm::vec2 screen(static_cast<float>(e->device().screenWidth),
                               static_cast<float>(e->device().screenHeight));
        // The far edges are outside: on a screen 750 wide, x = 750 is already off screen. Without
        // an engine this test is skipped.
        if (r.position.x < 0 || r.position.y < 0 || r.position.x >= screen.x || r.position.y >= screen.y) {
            r.offScreen = true;
            return r;
        }
    }
    RaycastHit hit = liveInTree(obj) ? raycast(r.position) : RaycastHit{};
    r.hit = hit.object;
    r.hitPath = hit.object ? hit.object->path() : std::string();
    // Something covering the object, or its own parent, does not count as a hit on it.
    r.ok = hit.object && (hit.object == obj || hit.object->isDescendantOf(obj));
    if (r.ok) {
        input_.pushPress(r.position);
        input_.pushRelease(r.position);
    }
    return r;
}

}  // namespace engine::ui
