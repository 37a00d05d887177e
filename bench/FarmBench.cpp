// The farm running: every site unlocked with its tracks half way up, the farm scene shown with its chains busy
// (minerals falling into the trucks), the bubble cycling. The whole frame headless and rendered offscreen at
// 540x960 (the first mine with one floor produces beside it), and the farm's chains alone.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmTrunkView.h"
#include "game/farm/FarmViewMgr.h"

namespace {

using bench::kStep;

using Display = game::GameApp::Options::Display;

std::unique_ptr<game::GameApp> busyFarm(Display display = Display::None) {
    auto app = bench::startGame(display);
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
    // The scene is drawing them: a frame without the farm's views would not be this one.
    auto& views = game::FarmViewMgr::Instance();
    size_t onBoard = 0;
    for (auto& t : views.Trunks()) onBoard += t->MineCount();
    state.counters["minerals_in_trucks"] = static_cast<double>(onBoard);
    if (!views.IsBuilt()) state.SkipWithError("the farm scene was not built");
}
BENCHMARK(BM_GameFrameFarmRunning)->Unit(benchmark::kMicrosecond);

void BM_FarmSceneFrameOffscreen(benchmark::State& state) {
    auto app = busyFarm(Display::Offscreen);
    if (!app->hasDisplay()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) app->frame(kStep);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FarmSceneFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FarmChainsUpdate(benchmark::State& state) {
    auto app = busyFarm();
    auto& chains = game::FarmChainMgr::Instance();
    for (auto _ : state) chains.Update();
}
BENCHMARK(BM_FarmChainsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
