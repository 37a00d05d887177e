#pragma once

#include <cstdint>
#include <memory>

#include "engine/log/Log.h"
#include "engine/time/WallClock.h"
#include "game/core/GameApp.h"

namespace testing_support {

// The real game on the shipped assets with an in-memory profile and a fixed clock (2025-03-10 12:00 UTC).
inline std::unique_ptr<game::GameApp> makeShippedGame(uint64_t seed) {
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Error);
    game::GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = seed;
    return std::make_unique<game::GameApp>(std::move(o));
}

}  // namespace testing_support
