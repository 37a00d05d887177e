#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// The one scene: owns the root objects, runs the component hooks in creation order and frees destroyed objects
// at the end of the frame (they are dead at once, so weak references read null immediately).
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    void destroy(SceneObject* obj);
    void destroy(Component* c);

    size_t rootCount() const { return roots_.size(); }
    SceneObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    // A root by name, then the rest of the path below it.
    SceneObject* find(std::string_view path) const;
    SceneObject* findTagged(std::string_view tag) const;

    // The first live component of type T on an active object, in creation order.
    template <class T>
    T* firstLive() const {
        for (auto& r : components_)
            if (auto* c = r.get())
                if (c->object()->treeActive())
                    if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // Frame phases (the engine calls them in order).
    void runFirstFrame();
    void runFrame(float dt);
    void runLateFrame(float dt);
    void broadcastFocus(bool focused);
    void broadcastPause(bool paused);
    void broadcastQuit();
    void endOfFrame();  // frees destroyed objects and components

    // Changes whenever an object is reparented or destroyed or a component is added or destroyed: what was found by
    // walking the tree (e.g. a collider's body) stays true while it stays the same.
    unsigned long long structureVersion() const { return structure_; }

    // Calls `fn` inside the exception boundary: an escaped exception is logged and the frame goes on.
    static void guarded(std::string_view site, const std::function<void()>& fn);

private:
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component* c);
    void runHooks(const std::vector<Component*>& changes, bool creationPass);
    // Keeps the phase lists in step with a component's hook state (enabled in the tree, started, destroyed).
    void setHookEnabled(Component* c, bool on);
    void unlist(Component* c);
    void destroyTree(SceneObject* obj, std::vector<Component*>& disabled, std::vector<Component*>& all);
    std::unique_ptr<SceneObject> detach(SceneObject* obj);
    template <class F>
    void forEachLive(F&& f);

    // The components that take part in one phase: enabled on an active object, with the phase's hook, in creation
    // order. A pass walks it by serial, so components listed or unlisted by a hook mid-pass are met (or not) as a
    // walk of every component would meet them.
    struct PhaseList {
        std::vector<Component*> items;   // sorted by serial
        unsigned long long version = 0;  // changes with every insert and erase
        void insert(Component* c);
        void erase(Component* c);
    };
    template <class F>
    void runPass(PhaseList& list, F&& f);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<Component>> components_;  // creation order; compacted at end of frame
    PhaseList toStart_;                       // not started yet, with any of the frame hooks
    PhaseList frameList_;
    PhaseList lateList_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    unsigned long long nextSerial_ = 1;
    unsigned long long structure_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
