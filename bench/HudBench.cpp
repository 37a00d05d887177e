// Frame time of the main screen (HUD open, a factory producing): headless, and rendered offscreen at 540×960.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/core/PlayerActions.h"

namespace {

using bench::kStep;

std::unique_ptr<game::GameApp> mainScreen(game::GameApp::Options::Display display) {
    auto app = bench::startGame(display);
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
