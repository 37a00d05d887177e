#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefDataMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OilMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/factory_windows/GameClearWindow.h"
#include "game/farm/FarmMgr.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/MissionMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Save keys of a floor, as the floors write them.
std::string levelKey(int floorID, int factoryID) {
    return "FLOOR_LEVEL_" + std::to_string(floorID) + "_" + std::to_string(factoryID);
}
std::string prestigeKey(int floorID, int factoryID) {
    return "FLOOR_PRESTIGE_LEVEL_" + std::to_string(floorID) + "_" + std::to_string(factoryID);
}

// Every floor of the factory at level 25 and fully prestiged.
void saveFinishedFactory(engine::Prefs& p, int factoryID) {
    for (int floorID = (factoryID - 1) * 10 + 1; floorID <= factoryID * 10; ++floorID) {
        const int position = floorID % 10 == 0 ? 10 : floorID % 10;
        p.setInt(levelKey(floorID, factoryID), 25);
        p.setInt(prestigeKey(floorID, factoryID), position);
    }
}

// Counts the reset's messages and what the other steps looked like when each went out.
struct ResetProbe {
    int levelChanges = 0;
    size_t windowsAtLevelChange = 0;
    bool resetFlagAtLevelChange = true;
    double goldAtLevelChange = -1;
    int goldChanges = 0;
    int levelAtGoldChange = -1;
    void OnLevel(const Args& a) {
        EXPECT_TRUE(a.empty());
        ++levelChanges;
        windowsAtLevelChange = WindowMgr::Instance().opened.size();
        resetFlagAtLevelChange = ResetWorldMgr::Instance().IsReset;
        goldAtLevelChange = CurrencyMgr::Instance().Gold();
    }
    void OnGold(const Args&) {
        ++goldChanges;
        levelAtGoldChange = ResetWorldMgr::Instance().ResetWorldLevel;
    }
    void listen() {
        Send::RegisterMsg(SendType::ResetWorldLevelChange, Listener<&ResetProbe::OnLevel>(this));
        Send::RegisterMsg(SendType::GoldChange, Listener<&ResetProbe::OnGold>(this));
    }
};

class ResetWorldTest : public testing_support::GameFixture {
protected:
    // The managers the reset touches, initialised in the start-up order.
    void startGame() {
        RefDataMgr::LoadAllNow();
        ResetWorldMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
        AchievementMgr::Instance().Init();
        FactoryMgr::Instance().Init();
        OilMgr::Instance().Init();
        FarmMgr::Instance().Init();
        DrillMgr::Instance().Init();
    }
    // A new game context on the current store (the old one goes first: it is the current context).
    void freshGame() {
        ctx.reset();
        ctx = std::make_unique<GameContext>();
    }
    // A game in the last world: factories 17..20, the current one 17, everything finished.
    void saveLastWorldFinished() {
        prefs().setInt("CUR_WORLD_ID_KEY", 104);
        prefs().setInt("CURRENT_FACTORY_ID_KEY", 17);
        for (int f = 17; f <= 20; ++f) saveFinishedFactory(prefs(), f);
    }
    int floorLevel(int factoryID, int floorID) {
        return FactoryMgr::Instance().GetFloorInfoFromID(factoryID, floorID)->Level();
    }
};

TEST_F(ResetWorldTest, ResetWorldMgrOldSaveCheckAtInit) {
    struct Case {
        int savedWorld;  // 0 = no key
        bool reset;
    };
    const std::vector<Case> cases = {{0, false}, {100, false}, {104, false}, {105, true}, {250, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.savedWorld);
        prefs().deleteAll();
        freshGame();
        if (c.savedWorld) prefs().setInt("CUR_WORLD_ID_KEY", c.savedWorld);
        prefs().setString("Gold", "5000");
        prefs().setString("FARM_COLLECT_GOLD", "77.5");
        prefs().setFloat("FARM_COLLECT_DIAMOND", 3.0f);
        prefs().setInt("FARM_COLLECT_COUNT", 4);
        prefs().setInt("FARM_CONVEYOR_LEVEL", 6);

        ResetWorldMgr::Instance().Init();
        EXPECT_EQ(ResetWorldMgr::Instance().IsReset, c.reset);
        // The wallet and the farm are reached before their own Init, which then reads the store back.
        CurrencyMgr::Instance().Init();
        FarmMgr::Instance().Init();
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.reset ? 0.0 : 5000.0);
        EXPECT_EQ(LocalSave::GetString("Gold", ""), c.reset ? "0" : "5000");
        EXPECT_EQ(FarmMgr::Instance().FarmCollectGold(), c.reset ? 0.0 : 77.5);
        EXPECT_EQ(FarmMgr::Instance().FarmCollectDiamond(), c.reset ? 0.0f : 3.0f);
        EXPECT_EQ(FarmMgr::Instance().CollectCount(), c.reset ? 0 : 4);
        EXPECT_EQ(LocalSave::GetInt("FARM_CONVEYOR_LEVEL", 0), 6);
        // Nothing else happens before the first game start.
        EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel, 0);
        EXPECT_TRUE(WindowMgr::Instance().opened.empty());
    }
}

TEST_F(ResetWorldTest, ResetWorldMgrOldSaveEarnsNothingUntilTheFirstGameStart) {
    prefs().setInt("CUR_WORLD_ID_KEY", 105);
    prefs().setInt("CURRENT_FACTORY_ID_KEY", 20);
    prefs().setString("Gold", "123456");
    prefs().setString("Factory_FACTORY_COIN_KEY1", "777");
    prefs().setInt(levelKey(1, 1), 10);
    prefs().setInt(levelKey(2, 1), 3);
    startGame();

    auto& reset = ResetWorldMgr::Instance();
    auto& factories = FactoryMgr::Instance();
    ASSERT_TRUE(reset.IsReset);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_EQ(factories.GetFacotryInfoFromID(1)->Coin(), 0.0);  // the saved coin is not loaded
    EXPECT_EQ(factories.FactorysPerSecondIncome, 0.0);          // every gain is 0
    CurrencyMgr::Instance().AddCoin(50);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);

    reset.StartBattle();
    EXPECT_FALSE(reset.IsReset);
    EXPECT_EQ(WindowMgr::Instance().opened, std::vector<std::string>{"GameClearWindow"});
    EXPECT_EQ(reset.ResetWorldLevel, 1);
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 100);
    EXPECT_EQ(floorLevel(1, 1), 0);

    // The game-clear window's button enters the first world; the oil wells follow on NewWorld.
    ASSERT_NE(GameClearWindow::Instance(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("GameClearWindow"));
    GameClearWindow::Instance()->btnGO->click();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("GameClearWindow"));
    ASSERT_NE(factories.RefWorld, nullptr);
    EXPECT_EQ(factories.RefWorld->Index, 100);
    EXPECT_EQ(factories.CurFactoryID(), 1);
    ASSERT_EQ(OilMgr::Instance().CurrentOilList().size(), 12u);
    EXPECT_EQ(OilMgr::Instance().CurrentOilList().front()->FactoryID, 1);
    CurrencyMgr::Instance().AddCoin(50);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50.0);

    // A second game start in the new world does not reset again.
    reset.StartBattle();
    EXPECT_EQ(reset.ResetWorldLevel, 1);
}

// A save beyond the last world goes through the whole start-up.
TEST_F(ResetWorldTest, ResetWorldMgrSaveBeyondTheLastWorldStartsWithGoldZero) {
    GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.wallClock = std::make_unique<engine::FakeWallClock>(kStartUtcMs, 0);
    o.seed = 1;
    auto app = std::make_unique<GameApp>(std::move(o));
    auto& p = app->engine().prefs();
    p.setInt("CUR_WORLD_ID_KEY", 105);
    p.setInt("CURRENT_FACTORY_ID_KEY", 20);
    p.setInt("RESET_WORLD_LEVEL", 2);
    p.setString("Gold", "987654");
    p.setString("Diamond", "42");
    p.setString("FARM_COLLECT_GOLD", "5000");
    p.setString("Factory_FACTORY_COIN_KEY20", "31337");
    for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) app->frame(1.0 / 60.0);

    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_EQ(p.getString("Gold", ""), "0");
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 42.0);
    EXPECT_EQ(p.getString("FARM_COLLECT_GOLD", ""), "0");
    EXPECT_FALSE(ResetWorldMgr::Instance().IsReset);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel, 3);
    EXPECT_EQ(p.getInt("RESET_WORLD_LEVEL", 0), 3);
    EXPECT_EQ(p.getInt("CUR_WORLD_ID_KEY", 0), 100);
    const auto& opened = WindowMgr::Instance().opened;
    EXPECT_NE(std::find(opened.begin(), opened.end(), "GameClearWindow"), opened.end());
}

TEST_F(ResetWorldTest, ResetWorldMgrResetClearsTheEconomyAndKeepsTheRest) {
    saveLastWorldFinished();
    prefs().setInt("RESET_WORLD_LEVEL", 2);
    prefs().setString("Gold", "1000000");
    prefs().setString("Diamond", "42");
    prefs().setString("Factory_FACTORY_COIN_KEY17", "5000");
    prefs().setString("FARM_COLLECT_GOLD", "900");
    prefs().setInt("FARM_COLLECT_COUNT", 2);
    prefs().setInt("FARM_CONVEYOR_LEVEL", 6);
    prefs().setInt("OIL_STATE_17_1", static_cast<int>(OilState::Unlock));
    prefs().setInt("OIL_TIME_17_1", 120);
    prefs().setInt("OIL_STATE_3_2", static_cast<int>(OilState::Empty));
    prefs().setInt("DRILL_UNLOCK_1", 1);
    // Kept by the reset, whatever their owners do with them.
    prefs().setInt("167_FloorCardID", 4);
    prefs().setInt("CEOLv_1", 3);
    prefs().setInt("HireCEOCount", 2);
    prefs().setInt("BoostBackpack_1", 5);
    startGame();

    auto& upgrades = UpgradeMgr::Instance();
    ASSERT_FALSE(upgrades.upgradeDic.empty());
    UpgradeInfo* line = upgrades.upgradeDic.begin()->second.front().get();
    line->SetLv(3);
    auto& achievements = AchievementMgr::Instance();
    ASSERT_FALSE(achievements.InfoDic().empty());
    AchievementData* ach = achievements.InfoDic().front().second->DataList().front().get();
    ach->SetCurValue(9);
    ach->SetState(AchievementState::Complete);

    auto& factories = FactoryMgr::Instance();
    const RefWorld* lastWorld = factories.RefWorld;
    ASSERT_NE(lastWorld, nullptr);
    ASSERT_GT(factories.FactorysPerSecondIncome, 0.0);
    auto& reset = ResetWorldMgr::Instance();
    EXPECT_EQ(reset.ResetWorldLevel, 2);

    ResetProbe probe;
    probe.listen();
    Send::SendMsg(SendType::TryResetWorld);

    // Steps 1-4, in order: window, flag, level, then the coin balance.
    EXPECT_EQ(WindowMgr::Instance().opened, std::vector<std::string>{"GameClearWindow"});
    EXPECT_EQ(probe.levelChanges, 1);
    EXPECT_EQ(probe.windowsAtLevelChange, 1u);
    EXPECT_FALSE(probe.resetFlagAtLevelChange);
    EXPECT_EQ(probe.goldAtLevelChange, 1000000.0);
    EXPECT_EQ(probe.goldChanges, 1);
    EXPECT_EQ(probe.levelAtGoldChange, 3);
    EXPECT_EQ(reset.ResetWorldLevel, 3);
    EXPECT_EQ(LocalSave::GetInt("RESET_WORLD_LEVEL", 0), 3);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "0");

    // The farm's pile only.
    EXPECT_EQ(LocalSave::GetString("FARM_COLLECT_GOLD", ""), "0");
    EXPECT_EQ(LocalSave::GetInt("FARM_COLLECT_COUNT", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("FARM_CONVEYOR_LEVEL", 0), 6);
    // Every well of every factory, in or out of the current world.
    EXPECT_EQ(OilMgr::Instance().GetOilInfoFromFloor(17, 3)->State(), OilState::Lock);
    EXPECT_EQ(LocalSave::GetInt("OIL_STATE_17_1", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("OIL_TIME_17_1", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("OIL_STATE_3_2", -1), 0);
    // Research and achievements.
    EXPECT_EQ(line->Lv(), 0);
    EXPECT_EQ(LocalSave::GetInt(line->LvKey(), -1), 0);
    EXPECT_EQ(ach->CurValue(), 0);
    EXPECT_EQ(ach->State(), AchievementState::Doing);
    // The factories: first factory and world saved, every floor back to level 0, every coin 0.
    EXPECT_EQ(factories.CurFactoryID(), 1);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 100);
    EXPECT_EQ(floorLevel(17, 161), 0);
    EXPECT_EQ(LocalSave::GetInt(levelKey(170, 17), -1), 0);
    EXPECT_EQ(LocalSave::GetInt(prestigeKey(170, 17), -1), 0);
    EXPECT_EQ(factories.GetFacotryInfoFromID(17)->Coin(), 0.0);
    EXPECT_EQ(factories.FactorysPerSecondIncome, 0.0);
    // Every factory's coin key is written at once with the emptied wallet, not with the next save: a crash now
    // must not bring the old run's coin into the new one.
    for (int f = 1; f <= 20; ++f)
        EXPECT_EQ(LocalSave::GetString("Factory_FACTORY_COIN_KEY" + std::to_string(f), ""), "0") << f;
    // The world row and the current-world list wait for the game-clear window's button.
    EXPECT_EQ(factories.RefWorld, lastWorld);
    ASSERT_FALSE(factories.CurrentFactoryInfoList().empty());
    EXPECT_EQ(factories.CurrentFactoryInfoList().front()->FactoryID, 17);

    // Untouched: diamonds, drills, cards, CEOs, boosts.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 42.0);
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "42");
    EXPECT_EQ(DrillMgr::Instance().GetUnlockIndex(), 1);
    EXPECT_EQ(LocalSave::GetInt("DRILL_UNLOCK_1", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("167_FloorCardID", 0), 4);
    EXPECT_EQ(LocalSave::GetInt("CEOLv_1", 0), 3);
    EXPECT_EQ(LocalSave::GetInt("HireCEOCount", 0), 2);
    EXPECT_EQ(LocalSave::GetInt("BoostBackpack_1", 0), 5);

    // Cleared: no longer listening.
    reset.Clear();
    Send::SendMsg(SendType::TryResetWorld);
    EXPECT_EQ(reset.ResetWorldLevel, 3);
    EXPECT_EQ(WindowMgr::Instance().opened.size(), 1u);
}

// The mission slots are refilled after the factories are reset, so they are sized from the reset
// income (0), not the end-game one.
TEST_F(ResetWorldTest, ResetWorldMgrMissionsAreRefilledFromTheResetIncome) {
    saveLastWorldFinished();
    startGame();
    ASSERT_GT(FactoryMgr::Instance().FactorysPerSecondIncome, 0.0);
    // Every scripted mission claimed, so the slots hold random goals sized from the end-game income.
    auto& missions = MissionMgr::Instance();
    missions.Init();
    for (auto& data : missions.MissionDataList()) data->SetState(MissionState::Complete);
    auto offers = [&missions](MissionType type) {
        int n = 0;
        for (auto& slot : missions.CurMissionList()) n += slot->MissionType() == type;
        return n;
    };
    for (auto& slot : missions.CurMissionList()) {
        slot->Clear();
        missions.SetMissionInfo(*slot);
    }
    ASSERT_EQ(offers(MissionType::Earn) + offers(MissionType::Spend), 2);

    ResetWorldMgr::Instance().Reset();
    EXPECT_EQ(offers(MissionType::Earn), 0);
    EXPECT_EQ(offers(MissionType::Spend), 0);
    EXPECT_EQ(offers(MissionType::PlayTime), 1);
    missions.Clear();
}

TEST_F(ResetWorldTest, ResetWorldMgrGameStartResetsOnlyAFinishedLastWorld) {
    struct Case {
        const char* name;
        int world;
        int firstFactory;
        bool oneFloorShort;
        bool resets;
    };
    const std::vector<Case> cases = {
        {"world 103 finished: the portal leads on, no reset", 103, 13, false, false},
        {"world 104 one floor short", 104, 17, true, false},
        {"world 104 finished (a crash during the reset): reset again", 104, 17, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        freshGame();
        prefs().setInt("CUR_WORLD_ID_KEY", c.world);
        prefs().setInt("CURRENT_FACTORY_ID_KEY", c.firstFactory);
        for (int f = c.firstFactory; f < c.firstFactory + 4; ++f) saveFinishedFactory(prefs(), f);
        if (c.oneFloorShort) prefs().setInt(levelKey(200, 20), 24);
        startGame();
        ResetWorldMgr::Instance().StartBattle();
        EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel, c.resets ? 1 : 0);
        EXPECT_EQ(WindowMgr::Instance().opened.size(), c.resets ? 1u : 0u);
        EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), c.resets ? 100 : c.world);
    }

    // A world id beyond the last reached during play (not at start-up) resets at the next game start.
    prefs().deleteAll();
    freshGame();
    startGame();
    FactoryMgr::Instance().SetCurWorldID(105);
    ResetWorldMgr::Instance().StartBattle();
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel, 1);
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 100);
}

TEST_F(ResetWorldTest, ResetWorldMgrFinishingTheLastFactoryByAnUpgradeOpensTheWindowAtOnce) {
    saveLastWorldFinished();
    prefs().setInt(levelKey(161, 17), 24);
    startGame();
    CurrencyMgr::Instance().SetGold(1e200);
    auto& factories = FactoryMgr::Instance();
    FloorInfo* last = factories.GetFloorInfoFromID(17, 161);
    ASSERT_TRUE(last->TryUpgrade());

    EXPECT_EQ(WindowMgr::Instance().opened, std::vector<std::string>{"GameClearWindow"});
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel, 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    // The current factory view still shows the old world.
    ASSERT_NE(factories.RefWorld, nullptr);
    EXPECT_EQ(factories.RefWorld->Index, 104);
    EXPECT_EQ(factories.CurrentFactoryInfoList().front()->FactoryID, 17);

    ASSERT_NE(GameClearWindow::Instance(), nullptr);
    GameClearWindow::Instance()->btnGO->click();
    EXPECT_EQ(factories.RefWorld->Index, 100);
    EXPECT_EQ(factories.CurrentFactoryInfoList().front()->FactoryID, 1);
    EXPECT_EQ(factories.CurFactoryID(), 1);
}

}  // namespace
