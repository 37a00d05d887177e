#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/WallClock.h"
#include "game/core/GameContext.h"

namespace testing_support {

// A fresh platform and game context per test: in-memory preferences, a settable wall clock (UTC zone unless a
// test sets one), the shipped assets, and a capture of the log.
class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(std::string assetsRoot = STRATA_ASSETS_DIR) : assetsRoot_(std::move(assetsRoot)) {}

    void SetUp() override {
        engine::Log::instance().setConsoleLevel(engine::LogLevel::Error);
        auto clock = std::make_unique<engine::FakeWallClock>(kStartUtcMs, 0);
        wall = clock.get();
        engine::Engine::Options opt;
        opt.assetsRoot = assetsRoot_;
        opt.wallClock = std::move(clock);
        opt.seed = 42;
        eng = std::make_unique<engine::Engine>(std::move(opt));
        ctx = std::make_unique<game::GameContext>();
    }

    void TearDown() override {
        // The scene goes first: components may unregister from the game's bus as they are destroyed.
        eng.reset();
        ctx.reset();
    }

    // Runs n frames of `dt` seconds.
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }

    engine::Scene& scene() { return eng->scene(); }
    engine::Prefs& prefs() { return eng->prefs(); }

    // 2025-03-10 12:00:00 UTC.
    static constexpr int64_t kStartUtcMs = 1741608000000LL;

    engine::LogCapture logs;
    engine::FakeWallClock* wall = nullptr;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<game::GameContext> ctx;

private:
    std::string assetsRoot_;
};

}  // namespace testing_support
