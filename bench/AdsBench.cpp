// What the ad services cost a headless frame: the new player's main screen with its ads loaded and waiting (the
// usual case), the same frame while a rewarded ad plays behind its overlay, and the services' own per-frame step
// alone (the callbacks' pump, the ad on screen, the ad manager's pacing and the wrapper's retries).
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/core/PlayerActions.h"
#include "game/services/AdManager.h"
#include "game/services/AdsHandler.h"

namespace {

using bench::kStep;

std::unique_ptr<game::GameApp> mainScreen() {
    auto app = bench::startGame();
    game::PlayerActions::Call("floor.unlock", {"1"});
    for (int i = 0; i < 120; ++i) app->frame(kStep);
    return app;
}

void BM_HeadlessFrameAdsWaiting(benchmark::State& state) {
    auto app = mainScreen();
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_HeadlessFrameAdsWaiting)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameAdPlaying(benchmark::State& state) {
    auto app = mainScreen();
    app->engine().services().ads().rewardedSeconds = 1e9;
    game::ZarnGames::AdManager::Instance()->ShowRewardAD(game::ZarnGames::AdType::fly, [] {});
    for (int i = 0; i < 10; ++i) app->frame(kStep);
    if (!app->engine().services().ads().showing()) {
        state.SkipWithError("no ad on screen");
        return;
    }
    for (auto _ : state) app->frame(kStep);
}
BENCHMARK(BM_HeadlessFrameAdPlaying)->Unit(benchmark::kMicrosecond);

void BM_AdServicesStepAlone(benchmark::State& state) {
    auto app = mainScreen();
    auto& services = app->engine().services();
    auto* ads = game::ZarnGames::AdManager::Instance();
    auto* handler = game::ZarnGames::Bundles::Internal::AdsHandler::Instance();
    int64_t frame = app->engine().clock().frame();
    for (auto _ : state) {
        services.pump(++frame);
        services.advance(kStep);
        ads->onFrame(static_cast<float>(kStep));
        handler->onFrame(static_cast<float>(kStep));
    }
}
BENCHMARK(BM_AdServicesStepAlone)->Unit(benchmark::kNanosecond);

}  // namespace
