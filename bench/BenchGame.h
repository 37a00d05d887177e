// Games the benchmarks measure: the shipped assets, a fixed clock and seed, run until play has started.
#pragma once

#include <memory>

#include "app/ProfileFile.h"
#include "engine/log/Log.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"

namespace bench {

// A frame at 60 frames a second.
constexpr double kStep = 1.0 / 60.0;

using Profile = ProfileFile::Values;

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

// A game started on the given saved keys (written to its in-memory store before the first frame, so every
// manager reads them as a returning player's), stepped until the main screen is up (the table load spans frames).
inline std::unique_ptr<game::GameApp> startGame(
    game::GameApp::Options::Display display = game::GameApp::Options::Display::None, const Profile& profile = {}) {
    auto app = std::make_unique<game::GameApp>(gameOptions(display));
    for (const auto& [key, value] : profile) app->engine().prefs().set(key, value);
    for (int i = 0; i < 200 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) app->frame(kStep);
    return app;
}

}  // namespace bench
