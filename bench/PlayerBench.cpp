// The whole headless game frame (platform phases, every manager, the scene views and physics, the preferences
// commit) for players at different points of the game: a new player idling, a late-game player, and a new player
// with a given number of built floors. Each reports x_real_time: game seconds played per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchGame.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"

namespace {

using bench::kStep;
using Display = game::GameApp::Options::Display;

// Frames stepped before timing: pools and bus buffers warmed up, start-up pop-ups and tweens settled.
constexpr int kWarmFrames = 600;

int builtFloors(const std::vector<game::FactoryInfo*>& factories) {
    int n = 0;
    for (const game::FactoryInfo* factory : factories)
        for (const auto& [id, floor] : factory->FloorDic()) n += floor->Level() > 0 ? 1 : 0;
    return n;
}

// Steps the game one frame per iteration and reports the game time it covered against the wall time it took.
void runFrames(benchmark::State& state, game::GameApp& app) {
    for (int i = 0; i < kWarmFrames; ++i) app.frame(kStep);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) app.frame(kStep);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (wall > 0.0) state.counters["x_real_time"] = static_cast<double>(state.iterations()) * kStep / wall;
    const auto& fm = game::FactoryMgr::Instance();
    state.counters["world"] = fm.CurWorldID();
    state.counters["built_floors"] = builtFloors(fm.CurrentFactoryInfoList());
}

// A new player left alone on the main screen after start-up.
void BM_NewPlayerIdleHeadless(benchmark::State& state) {
    auto app = bench::startGame();
    runFrames(state, *app);
}
BENCHMARK(BM_NewPlayerIdleHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The last world (104): the 40 floors of its four mines at level 25 and prestiged, but for one floor one level
// short, idling in the last mine.
void BM_LateGameFrameHeadless(benchmark::State& state) {
    std::string error;
    bench::Profile profile;
    if (!ProfileFile::Read(STRATA_SOURCE_DIR "/tests/scenarios/offscreen/profiles/last_world_one_level_short.prefs",
                           profile, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto app = bench::startGame(Display::None, profile);
    const auto& fm = game::FactoryMgr::Instance();
    if (fm.CurWorldID() != 104 || builtFloors(fm.CurrentFactoryInfoList()) != 40) {
        state.SkipWithError("the late-game profile did not load (not in world 104 with 40 floors built)");
        return;
    }
    runFrames(state, *app);
}
BENCHMARK(BM_LateGameFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A new player with the first N floors of the world built at level 1: the current mine's first, then the next
// mines'. The difference to N = 0 is what the built floors cost.
void BM_FrameByBuiltFloors(benchmark::State& state) {
    const int floors = static_cast<int>(state.range(0));
    bench::Profile profile;
    // Floor ids run on across the mines, ten to a mine: floor k (from 1) of the world is in mine (k - 1) / 10 + 1.
    for (int k = 1; k <= floors; ++k)
        profile.emplace_back("FLOOR_LEVEL_" + std::to_string(k) + "_" + std::to_string((k - 1) / 10 + 1), int64_t{1});
    auto app = bench::startGame(Display::None, profile);
    const int built = builtFloors(game::FactoryMgr::Instance().CurrentFactoryInfoList());
    if (built != floors) {
        const std::string error =
            "asked for " + std::to_string(floors) + " built floors, the game has " + std::to_string(built);
        state.SkipWithError(error.c_str());
        return;
    }
    runFrames(state, *app);
}
BENCHMARK(BM_FrameByBuiltFloors)
    ->Arg(0)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
