// The economy with every floor of every mine built and the boosts running: the whole frame, and the production
// step of all mines at once.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/config/RefBoost.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/BoostMgr.h"

namespace {

using bench::kStep;

// A game in Main with every floor of every factory built, all boosts and the x3 speed boost running.
std::unique_ptr<game::GameApp> fullBuild() {
    auto app = bench::startGame();
    auto& fm = game::FactoryMgr::Instance();
    fm.UnlockAll();
    for (auto [index, row] : game::RefBoost::cacheMap()) game::BoostMgr::Instance().AddBoost(index, true, false);
    game::Send::SendMsg(game::SendType::OpenBoost);
    for (int i = 0; i < 120; ++i) app->frame(kStep);  // pools and bus buffers warmed up
    return app;
}

// The whole headless game frame (platform phases, every manager, the scene views of the mine on screen and its
// physics, the preferences commit) with everything built. Only the current world's mines produce in a frame:
// the other worlds' floors are built but idle, so this is not the cost of stepping all 20 mines.
void BM_GameFrameAllBuiltBoosted(benchmark::State& state) {
    auto app = fullBuild();
    for (auto _ : state) app->frame(kStep);
    state.counters["producing_mines"] =
        static_cast<double>(game::FactoryMgr::Instance().CurrentFactoryInfoList().size());
}
BENCHMARK(BM_GameFrameAllBuiltBoosted)->Unit(benchmark::kMicrosecond);

// The production step alone of every mine (all their floors built), as if every world produced at once; no scene,
// no other manager.
void BM_AllFactoriesUpdate(benchmark::State& state) {
    auto app = fullBuild();
    auto& fm = game::FactoryMgr::Instance();
    for (auto _ : state)
        for (auto& [id, factory] : fm.FactoryDic()) factory->Update(fm.GetBoostSpeedMul());
}
BENCHMARK(BM_AllFactoriesUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
