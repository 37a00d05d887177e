/*
 * Keeps the object tree and turns changes in it into hook calls. Activity flows down: each object
 * caches its own flag combined with its parent's, and setActive and setParent refresh the subtree,
 * gather the components whose hook state is now out of date and give them to Scene::runHooks.
 * Components come in through attach, which registers them with the scene before any hook runs.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() = default;

Transform& Component::transform() const { return object_->transform(); }

bool Component::activeAndEnabled() const { return !destroyed_ && enabled_ && object_ && object_->treeActive(); }

// Before attach there is no object, so the flag is just stored and takes effect once the component
// is attached.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || destroyed_) return;
    object_->scene()->runHooks({this}, false);
}

void SceneObject::collectHookChanges(std::vector<Component*>& out, bool creationPass) {
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        bool want = treeActive_ && c->enabled_;
        // Also taken when disabled but not yet created, because the first activation owes it
        // onCreate.
        if ((treeActive_ && !c->created_) || want != c->hookEnabled_ || creationPass) out.push_back(c.get());
    }
    for (auto& ch : children_) ch->collectHookChanges(out, creationPass);
}

void SceneObject::refreshTreeActive(bool creationPass) {
    (void)creationPass;
    bool parentActive = parent_ ? parent_->treeActive_ : true;
    treeActive_ = parentActive && selfActive_;
    for (auto& ch : children_) ch->refreshTreeActive(creationPass);
}

void SceneObject::placementChanged() {
    notifyPlacement();
    for (auto& ch : children_) ch->transform_.invalidate();
}

void SceneObject::notifyPlacement() {
    if (placementWatchers_ == 0) return;
    // Watchers only note the change (no placement is read, nothing is created or destroyed here).
    for (auto& c : components_)
        if (!c->destroyed_ && (c->hooks_ & Component::kPlacementHook)) c->onPlacementChanged();
}

// Flags of the whole subtree are settled before the first hook, so hooks see the final state.
// Below an inactive parent just the object's own flag changes and no hooks are due.
void SceneObject::setActive(bool active) {
    if (selfActive_ == active || destroyed_) return;
    selfActive_ = active;
    refreshTreeActive(false);
    std::vector<Component*> changes;
    collectHookChanges(changes, false);
    scene_->runHooks(changes, false);
}

int SceneObject::siblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    if (cur < 0) return;
    // The index counts after removal: in A, B, C, D, moving A to 2 gives B, C, A, D. Values out of
    // range go to the nearest end.
    if (index < 0) index = 0;
    if (index >= static_cast<int>(list.size())) index = static_cast<int>(list.size()) - 1;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (destroyed_) return;
    if (parent == this || (parent && parent->isDescendantOf(this))) {
        logError("[engine] setParent: " + name_ + " cannot go below itself");
        return;
    }
    if (parent && parent->scene_ != scene_) return;
    // Read while the old parent still applies; setFromWorldMatrix needs it after the move.
    glm::mat4 world = transform_.worldMatrix();
    ++scene_->structure_;
    // detach finds the list through parent_, so it must come before the new parent is set.
    auto self = scene_->detach(this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    if (keepWorld) transform_.setFromWorldMatrix(world);
    transform_.invalidate();
    bool was = treeActive_;
    refreshTreeActive(false);
    // The flags below depend on this one, so if it did not flip, none of them did.
    if (was != treeActive_) {
        std::vector<Component*> changes;
        collectHookChanges(changes, false);
        scene_->runHooks(changes, false);
    }
}

// Each segment takes the first live match and does not turn back: with two children a, of which
// just the second holds b, "a/b" gives null.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (!ch->destroyed_ && ch->name_ == seg) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::vector<int> SceneObject::treePath() const {
    std::vector<int> out;
    for (const SceneObject* o = this; o; o = o->parent_) out.push_back(o->siblingIndex());
    std::reverse(out.begin(), out.end());
    return out;
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (auto* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    ++scene_->structure_;
    // Fills hooks_, which the two counts and runHooks below read.
    scene_->registerComponent(raw);
    if (raw->hooks_ & Component::kPlacementHook) ++placementWatchers_;
    // The object's renderers start being tested for it (a renderer no one listens to is not tested each frame).
    if ((raw->hooks_ & Component::kVisibilityHook) && ++visibilityListeners_ == 1) notifyPlacement();
    // On an inactive object the hooks wait for the activation. raw stays usable until endOfFrame
    // even if a hook destroys the component.
    if (treeActive_ && !destroyed_) scene_->runHooks({raw}, false);
    return raw;
}

}  // namespace engine
