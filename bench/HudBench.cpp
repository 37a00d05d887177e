// The whole frame of a new player's main screen with one floor built: the HUD over the first mine, whose scene
// (shaft, floor, carriers, physics) is stepped and drawn too, so this is not the HUD alone. Headless, and rendered
// offscreen at 540×960. Then the interface alone: the late-game main screen with its cameras off.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "bench/BuiltFactory.h"
#include "bench/ProcessCpu.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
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

// The fully built factory's main screen with the cameras off: no 3D pass, and none of the floors' panels, which
// stand in the scene and hide when no camera sees their floor. What is left is the screen's own interface (the
// balance bar, the boost, chest and collect buttons, the feature bar) over the clear. The game still steps the
// whole scene.
void BM_HudOnlyOffscreen(benchmark::State& state) {
    const char* error = nullptr;
    auto app = bench::builtFactory(game::GameApp::Options::Display::Offscreen, error);
    if (!app) {
        state.SkipWithError(error);
        return;
    }
    if (!app->hasDisplay()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (engine::render::Camera* camera : app->engine().sceneRenderer().cameras()) camera->setEnabled(false);
    for (int i = 0; i < 10; ++i) app->frame(kStep);
    const double cpuStart = bench::processCpuMs();
    for (auto _ : state) app->frame(kStep);
    if (state.iterations() > 0)
        state.counters["cpu_ms_all_threads"] =
            (bench::processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HudOnlyOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
