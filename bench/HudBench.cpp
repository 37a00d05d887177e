// The whole frame of a new player's main screen with one floor built: the HUD over the first mine, whose scene
// (shaft, floor, carriers, physics) is stepped and drawn too, so this is not the HUD alone. Headless, and rendered
// offscreen at 540×960.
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

void BM_MainScreenOneFloorHeadless(benchmark::State& state) {
    auto app = mainScreen(game::GameApp::Options::Display::None);
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_MainScreenOneFloorHeadless)->Unit(benchmark::kMicrosecond);

void BM_MainScreenOneFloorOffscreen(benchmark::State& state) {
    auto app = mainScreen(game::GameApp::Options::Display::Offscreen);
    if (!app->hasDisplay()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_MainScreenOneFloorOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
