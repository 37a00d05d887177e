// A raid on a fully built mine: the headless game frame while three robbers fight their way down ten defended
// floors, every floor's guardian shooting back and the helicopter firing its volleys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BuiltFactory.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/EnemyVictoryWindow.h"
#include "game/raid/RewardTreasureWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"

namespace {

using bench::kStep;

// Raid level 21: a robber's 10.7k hit points hold out against a guardian's shots for many seconds, and three
// robbers bring a fresh guardian down in about twelve, so a raid runs through several floors.
constexpr int kRaidLevel = 21;

// The built first mine with a guardian on each of its ten floors, raids on, and the tap hint done (so the raid
// panel offers the helicopter).
std::unique_ptr<game::GameApp> guardedMine(
    const char*& error, game::GameApp::Options::Display display = game::GameApp::Options::Display::None) {
    auto app = bench::builtFactory(display, error);
    if (!app) return nullptr;
    auto& roster = game::SoldierMgr::Instance();
    game::FactoryInfo* factory = game::FactoryMgr::Instance().GetCurrentFactory();
    size_t next = 0;
    for (auto [id, floor] : factory->FloorDic()) {
        if (next >= roster.soldierInfoList.size()) break;
        game::SoldierInfo* guardian = roster.soldierInfoList[next++];
        guardian->Unlock();
        floor->AddSoldier(guardian);
    }
    auto& raid = game::EnemyMgr::Instance();
    raid.SetIsShowEnemy(true);
    raid.SetBeTapCount(3);
    return app;
}

// Heals and revives every guardian, closes the last raid's windows, waits out the countdown in long frames and
// starts the fight with air support bought. False when no wave came.
bool nextRaid(game::GameApp& app, bool adForAirSupport = true) {
    for (game::SoldierInfo* s : game::SoldierMgr::Instance().soldierInfoList) {
        if (!s->IsUnlock()) continue;
        if (s->fightState == game::FightState::Death) s->Relive();
        s->ResetBlood();
    }
    auto& raid = game::EnemyMgr::Instance();
    raid.SetEnemyAttackLevel(kRaidLevel);
    for (int i = 0; i < 1000 && raid.FightState() != game::EnemyFightState::WaitAttack; ++i) {
        if (game::RewardTreasureWindow::IsOpen()) game::WindowMgr::Instance().CloseWindow<game::RewardTreasureWindow>();
        if (game::EnemyVictoryWindow::IsOpen()) game::WindowMgr::Instance().CloseWindow<game::EnemyVictoryWindow>();
        app.engine().frame(0.3);
    }
    if (raid.FightState() != game::EnemyFightState::WaitAttack) return false;
    if (adForAirSupport) {
        game::PlayerActions::Call("airsupport", {});
        app.frame(kStep);
    } else {
        // On screen the ad would play for 15 s over the scene: the helicopter is granted as its reward grants it.
        game::AirSupportMgr::Instance().SetIsAirSupport(true);
    }
    return game::PlayerActions::Call("raid.fight", {}).empty();
}

void BM_RaidFrameFullMine(benchmark::State& state) {
    const char* error = nullptr;
    auto app = guardedMine(error);
    if (!app) {
        state.SkipWithError(error);
        return;
    }
    auto& raid = game::EnemyMgr::Instance();
    int raids = 0, won = 0;
    for (auto _ : state) {
        if (raid.FightState() != game::EnemyFightState::Attack) {
            state.PauseTiming();
            if (raids > 0 && raid.EnemyAttackLevel() > kRaidLevel) ++won;
            const bool started = nextRaid(*app);
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("no raid could be started");
                return;
            }
            ++raids;
        }
        app->frame(kStep);
    }
    state.counters["raids"] = raids;
    state.counters["won"] = won;
}
BENCHMARK(BM_RaidFrameFullMine)->Unit(benchmark::kMicrosecond);

// The same raid drawn offscreen at 540×960: robber, guardian and helicopter models, bullets in flight, HP bars and
// damage numbers, with the camera on the floors the robbers land on.
void BM_RaidSceneFrameOffscreen(benchmark::State& state) {
    const char* error = nullptr;
    auto app = guardedMine(error, game::GameApp::Options::Display::Offscreen);
    if (!app) {
        state.SkipWithError(error);
        return;
    }
    if (!app->hasDisplay()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto& raid = game::EnemyMgr::Instance();
    int raids = 0;
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        if (raid.FightState() != game::EnemyFightState::Attack) {
            state.PauseTiming();
            const bool started = nextRaid(*app, false);
            if (started) game::Send::SendMsg(game::SendType::CameraToFightFloor);
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("no raid could be started");
                return;
            }
            ++raids;
        }
        const auto start = std::chrono::steady_clock::now();
        app->frame(kStep);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["max_ms"] = ms.back();
    }
    state.counters["raids"] = raids;
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaidSceneFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
