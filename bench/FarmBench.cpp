// The farm running: every site unlocked with its tracks half way up, the farm shown and its chains busy, the
// bubble cycling. The whole headless frame (the first mine with one floor produces beside it), and the farm's
// chains alone.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmMgr.h"

namespace {

using bench::kStep;

std::unique_ptr<game::GameApp> busyFarm() {
    auto app = bench::startGame();
    game::PlayerActions::Call("floor.unlock", {"1"});
    auto& farm = game::FarmMgr::Instance();
    for (auto& site : farm.farmFactoryInfoDic) {
        site->SetState(game::FarmFactoryState::Unlcok);
        for (auto& track : site->UpgradeDic) track->SetLevel(2);
    }
    farm.IsUnlockFarmFactory = true;
    game::Send::SendMsg(game::SendType::ShowFarm, game::MakeArgs(true));
    // Two minutes of play: every chain has products, batches and minerals on its paths.
    for (int i = 0; i < 120 * 60; ++i) app->frame(kStep);
    return app;
}

void BM_GameFrameFarmRunning(benchmark::State& state) {
    auto app = busyFarm();
    for (auto _ : state) app->frame(kStep);
    size_t minerals = 0;
    for (auto& chain : game::FarmChainMgr::Instance().chains) minerals += chain->Minerals().size();
    state.counters["minerals_riding"] = static_cast<double>(minerals);
}
BENCHMARK(BM_GameFrameFarmRunning)->Unit(benchmark::kMicrosecond);

void BM_FarmChainsUpdate(benchmark::State& state) {
    auto app = busyFarm();
    auto& chains = game::FarmChainMgr::Instance();
    for (auto _ : state) chains.Update();
}
BENCHMARK(BM_FarmChainsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
