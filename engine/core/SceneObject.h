#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named node of the scene tree: active flag, ordered children, components and a transform.
class SceneObject : public Tracked {
public:
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer_ == layer) return;
        layer_ = layer;
        notifyPlacement();
    }

    bool selfActive() const { return selfActive_; }
    bool treeActive() const { return treeActive_; }
    // Runs enable/disable (and first-activation creation) hooks only on an effective change.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    bool destroyed() const { return destroyed_; }
    // Some component of this object hears visibility changes (onVisibilityChange).
    bool hasVisibilityListener() const { return visibilityListeners_ > 0; }

    // Children in order (live ones only).
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Moves this object under `parent` (null: a scene root) as its last child. keepWorld recomputes the local
    // placement so the world placement stays; otherwise the local values stay.
    void setParent(SceneObject* parent, bool keepWorld = true);

    // Descendant by "a/b/c" (inactive children included, first match in sibling order); "" is this object.
    SceneObject* find(std::string_view path) const;
    bool isDescendantOf(const SceneObject* ancestor) const;
    // Sibling indices from the scene root down to this object: comparing two paths orders objects depth first
    // (a parent before its children, siblings in order).
    std::vector<int> treePath() const;
    // "Root/Child/Leaf" from the scene root.
    std::string path() const;

    // Components.
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then children depth first.
    template <class T>
    T* getBelow(bool includeInactive) const {
        if (auto* t = get<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->treeActive()) continue;
            if (auto* t = ch->getBelow<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getAllBelow(std::vector<T*>& out, bool includeInactive) const {
        for (auto* t : getAll<T>()) out.push_back(t);
        for (auto& ch : children_) {
            if (!includeInactive && !ch->treeActive()) continue;
            ch->getAllBelow<T>(out, includeInactive);
        }
    }
    template <class T, class... A>
    T* add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* addMissing() {
        if (auto* t = get<T>()) return t;
        return add<T>();
    }
    // Adds a component built elsewhere (the registry's factories); runs its creation hooks when active.
    Component* attach(std::unique_ptr<Component> c);
    size_t componentCount() const { return components_.size(); }
    Component* component(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    SceneObject(Scene* scene, std::string name);
    void refreshTreeActive(bool creationPass);
    // The transform's world matrix went out of date: tells the watching components, then the children.
    void placementChanged();
    void notifyPlacement();
    void collectHookChanges(std::vector<Component*>& out, bool creationPass);

    Scene* scene_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool selfActive_ = true;
    bool treeActive_ = true;
    bool destroyed_ = false;
    int placementWatchers_ = 0;    // components with onPlacementChanged
    int visibilityListeners_ = 0;  // components with onVisibilityChange
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace engine
