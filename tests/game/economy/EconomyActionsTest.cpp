#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardInfo.h"
#include "game/progression/BoostMgr.h"
#include "game/scene/AntiqueProxy.h"
#include "game/windows/MsgTipWindow.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// The real game in Main on an in-memory profile; actions are called as the scenario runner calls them.
class EconomyActions : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(7);
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) app->frame(1.0 / 60);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    }
    std::string call(const std::string& line) {
        std::vector<std::string> words;
        size_t start = 0;
        while (start < line.size()) {
            size_t end = line.find(' ', start);
            if (end == std::string::npos) end = line.size();
            if (end > start) words.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        std::vector<std::string> args(words.begin() + 1, words.end());
        return PlayerActions::Call(words[0], args);
    }
    FloorInfo* floor(int id) { return FactoryMgr::Instance().GetFloorInfoFromID(1, id); }
    // A rewarded ad pays a few frames after it was asked for, never inside the action.
    void watchAd() {
        for (int i = 0; i < 12; ++i) app->frame(1.0 / 60);
    }
    void rich() {
        CurrencyMgr::Instance().AddCoin(1e9);
        CurrencyMgr::Instance().AddDiamond(10000);
    }

    engine::LogCapture logs;
    std::unique_ptr<GameApp> app;
};

TEST_F(EconomyActions, ButtonsNotOnScreenFailTheLineAndRefusedPressesBehaveAsTheButton) {
    struct Case {
        const char* line;
        const char* error;  // "" when the press is a valid one
    };
    const Case cases[] = {
        {"floor.unlock 3", "the unlock panel offers floor 1"},
        {"floor.levelup 1", "floor 1 is not built"},
        {"floor.skip 1 diamond", "floor 1 has no running wait"},
        {"floor.skip 1 gems", "expected diamond or ad"},
        {"floor.prestige 1", "floor 1 shows no prestige button"},
        {"card.choose 1", "floor 1 has no card"},
        {"world.reset", "no game-clear window is open"},
        {"factory.prev", "no previous-factory button is shown"},
        {"research.buy 999999", "no research line 999999"},
        {"boost.add Boost_x3", "unknown boost type Boost_x3"},
        {"oil.collect 1", "factory 1 has no oil well ready to drill"},
        {"antique.sell", "no antique window is open"},
        {"antique.tap", "no antique marker is in the mine"},
        {"nonsense", "unknown action \"nonsense\""},
        {"floor.unlock 1", ""},
        {"floor.unlock 2", ""},  // refused for want of cash: a toast, no error
    };
    for (auto& c : cases) EXPECT_EQ(call(c.line), c.error) << c.line;
    EXPECT_EQ(floor(1)->Level(), 1);
    EXPECT_EQ(floor(2)->Level(), 0);
    ASSERT_FALSE(MsgTipWindow::Instance().shown.empty());
    EXPECT_EQ(MsgTipWindow::Instance().shown.back(), "Not much cash");
}

TEST_F(EconomyActions, WaitPermitSkipAndCardBuildAnUpperFloor) {
    rich();
    for (int id = 1; id <= 5; ++id) ASSERT_EQ(call("floor.unlock " + std::to_string(id)), "") << id;
    FloorInfo* sixth = floor(6);
    ASSERT_GT(sixth->TotalUnlockTime, 0.0f);
    double before = CurrencyMgr::Instance().Gold();
    EXPECT_EQ(call("floor.unlock 6"), "");  // the permit: the wait starts and is paid for
    EXPECT_EQ(sixth->State, FloorState::WaitCutDown);
    EXPECT_LT(CurrencyMgr::Instance().Gold(), before);
    EXPECT_EQ(call("floor.unlock 6"), "floor 6 waits for its permit");
    EXPECT_EQ(call("card.choose 6"), "floor 6 shows no price button");

    double diamonds = CurrencyMgr::Instance().Diamond();
    EXPECT_EQ(call("floor.skip 6 diamond"), "");
    EXPECT_EQ(sixth->State, FloorState::CompleteCutDown);
    EXPECT_LT(CurrencyMgr::Instance().Diamond(), diamonds);

    // Two picks: the second is behind a rewarded ad, so the floor records an ad-chosen card.
    EXPECT_EQ(call("card.choose 6 2"), "");
    EXPECT_EQ(sixth->Level(), 0);  // the window waits for the ad's pick
    watchAd();
    EXPECT_EQ(call("card.choose 6"), "");
    EXPECT_EQ(sixth->Level(), 1);
    EXPECT_TRUE(sixth->IsAdUnlock);
    ASSERT_TRUE(sixth->CardInfo);
    EXPECT_NE(sixth->CardInfo->m_floorCardID, 0);
}

TEST_F(EconomyActions, LevelUpToTheTopThenPrestige) {
    rich();
    ASSERT_EQ(call("floor.unlock 1"), "");
    EXPECT_EQ(call("floor.levelup 1 30"), "");  // stops at the top, where the prestige offer replaces the button
    EXPECT_EQ(floor(1)->Level(), 25);
    EXPECT_EQ(call("floor.levelup 1"), "floor 1 offers prestige instead");
    EXPECT_EQ(call("floor.prestige 1"), "");
    EXPECT_EQ(floor(1)->PrestigeLv(), 0);
    watchAd();
    EXPECT_EQ(floor(1)->PrestigeLv(), 1);
    EXPECT_EQ(floor(1)->Level(), 1);
}

TEST_F(EconomyActions, RewardPathsOfBoostsDrillsAndAntiques) {
    rich();
    ASSERT_EQ(call("floor.unlock 1"), "");
    ASSERT_EQ(call("floor.unlock 2"), "");

    EXPECT_EQ(call("boost.add Boost_x2"), "");
    EXPECT_FLOAT_EQ(BoostMgr::Instance().GetTotalMul(), 2.0f);
    EXPECT_EQ(call("boost.x3"), "");
    EXPECT_FALSE(FactoryMgr::Instance().BoostOpen);
    watchAd();
    EXPECT_TRUE(FactoryMgr::Instance().BoostOpen);
    EXPECT_EQ(call("autocollect"), "");
    watchAd();
    EXPECT_TRUE(FactoryMgr::Instance().AutoCollect);

    DrillInfo* drill = DrillMgr::Instance().GetNextDrill();
    ASSERT_TRUE(drill);
    EXPECT_EQ(call("drill.skip"), "the new-drill window shows no ad button");
    EXPECT_EQ(call("drill.start"), "");
    EXPECT_EQ(drill->State, DrillState::WaitUnlock);

    // An antique's rewards wait for a clean antique: mid-dig neither button is there to press (the dig itself
    // is played in the antique window's tests).
    AntiqueProxy::OpenDig();
    app->frame(1.0 / 60);
    EXPECT_EQ(call("antique.sell"), "the antique window shows no sell button");
    EXPECT_EQ(call("antique.place"), "the antique window offers no floor");
}

}  // namespace
