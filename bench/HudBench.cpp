// Frame time of the main screen (HUD open, a factory producing): headless, and rendered offscreen at 540×960.
#include <benchmark/benchmark.h>

#include "engine/log/Log.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

std::unique_ptr<game::GameApp> mainScreen(game::GameApp::Options::Display display) {
    engine::Log::instance().setConsoleEnabled(false);
    game::GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 1;
    o.display = display;
    auto app = std::make_unique<game::GameApp>(std::move(o));
    for (int i = 0; i < 200 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) app->frame(kStep);
    game::PlayerActions::Call("floor.unlock", {"1"});
    for (int i = 0; i < 120; ++i) app->frame(kStep);
    return app;
}

void BM_HudFrameHeadless(benchmark::State& state) {
    auto app = mainScreen(game::GameApp::Options::Display::None);
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_HudFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_HudFrameOffscreen(benchmark::State& state) {
    auto app = mainScreen(game::GameApp::Options::Display::Offscreen);
    if (!app->hasDisplay()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_HudFrameOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
