#pragma once

#include <string>
#include <typeindex>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "game/core/GameContext.h"

namespace game {

// Lazy singleton of the game's plain managers, held by the current game context. The constructor only sets
// constant keys and empty collections, so reaching a manager before its Init leaves a valid empty object.
template <class T>
class Singleton : public ISingleton {
public:
    static T& Instance() { return GameContext::current().singleton<T>(); }
};

// Singleton base of components that live on a scene object. Instance finds a live one, or creates an object
// named after the type with one on it. A second one destroys itself and its object on creation.
template <class T>
class SingletonMonoBehavior : public engine::Component {
public:
    static T* Instance() {
        auto& ctx = GameContext::current();
        if (auto* c = ctx.sceneSingleton(std::type_index(typeid(T)))) return static_cast<T*>(c);
        auto& scene = engine::Engine::current().scene();
        T* found = scene.firstLive<T>();
        if (!found) {
            auto* obj = scene.createObject(std::string(T::kTypeName));
            found = obj->add<T>();
            if (auto* c = ctx.sceneSingleton(std::type_index(typeid(T)))) return static_cast<T*>(c);
        }
        ctx.setSceneSingleton(std::type_index(typeid(T)), found);
        return found;
    }

    void onCreate() override {
        if (Instance() != this) {
            engine::logWarning("has instance destory " + std::string(T::kTypeName));
            engine::Engine::current().scene().destroy(object());
            return;
        }
        Awake();
    }

protected:
    // The component's own creation step (after the duplicate check).
    virtual void Awake() {}
};

}  // namespace game
