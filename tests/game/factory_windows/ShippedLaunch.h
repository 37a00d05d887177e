#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "tests/support/ShippedGame.h"

namespace progress_windows_test {

// The shipped game started on a store prepared by `save`, run until play has begun and the opening animations
// are over.
inline std::unique_ptr<game::GameApp> launchShipped(const std::function<void(engine::Prefs&)>& save) {
    auto app = testing_support::makeShippedGame(1);
    if (save) save(app->engine().prefs());
    for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i)
        app->frame(1.0 / 60.0);
    for (int i = 0; i < 40; ++i) app->frame(1.0 / 60.0);
    return app;
}

inline int plays(game::GameApp& app, const std::string& clip) {
    int n = 0;
    for (auto& p : app.engine().audio().plays()) n += p.clip == clip;
    return n;
}

}  // namespace progress_windows_test
