#include "game/core/GameContext.h"

namespace game {

namespace {
GameContext* g_context = nullptr;
}

GameContext::GameContext() : previous_(g_context) { g_context = this; }

GameContext::~GameContext() {
    // Destroyed in reverse order of creation: later singletons may hold on to earlier ones.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        for (auto s = singletons_.begin(); s != singletons_.end(); ++s)
            if (s->second.get() == *it) {
                singletons_.erase(s);
                break;
            }
    }
    g_context = previous_;
}

GameContext& GameContext::current() { return *g_context; }
GameContext* GameContext::currentOrNull() { return g_context; }

}  // namespace game
