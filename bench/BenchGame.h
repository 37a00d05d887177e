// Games the benchmarks measure: the shipped assets, a fixed clock and seed, run until play has started.
#pragma once

#include <memory>

#include "engine/log/Log.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"

namespace bench {

// A frame at 60 frames a second.
constexpr double kStep = 1.0 / 60.0;

// The options of a new game on the shipped assets, its preferences in memory; also silences the console log.
inline game::GameApp::Options gameOptions(
    game::GameApp::Options::Display display = game::GameApp::Options::Display::None) {
    engine::Log::instance().setConsoleEnabled(false);
    game::GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 1;
    o.display = display;
    return o;
}

// A new game, stepped until the main screen is up (the table load spans frames).
inline std::unique_ptr<game::GameApp> startGame(
    game::GameApp::Options::Display display = game::GameApp::Options::Display::None) {
    auto app = std::make_unique<game::GameApp>(gameOptions(display));
    for (int i = 0; i < 200 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) app->frame(kStep);
    return app;
}

}  // namespace bench
