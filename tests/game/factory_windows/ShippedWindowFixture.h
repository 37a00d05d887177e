#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/Ads.h"
#include "tests/support/ShippedGame.h"

namespace factory_windows_test {

// Counts the bus messages of the chosen kinds.
struct BusProbe {
    std::vector<game::SendType> seen;
    void OnAny(const game::Args&) { seen.push_back(game::Send::CurrentType()); }
    void listen(std::initializer_list<game::SendType> types) {
        for (auto t : types) game::Send::RegisterMsg(t, game::Listener<&BusProbe::OnAny>(this));
    }
    int count(game::SendType t) const {
        int n = 0;
        for (auto s : seen) n += s == t;
        return n;
    }
};

// The real game on the shipped assets, run into Main on an in-memory profile.
class ShippedWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(7);
        for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) frames(1);
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) app->frame(dt);
    }
    // Lets a closing (or opening) animation finish and the click sound cool down.
    void settle() { frames(40); }

    game::FloorInfo* floor(int factoryID, int floorID) {
        return game::FactoryMgr::Instance().GetFloorInfoFromID(factoryID, floorID);
    }
    bool isOpen(const char* name) const { return game::WindowMgr::Instance().IsOpen(name); }
    int clicks() const {
        int n = 0;
        for (auto& p : app->engine().audio().plays()) n += p.clip == "Click";
        return n;
    }
    int interstitials() const { return game::ZarnGames::AdManager::Instance()->interstitialRequests; }
    int rewardAds() const { return game::ZarnGames::AdManager::Instance()->rewardRequests; }

    // A tap routed through the event system, as a player's; it has to land on the button.
    void tap(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        auto report = app->engine().ui().clickObject(button->object());
        ASSERT_TRUE(report.ok) << "the tap lands on " << report.hitPath;
        frames(3);
    }

    engine::LogCapture logs;
    std::unique_ptr<game::GameApp> app;
};

}  // namespace factory_windows_test
