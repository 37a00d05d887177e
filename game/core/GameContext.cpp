#include "game/core/GameContext.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace game {

namespace {
GameContext* g_context = nullptr;
}

GameContext::GameContext() : previous_(g_context) { g_context = this; }

GameContext::~GameContext() {
    // Destroyed in reverse order of creation: later singletons may hold on to earlier ones. Each is taken out of
    // its slot before its destructor runs, so a destructor that reaches another singleton finds only singletons
    // that are still alive.
    tearingDown_ = true;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        std::unique_ptr<ISingleton> doomed = std::move(it->object);
        slots_[it->slot] = nullptr;
        doomed.reset();
    }
    g_context = previous_;
}

size_t GameContext::nextSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void GameContext::refuseDuringTeardown(const char* typeName) {
    // Building a singleton now would outlive the context or run against half-destroyed ones; stop loudly instead.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                    std::free);
    std::fprintf(stderr, "strata: the singleton %s was asked for while the game context shuts down\n",
                 status == 0 && readable ? readable.get() : typeName);
    std::abort();
}

GameContext& GameContext::current() { return *g_context; }
GameContext* GameContext::currentOrNull() { return g_context; }

}  // namespace game
