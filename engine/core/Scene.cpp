/*
 * Runs the life cycle of the scene: it makes objects, calls component hooks and frees what was
 * destroyed. An activity change reaches runHooks, which creates, enables or disables each
 * component and keeps the phase lists matched to that state; the frame passes then walk those
 * lists by serial. Destruction has two steps: the object or component is marked dead and its hooks
 * run at once, while its memory waits in a graveyard until endOfFrame. Exceptions from hooks are
 * logged at the boundary, so one failing component does not stop a pass.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
    // Teardown runs destructors only: no game hooks.
    roots_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
}

namespace {
// A hook call inside the exception boundary; the site text is only built when something escaped.
template <class F>
void guardedHook(Component* c, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError("[engine] exception in " + std::string(c->typeName()) + hook + ": " + e.what());
    } catch (...) {
        logError("[engine] exception in " + std::string(c->typeName()) + hook + ": unknown");
    }
}
}  // namespace

void Scene::guarded(std::string_view site, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError("[engine] exception in " + std::string(site) + ": " + e.what());
    } catch (...) {
        logError("[engine] exception in " + std::string(site) + ": unknown");
    }
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> obj(new SceneObject(this, std::move(name)));
    SceneObject* raw = obj.get();
    raw->parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    raw->refreshTreeActive(false);
    return raw;
}

// Takes ownership out of the list it finds through parent_, keeping the order of the other
// siblings. parent_ itself is left as it was. Null when the object is not in that list.
std::unique_ptr<SceneObject> Scene::detach(SceneObject* obj) {
    auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == obj) {
            auto owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<long>(i));
            return owned;
        }
    return nullptr;
}

// Must run before any hook: the phase lists sort by the serial and setHookEnabled reads the cached
// hook mask. Serials only grow, so appending keeps components_ in creation order.
void Scene::registerComponent(Component* c) {
    c->serial_ = nextSerial_++;
    c->hooks_ = c->hooks();
    components_.push_back(Ref<Component>(c));
}

namespace {
constexpr unsigned kStartedHooks = Component::kFirstFrameHook | Component::kFrameHook | Component::kLateFrameHook;

bool bySerial(const Component* a, unsigned long long serial) { return a->serial() < serial; }
}  // namespace

// Binary search by serial keeps creation order: with 2, 5 and 9 listed, 7 goes in before 9. A
// component already listed leaves the version alone, so a running pass does not search for its
// place again.
void Scene::PhaseList::insert(Component* c) {
    auto it = std::lower_bound(items.begin(), items.end(), c->serial(), bySerial);
    if (it != items.end() && *it == c) return;
    items.insert(it, c);
    ++version;
}

void Scene::PhaseList::erase(Component* c) {
    auto it = std::lower_bound(items.begin(), items.end(), c->serial(), bySerial);
    if (it == items.end() || *it != c) return;
    items.erase(it);
    ++version;
}

void Scene::setHookEnabled(Component* c, bool on) {
    c->hookEnabled_ = on;
    if (!on) {
        unlist(c);
        return;
    }
    // A component that has started does not return here when enabled again, so onFirstFrame runs
    // once in its life.
    if (!c->started_ && (c->hooks_ & kStartedHooks)) toStart_.insert(c);
    if (c->hooks_ & Component::kFrameHook) frameList_.insert(c);
    if (c->hooks_ & Component::kLateFrameHook) lateList_.insert(c);
}

void Scene::unlist(Component* c) {
    if (!c->started_ && (c->hooks_ & kStartedHooks)) toStart_.erase(c);
    if (c->hooks_ & Component::kFrameHook) frameList_.erase(c);
    if (c->hooks_ & Component::kLateFrameHook) lateList_.erase(c);
}

void Scene::runHooks(const std::vector<Component*>& changes, bool) {
    // Collected first, re-checked before every call: hooks may change the tree.
    std::vector<Ref<Component>> refs(changes.begin(), changes.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (!c || c->destroyed_) continue;
        SceneObject* obj = c->object_;
        if (obj->destroyed_) continue;
        // onCreate runs on the first activation in the tree, even for a disabled component;
        // onEnable then waits until it is enabled too.
        if (obj->treeActive_ && !c->created_) {
            // Set before the call, so a hook that leads back into runHooks for this component does
            // not create it twice.
            c->created_ = true;
            guardedHook(c, ".onCreate", [c] { c->onCreate(); });
            if (!r.get() || c->destroyed_ || obj->destroyed_) continue;
        }
        // Read after onCreate, which may have changed the flags. If a nested call already brought
        // the hook state in line, the comparison below finds nothing to do.
        bool want = obj->treeActive_ && c->enabled_ && c->created_;
        if (want != c->hookEnabled_) {
            setHookEnabled(c, want);
            if (want)
                guardedHook(c, ".onEnable", [c] { c->onEnable(); });
            else
                guardedHook(c, ".onDisable", [c] { c->onDisable(); });
        }
    }
}

// Marks the whole subtree before any hook runs and sorts out who is owed one: onDisable for the
// enabled, onDestroy for those whose onCreate ran. Components destroyed earlier are skipped, as
// their own destroy call deals with them.
void Scene::destroyTree(SceneObject* obj, std::vector<Component*>& disabled, std::vector<Component*>& all) {
    obj->destroyed_ = true;
    for (auto& c : obj->components_) {
        if (c->destroyed_) continue;
        if (c->hookEnabled_) disabled.push_back(c.get());
        if (c->created_) all.push_back(c.get());
        unlist(c.get());
        c->destroyed_ = true;
    }
    for (auto& ch : obj->children_) destroyTree(ch.get(), disabled, all);
}

namespace {
void markTreeDead(SceneObject* obj, std::vector<std::shared_ptr<AliveFlag>>& tokens) {
    tokens.push_back(obj->aliveToken());
    for (size_t i = 0; i < obj->componentCount(); ++i) tokens.push_back(obj->component(i)->aliveToken());
    for (size_t i = 0; i < obj->childCount(); ++i) markTreeDead(obj->child(i), tokens);
}
}  // namespace

// Hooks run after the tree is detached and its tokens are dead, so weak references to it already
// read null inside them. All onDisable calls come before the first onDestroy.
void Scene::destroy(SceneObject* obj) {
    if (!obj || obj->destroyed_) return;
    ++structure_;
    std::vector<Component*> disabled, all;
    destroyTree(obj, disabled, all);
    std::vector<std::shared_ptr<AliveFlag>> tokens;
    markTreeDead(obj, tokens);
    auto owned = detach(obj);
    for (auto& t : tokens) t->alive = false;
    // Memory stays until the end of the frame, so raw pointers up the call stack remain valid.
    for (auto* c : disabled) guardedHook(c, ".onDisable", [c] { c->onDisable(); });
    for (auto* c : all) guardedHook(c, ".onDestroy", [c] { c->onDestroy(); });
    if (owned) graveyard_.push_back(std::move(owned));
    dirty_ = true;
}

void Scene::destroy(Component* c) {
    if (!c || c->destroyed_) return;
    ++structure_;
    SceneObject* obj = c->object_;
    bool wasEnabled = c->hookEnabled_;
    bool wasCreated = c->created_;
    unlist(c);
    // The object lives on, so its counts must drop with the component; destroying a whole object
    // leaves them, as they go with it.
    if (c->hooks_ & Component::kPlacementHook) --obj->placementWatchers_;
    if (c->hooks_ & Component::kVisibilityHook) --obj->visibilityListeners_;
    c->destroyed_ = true;
    c->aliveToken()->alive = false;
    if (wasEnabled) guardedHook(c, ".onDisable", [c] { c->onDisable(); });
    if (wasCreated) guardedHook(c, ".onDestroy", [c] { c->onDestroy(); });
    auto& list = obj->components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            componentGraveyard_.push_back(std::move(list[i]));
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    dirty_ = true;
}

// For "Hud/Bar/Fill" the root Hud is looked up here and "Bar/Fill" is left to SceneObject::find.
// The first live root of that name decides; a later one is not tried.
SceneObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (!r->destroyed_ && r->name() == first)
            return slash == std::string_view::npos ? r.get() : r->find(path.substr(slash + 1));
    return nullptr;
}

namespace {
SceneObject* findTaggedBelow(SceneObject* o, std::string_view tag) {
    if (o->tag() == tag) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (auto* f = findTaggedBelow(o->child(i), tag)) return f;
    return nullptr;
}
}  // namespace

SceneObject* Scene::findTagged(std::string_view tag) const {
    for (auto& r : roots_)
        if (r->treeActive())
            if (auto* f = findTaggedBelow(r.get(), tag)) return f;
    return nullptr;
}

template <class F>
void Scene::forEachLive(F&& f) {
    size_t count = components_.size();  // components added during the pass wait for the next one
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c && c->activeAndEnabled() && c->created_) f(c);
    }
}

// Visits by serial and not by position. With 3, 5 and 8 listed, a hook on 5 that removes 3 and 5
// changes the version; the search for the first serial above 5 then lands on 8, so nothing is
// skipped or visited twice.
template <class F>
void Scene::runPass(PhaseList& list, F&& f) {
    const unsigned long long madeBefore = nextSerial_;  // components made during the pass wait for the next one
    unsigned long long version = list.version;
    unsigned long long last = 0;
    size_t i = 0;
    for (;;) {
        if (list.version != version) {  // a hook changed the list: go on after the last one visited
            version = list.version;
            i = static_cast<size_t>(
                std::upper_bound(list.items.begin(), list.items.end(), last,
                                 [](unsigned long long s, const Component* c) { return s < c->serial(); }) -
                list.items.begin());
        }
        if (i >= list.items.size()) break;
        Component* c = list.items[i++];
        if (c->serial_ >= madeBefore) break;
        last = c->serial_;
        if (!c->destroyed_ && c->enabled_ && c->object_->treeActive_ && c->created_) f(c);
    }
}

void Scene::runFirstFrame() {
    if (toStart_.items.empty()) return;
    runPass(toStart_, [this](Component* c) {
        if (c->started_) return;
        // Leaves the list before the hook, so it cannot be started again. Components with just a
        // frame or late frame hook pass through here as well, since those passes skip whatever has
        // not started.
        toStart_.erase(c);
        c->started_ = true;
        if (c->hooks_ & Component::kFirstFrameHook) guardedHook(c, ".onFirstFrame", [c] { c->onFirstFrame(); });
    });
}

void Scene::runFrame(float dt) {
    runPass(frameList_, [dt](Component* c) {
        // Enabled after this frame's runFirstFrame: it waits, so onFirstFrame comes before the
        // first onFrame.
        if (!c->started_) return;
        guardedHook(c, ".onFrame", [c, dt] { c->onFrame(dt); });
    });
}

void Scene::runLateFrame(float dt) {
    runPass(lateList_, [dt](Component* c) {
        if (!c->started_) return;
        guardedHook(c, ".onLateFrame", [c, dt] { c->onLateFrame(dt); });
    });
}

// The broadcasts walk the live components and not a phase list, so a component hears them whether
// or not it has started.
void Scene::broadcastFocus(bool focused) {
    forEachLive([focused](Component* c) { guarded("onFocus", [c, focused] { c->onFocus(focused); }); });
}

void Scene::broadcastPause(bool paused) {
    forEachLive([paused](Component* c) { guarded("onPause", [c, paused] { c->onPause(paused); }); });
}

void Scene::broadcastQuit() {
    forEachLive([](Component* c) { guarded("onQuit", [c] { c->onQuit(); }); });
}

// Call this with no hook on the stack, as raw pointers to destroyed objects end here.
void Scene::endOfFrame() {
    graveyard_.clear();
    componentGraveyard_.clear();
    if (dirty_) {
        components_.erase(
            std::remove_if(components_.begin(), components_.end(), [](const Ref<Component>& r) { return !r.get(); }),
            components_.end());
        dirty_ = false;
    }
}

}  // namespace engine
