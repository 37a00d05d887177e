#pragma once

#include <vector>

#include "game/config/RefDataMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OilMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/farm/FarmMgr.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/CEOMgr.h"
#include "tests/support/GameFixture.h"

namespace farm_test {

// Counts one kind of message and keeps the payloads.
struct MsgProbe {
    explicit MsgProbe(game::SendType t) : type(t) {
        game::Send::RegisterMsg(type, game::Listener<&MsgProbe::On>(this));
    }
    ~MsgProbe() { game::Send::UnregisterMsg(type, game::Listener<&MsgProbe::On>(this)); }
    MsgProbe(const MsgProbe&) = delete;
    MsgProbe& operator=(const MsgProbe&) = delete;
    void On(const game::Args& a) { seen.push_back(a); }
    size_t count() const { return seen.size(); }

    game::SendType type;
    std::vector<game::Args> seen;
};

// The managers the farm reads, started in the game's order on the shipped tables and the test's store.
class FarmFixture : public testing_support::GameFixture {
protected:
    void startFarm() {
        game::RefDataMgr::LoadAllNow();
        game::ResetWorldMgr::Instance().Init();
        game::CurrencyMgr::Instance().Init();
        game::CEOMgr::Instance().Init();
        game::UpgradeMgr::Instance().Init();
        game::AchievementMgr::Instance().Init();
        game::FactoryMgr::Instance().Init();
        game::OilMgr::Instance().Init();
        game::FarmMgr::Instance().Init();
    }
    // A new run of the game on the same store.
    void restartFarm() {
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        startFarm();
    }
    game::FarmMgr& farm() { return game::FarmMgr::Instance(); }
    game::FarmFactoryInfo& site(int id) { return *farm().GetFarmFactoryInfoFromID(id); }
    void setDiamonds(double d) { game::CurrencyMgr::Instance().SetDiamond(d); }
    double diamonds() { return game::CurrencyMgr::Instance().Diamond(); }
    // Frames of play as the game steps the farm's clock.
    void play(double seconds, double dt = 0.25) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            eng->frame(dt);
            farm().Update();
        }
    }
};

}  // namespace farm_test
