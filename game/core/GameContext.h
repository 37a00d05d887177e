#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Root of the plain singletons.
class ISingleton {
public:
    virtual ~ISingleton() = default;
};

// Holds the game's singletons for one run. Created at start and destroyed at quit (and by a restart), so a test
// builds a fresh game per case and nothing survives but the data dir. Teardown runs in reverse order of creation;
// a destructor may reach a singleton created before its own, never one created after it (that one is gone) nor a
// new one: asking for a singleton that no longer exists during teardown stops the program with its name.
class GameContext {
public:
    GameContext();
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    static GameContext& current();
    static GameContext* currentOrNull();

    template <class T>
    T& singleton() {
        auto key = std::type_index(typeid(T));
        auto it = singletons_.find(key);
        if (it != singletons_.end()) return static_cast<T&>(*it->second);
        if (tearingDown_) refuseDuringTeardown(typeid(T).name());
        // The constructor may reach other singletons; insert after it returns.
        auto obj = std::make_unique<T>();
        T& ref = *obj;
        order_.push_back(obj.get());
        singletons_.emplace(key, std::move(obj));
        return ref;
    }

    // Scene-object singletons, by type (null once destroyed).
    engine::Component* sceneSingleton(std::type_index type) const {
        auto it = sceneSingletons_.find(type);
        return it == sceneSingletons_.end() ? nullptr : it->second.get();
    }
    void setSceneSingleton(std::type_index type, engine::Component* c) { sceneSingletons_[type] = c; }

private:
    [[noreturn]] static void refuseDuringTeardown(const char* typeName);

    std::unordered_map<std::type_index, std::unique_ptr<ISingleton>> singletons_;
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> sceneSingletons_;
    std::vector<ISingleton*> order_;
    GameContext* previous_ = nullptr;
    bool tearingDown_ = false;  // a singleton asked for from now on is never built again
};

}  // namespace game
