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
        // A slot per type, numbered once per program: the lookup costs two loads, not a hash of the type's name.
        static const size_t slot = nextSlot();
        if (slot < slots_.size() && slots_[slot]) return static_cast<T&>(*slots_[slot]);
        if (tearingDown_) refuseDuringTeardown(typeid(T).name());
        // The constructor may reach other singletons; insert after it returns.
        auto obj = std::make_unique<T>();
        T& ref = *obj;
        if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
        slots_[slot] = obj.get();
        order_.push_back({std::move(obj), slot});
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

    static size_t nextSlot();

    struct Owned {
        std::unique_ptr<ISingleton> object;
        size_t slot = 0;
    };
    std::vector<ISingleton*> slots_;  // by the type's slot; null: not made (or gone in teardown)
    std::unordered_map<std::type_index, engine::Ref<engine::Component>> sceneSingletons_;
    std::vector<Owned> order_;  // creation order
    GameContext* previous_ = nullptr;
    bool tearingDown_ = false;  // a singleton asked for from now on is never built again
};

}  // namespace game
