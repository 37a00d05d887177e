// One frame of the economy with a world at full build and boosts running.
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

// The whole game frame (platform phases, every manager, the preferences commit).
void BM_GameFrameFullWorld(benchmark::State& state) {
    auto app = fullBuild();
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_GameFrameFullWorld)->Unit(benchmark::kMicrosecond);

// The production step of all 20 factories (200 floors at full build), as if every world produced at once.
void BM_AllFactoriesUpdate(benchmark::State& state) {
    auto app = fullBuild();
    auto& fm = game::FactoryMgr::Instance();
    for (auto _ : state)
        for (auto& [id, factory] : fm.FactoryDic()) factory->Update(fm.GetBoostSpeedMul());
}
BENCHMARK(BM_AllFactoriesUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
