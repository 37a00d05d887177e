/*
 * Drives the main window inside a fully running game and checks what its top and bottom panels
 * show and do. Input comes in three ways: taps that go through hit testing, messages sent through
 * Send, and named calls of PlayerActions. The managers are singletons that the running game shares
 * with the test, so a test writes the manager's state first and then sends the message that makes
 * the panels read it again. Time moves just when the test steps frames by hand. Both panels stay
 * hidden until the factory has an income, so tests that need them visible call firstFloor() before
 * anything else.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/progression/GuideMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/ui/GuideClickProxy.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// Passes null on, so a button that was not bound arrives at the click as null instead of being
// dereferenced here.
engine::SceneObject* obj(engine::Component* c) { return c ? c->object() : nullptr; }
// Null counts as not shown. A component whose own object is switched on under a hidden parent is
// not shown either, because the whole chain of parents is asked.
bool shown(engine::Component* c) { return c && c->object()->treeActive(); }

// Records the order of the collect messages.
struct CollectProbe {
    // Messages in order of arrival. Tests clear it after their setup, so that changes caused by
    // preparing the factory do not count.
    std::vector<std::string> seen;
    void OnCollect(const Args&) { seen.push_back("FactoryCoinCollect"); }
    // A missing argument, or one that is not an int, is recorded as "?", so it fails the
    // comparison instead of passing for factory 0. A change of factory 1 is recorded as
    // "FactoryCoinChange 1".
    void OnCoinChange(const Args& a) {
        int id = 0;
        seen.push_back(ArgAt(a, 0, id) ? "FactoryCoinChange " + std::to_string(id) : "FactoryCoinChange ?");
    }
};

// The real game on the shipped assets, run into Main on an in-memory profile.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(3);
        // At 60 frames a second the start gets at most two seconds of game time. The loop also
        // ends when the frames run out, so the state has to be asserted after it.
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        // A new player's welcome picture covers the screen until its OK is pressed.
        if (WindowMgr::Instance().IsOpen("WorldTipWindow")) {
            // The OK button is pressed directly, without hit testing. Half a second of frames then
            // passes before any test taps, since a picture still on screen would catch a tap meant
            // for the panels.
            WorldTipWindow::Instance()->btnOK->click();
            frames(30);
        }
        win = MainWindow::Instance();
        ASSERT_NE(win, nullptr);
        bottom = win->bottomPanelProxy.get();
        top = win->topPanelProxy.get();
        ASSERT_TRUE(bottom && top);
    }
    // A fixed step, so 60 frames are one second of game time however fast the test runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    // The first floor gives the factory an income, which brings the panels up.
    void firstFloor() {
        // The coin goes in before the unlock, so that the price of the floor cannot be what stops
        // it. The action answers with an empty text when it succeeds.
        CurrencyMgr::Instance().AddCoin(1e6);
        ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
        frames(2);
        ASSERT_TRUE(FactoryMgr::Instance().HasIncome());
    }
    // A click routed through the event system, as a player's tap.
    void tap(engine::Component* button) {
        // The click goes to whatever lies front-most at the button's place. A button covered by
        // something else therefore fails here, and the message names the object that was hit. The
        // three frames after it let the game react before the test looks.
        auto report = app->engine().ui().clickObject(obj(button));
        ASSERT_TRUE(report.ok) << "the tap lands on " << report.hitPath;
        frames(3);
    }

    // Declared before the game, so it is constructed first and destroyed last: it is in place
    // during start-up and shutdown too.
    engine::LogCapture logs;
    // Owns the running game. The three pointers below are borrowed from it and must not be
    // deleted.
    std::unique_ptr<GameApp> app;
    MainWindow* win = nullptr;
    BottomPanelProxy* bottom = nullptr;
    TopPanelProxy* top = nullptr;
};

TEST_F(MainWindowTest, MainOpensTheWindowWithEveryBoundChildAndPanelsWaitForIncome) {
    EXPECT_TRUE(win->hasOpen);
    EXPECT_TRUE(win->object()->treeActive());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
    ASSERT_NE(win->rootPanel, nullptr);

    // The pointers have different types, so they are kept as const void* to fit one table. The
    // child's name beside each one tells which binding failed.
    const std::vector<std::pair<const char*, const void*>> bound = {
        {"btnShop", bottom->btnShop},
        {"shopTip", bottom->shopTipTR},
        {"txtShopTip", bottom->txtShopTip},
        {"btnMisson", bottom->btnMission},
        {"missionTip", bottom->missionTipTR},
        {"txtMissionTip", bottom->txtMissionTip},
        {"btnCollect", bottom->btnCollect},
        {"txtGold", bottom->txtCoin},
        {"FX_box_ui", bottom->psCoin},
        {"imgResetWorld", bottom->imgResetWorldTR},
        {"txtRestWorldLevel", bottom->txtRestWorldLevel},
        {"btnNext", bottom->btnNext},
        {"btnPre", bottom->btnPre},
        {"btnPortal", bottom->btnPortal},
        {"btnUpgrade", bottom->btnUpgrade},
        {"btnAchievement", bottom->btnAchievement},
        {"achTip", bottom->achTipTR},
        {"txtAchTip", bottom->txtAchTip},
        {"btnSpin", top->btnSpin},
        {"btnNewFloor", top->btnNewFloor},
        {"TimeProgress", top->timePanelGO},
        {"Tip", top->tipPanelGO},
        {"btnSecurity", top->btnSecurity},
        {"UpgradeTip", top->upgradeTipGO},
        {"btnFarmBuild", top->btnFarmBuild},
        {"farmBuildTip", top->farmBuildTip},
        {"btnFight", top->btnFight},
        {"txtFightTime", top->txtFightTime},
        {"btnDrill", top->btnNewDrill},
        {"txtNewDrillTime", top->txtNewDrillTime},
        {"txtComplete", top->txtNewDrillComplete},
        {"drillTip", top->newDrillTipGO},
        {"btnShowEnemy", top->btnShowEnemey},
    };
    for (auto& [name, ptr] : bound) EXPECT_NE(ptr, nullptr) << name;
    EXPECT_TRUE(bottom->GuideDic.count(GuideType::Collect)) << "the collect step needs its hand";

    // A new player has no income: neither panel shows until the first floor.
    ASSERT_FALSE(FactoryMgr::Instance().HasIncome());
    // Hidden is checked on the panel's own flag, which shows that the panel itself is off and not
    // just some parent. Visible is checked below through the whole chain of parents.
    EXPECT_FALSE(bottom->ItemGO()->selfActive());
    EXPECT_FALSE(top->ItemGO()->selfActive());
    firstFloor();
    EXPECT_TRUE(bottom->ItemGO()->treeActive());
    EXPECT_TRUE(top->ItemGO()->treeActive());
    // Once up, the panels stay up: a later floor message does not take them down.
    Send::SendMsg(SendType::FloorUnlock);
    EXPECT_TRUE(bottom->ItemGO()->treeActive());
}

TEST_F(MainWindowTest, CollectButtonMovesTheCoinIntoTheWalletAndUpdatesItsText) {
    firstFloor();
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    ASSERT_NE(factory, nullptr);
    // The hand is switched on by force, so that finding it off after the tap proves the collect
    // did it.
    engine::SceneObject* hand = bottom->GuideDic.at(GuideType::Collect)->clickTR;
    ASSERT_NE(hand, nullptr);
    hand->setActive(true);
    CollectProbe probe;
    Send::RegisterMsg(SendType::FactoryCoinCollect, Listener<&CollectProbe::OnCollect>(&probe));
    Send::RegisterMsg(SendType::FactoryCoinChange, Listener<&CollectProbe::OnCoinChange>(&probe));

    // The text follows SetCoin at once, with no frame in between. Setting the coin may send
    // messages of its own, which is why the probe is cleared before the tap.
    factory->SetCoin(123456);
    EXPECT_EQ(bottom->txtCoin->text, ToolMgr::Instance().ACNum(123456, false, 3));
    probe.seen.clear();
    double wallet = CurrencyMgr::Instance().Gold();
    // The play count runs on for the life of the effect, so it is compared with this starting
    // value: one more after the first collect, still one more after the empty one, two more after
    // the action.
    int plays = bottom->psCoin->plays();

    tap(bottom->btnCollect);
    EXPECT_EQ(factory->Coin(), 0.0);
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - wallet, 123456.0, 1.0);
    EXPECT_EQ(bottom->txtCoin->text, ToolMgr::Instance().ACNum(0, false, 3));
    EXPECT_EQ(bottom->psCoin->plays(), plays + 1);
    EXPECT_FALSE(hand->selfActive());
    // Just the first and the last message are fixed here, since emptying the factory may send
    // further coin changes between them. The last one must carry the factory's id.
    ASSERT_GE(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen.front(), "FactoryCoinCollect");
    EXPECT_EQ(probe.seen.back(), "FactoryCoinChange " + std::to_string(factory->FactoryID));

    // Nothing to collect: both messages still go, but no coin moves, no burst plays and the hand stays.
    hand->setActive(true);
    // With nothing in the factory the wallet must stay exactly equal, so no tolerance is given.
    // The message list is compared whole this time: one collect, then one coin change, and nothing
    // else.
    factory->SetCoin(0);
    probe.seen.clear();
    wallet = CurrencyMgr::Instance().Gold();
    tap(bottom->btnCollect);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), wallet);
    EXPECT_EQ(bottom->psCoin->plays(), plays + 1);
    EXPECT_TRUE(hand->selfActive());
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"FactoryCoinCollect",
                                                    "FactoryCoinChange " + std::to_string(factory->FactoryID)}));

    // The scenario action is the same press.
    factory->SetCoin(50);
    wallet = CurrencyMgr::Instance().Gold();
    // The action goes through the panel while the window is open, which the second burst proves.
    // ClosingRemovesEveryListenerAndReopeningAddsThemOnce covers the same action with the window
    // closed.
    EXPECT_EQ(PlayerActions::Call("collect", {}), "");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - wallet, 50.0, 0.5);
    EXPECT_EQ(bottom->psCoin->plays(), plays + 2);

    // A listener is recognised by its method and object, so building it again finds the one
    // registered above. The probe lives on this function's stack while the game lives on in the
    // fixture, so it must be taken out before the test returns.
    Send::UnregisterMsg(SendType::FactoryCoinCollect, Listener<&CollectProbe::OnCollect>(&probe));
    Send::UnregisterMsg(SendType::FactoryCoinChange, Listener<&CollectProbe::OnCoinChange>(&probe));
}

TEST_F(MainWindowTest, WorldButtonsFollowTheFactoryManagerAndTheGuide) {
    firstFloor();
    auto& fm = FactoryMgr::Instance();
    ASSERT_TRUE(fm.IsShowNextWorld()) << "a built first factory leads on to the next";
    // One combination of guide step and portal state. The expected buttons are worked out from the
    // factory manager in the loop.
    struct Case {
        GuideType guide;
        bool inPortal;
    };
    // The next arrow needs both the Map step and a next world. With Collect in the portal it must
    // be hidden whatever the manager answers, while the other two buttons follow the manager
    // alone.
    const Case cases[] = {
        {GuideType::None, false}, {GuideType::Map, false}, {GuideType::Map, true}, {GuideType::Collect, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::enumName(c.guide)) + (c.inPortal ? " in portal" : ""));
        // Guide and portal state are written before the message, because FactoryChange is what
        // makes the panel read them. Sent first, it would lay the buttons out for the previous
        // case.
        GuideMgr::Instance().OpenGuide(c.guide);
        fm.InPortal = c.inPortal;
        Send::SendMsg(SendType::FactoryChange);
        EXPECT_EQ(shown(bottom->btnNext), c.guide == GuideType::Map && fm.IsShowNextWorld());
        EXPECT_EQ(shown(bottom->btnPre), fm.IsShowPreWorld());
        EXPECT_EQ(shown(bottom->btnPortal), fm.IShowPortalworld());
    }
    // The last case leaves the portal flag on, and the arrow test below starts from outside the
    // portal.
    fm.InPortal = false;

    // The arrows send their moves.
    GuideMgr::Instance().OpenGuide(GuideType::Map);
    Send::SendMsg(SendType::FactoryChange);
    ASSERT_TRUE(shown(bottom->btnNext));
    int nexts = 0;
    // Counts through a pointer, so the registered object stays the same while the test reads its
    // own variable.
    struct Counter {
        int* n;
        void On(const Args&) { ++*n; }
    } counter{&nexts};
    Send::RegisterMsg(SendType::NextFactory, Listener<&Counter::On>(&counter));
    tap(bottom->btnNext);
    EXPECT_EQ(nexts, 1);
    Send::UnregisterMsg(SendType::NextFactory, Listener<&Counter::On>(&counter));
}

TEST_F(MainWindowTest, RaidAttackHidesTheWorldButtonsUntilItEnds) {
    firstFloor();
    GuideMgr::Instance().OpenGuide(GuideType::Map);
    Send::SendMsg(SendType::FactoryChange);
    ASSERT_TRUE(shown(bottom->btnNext));

    // The state is written to the manager as well as sent. The message tells the panels that the
    // raid began, but the FloorUnlock and FactoryChange sent later carry no word of it, so the
    // manager must hold it for them.
    EnemyMgr::Instance().fightState = EnemyFightState::Attack;
    Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(EnemyFightState::Attack));
    EXPECT_FALSE(shown(bottom->btnNext));
    EXPECT_FALSE(shown(bottom->btnPre));
    EXPECT_FALSE(shown(bottom->btnPortal));
    EXPECT_FALSE(shown(top->btnNewFloor));
    EXPECT_FALSE(top->timePanelGO->selfActive());
    // Refreshes do nothing during the attack.
    Send::SendMsg(SendType::FloorUnlock);
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_FALSE(shown(bottom->btnNext));

    // The end of the raid alone brings the buttons back. No FactoryChange is sent here, so the
    // fight message itself must refresh them.
    EnemyMgr::Instance().fightState = EnemyFightState::None;
    Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(EnemyFightState::None));
    EXPECT_TRUE(shown(bottom->btnNext));
    EXPECT_TRUE(top->timePanelGO->selfActive());
}

// The tip panel waits for the guide's tip step and stays down during a raid: a raid's end brings back only what
// the guide has opened, and the guide reaching the step mid-raid leaves it for the raid's end.
TEST_F(MainWindowTest, TheTipPanelShowsOnlyOutsideARaidOnceTheGuideOpensIt) {
    firstFloor();
    ASSERT_FALSE(GuideMgr::Instance().IsGuideOpen(GuideType::Tip));
    ASSERT_FALSE(top->tipPanelGO->selfActive());
    // One whole raid, begun and ended, before the guide has opened the tip. The time panel comes
    // back at its end and the tip panel does not.
    for (auto state : {EnemyFightState::Attack, EnemyFightState::None}) {
        EnemyMgr::Instance().fightState = state;
        Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(state));
    }
    EXPECT_TRUE(top->timePanelGO->selfActive());
    EXPECT_FALSE(top->tipPanelGO->selfActive());

    // A second raid, during which the guide reaches the tip step. The panel must stay down at that
    // moment and appear when the raid ends, without another guide message.
    EnemyMgr::Instance().fightState = EnemyFightState::Attack;
    Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(EnemyFightState::Attack));
    testing_support::reachGuideStep(GuideType::Tip);
    EXPECT_FALSE(top->tipPanelGO->selfActive());
    EnemyMgr::Instance().fightState = EnemyFightState::None;
    Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(EnemyFightState::None));
    ASSERT_TRUE(top->tipPanelGO->selfActive());
    // With the step open the panel follows the raid both ways: down on Attack, up again on None.
    for (auto state : {EnemyFightState::Attack, EnemyFightState::None}) {
        EnemyMgr::Instance().fightState = state;
        Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(state));
        EXPECT_EQ(top->tipPanelGO->selfActive(), state != EnemyFightState::Attack);
    }
}

TEST_F(MainWindowTest, NewFloorHintShowsOnlyWithRoomBelowTheCamera) {
    firstFloor();
    // Enough coin that the next floor can be unlocked, which the assertion below requires before
    // the camera's part is tested.
    CurrencyMgr::Instance().AddCoin(1e9);
    frames(2);
    auto& camera = CameraViewMgr::Instance();
    ASSERT_TRUE(FactoryMgr::Instance().IsLastFloorCanUnlock());
    // A new player's camera rests at the first floor's panel; from the top of the stack one built floor leaves
    // two floors of room below.
    Send::SendMsg(SendType::FactoryChange);
    frames(2);
    ASSERT_TRUE(camera.IsClosest);
    EXPECT_TRUE(shown(top->btnNewFloor));

    // The hint takes the camera down to the lowest floor, where it is no longer needed.
    tap(top->btnNewFloor);
    // The tap compares the camera's target, not where the camera is now, so the check does not
    // depend on how far the move has come in the tap's three frames.
    EXPECT_EQ(camera.targetPos.y, camera.miniPosY);
    EXPECT_FALSE(camera.IsClosest);
    EXPECT_FALSE(shown(top->btnNewFloor));

    // Back at the top of the stack it returns.
    Send::SendMsg(SendType::FactoryChange);
    // FactoryChange sends the camera back to the top, and the frames let it and the hint catch up
    // before either is read.
    frames(2);
    EXPECT_TRUE(camera.IsClosest);
    EXPECT_TRUE(shown(top->btnNewFloor));
}

TEST_F(MainWindowTest, FeatureButtonsOpenTheirWindowsAndTheFarmHidesTheDisplay) {
    firstFloor();
    // Every feature open: the guide at its last step.
    GuideMgr::Instance().OpenGuide(GuideType::Map);
    Send::SendMsg(SendType::GuildRefresh, MakeArgs(GuideType::Map));
    // The table holds plain components, and the cast in the loop relies on each entry being a
    // Button. An entry of another type must not be added without changing that cast.
    const std::vector<std::pair<engine::Component*, std::string>> routes = {
        {bottom->btnShop, "ShopWindow"},       {bottom->btnMission, "MissionWindow"},
        {bottom->btnUpgrade, "UpgradeWindow"}, {bottom->btnAchievement, "AchievementWindow"},
        {top->btnSpin, "SpinWindow"},
    };
    for (auto& [button, window] : routes) {
        // Cleared for each button, so the comparison proves that one press opens exactly one
        // window. The windows stay open from round to round, so the press is direct: a tap could
        // land on the window opened before.
        WindowMgr::Instance().opened.clear();
        static_cast<engine::ui::Button*>(button)->click();
        EXPECT_EQ(WindowMgr::Instance().opened, std::vector<std::string>{window});
    }

    // The farm hides the panel below the window and not the window itself, so the same listener
    // can bring it back.
    Send::SendMsg(SendType::ShowFarm, MakeArgs(true));
    EXPECT_FALSE(win->rootPanel->selfActive());
    Send::SendMsg(SendType::ShowFarm, MakeArgs(false));
    EXPECT_TRUE(win->rootPanel->selfActive());
}

TEST_F(MainWindowTest, ClosingRemovesEveryListenerAndReopeningAddsThemOnce) {
    const SendType types[] = {SendType::FloorUnlock, SendType::FactoryCoinChange, SendType::ShowFarm,
                              SendType::EnemyFightStateChange, SendType::CameraPosChange};
    std::vector<size_t> open;
    // Counts taken while the window is open. Other parts of the game may listen to the same
    // messages, so the test compares differences with these numbers and not fixed totals.
    for (SendType t : types) open.push_back(Send::Instance().ListenerCount(t));
    ASSERT_EQ(bottom->btnCollect->listenerCount(), 1u);
    ASSERT_EQ(top->btnSpin->listenerCount(), 1u);

    WindowMgr::Instance().CloseWindow("MainWindow");
    frames(2);
    // Closing switches the window's object off and keeps it alive, so the cached win, bottom and
    // top are still read below.
    EXPECT_FALSE(win->object()->treeActive());
    EXPECT_EQ(bottom->btnCollect->listenerCount(), 0u);
    EXPECT_EQ(top->btnSpin->listenerCount(), 0u);
    // In the order of types, so the two lists must be changed together. FloorUnlock, the first,
    // has to drop by 3: had it 5 listeners while open, 2 must remain.
    const size_t removed[] = {3, 1, 2, 2, 1};  // main window + top + bottom listeners of each type
    for (size_t i = 0; i < std::size(types); ++i)
        EXPECT_EQ(Send::Instance().ListenerCount(types[i]), open[i] - removed[i]) << engine::enumName(types[i]);

    // With the window closed the action still collects, without the panel's effects.
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    ASSERT_NE(factory, nullptr);
    factory->SetCoin(10);
    double wallet = CurrencyMgr::Instance().Gold();
    // The effect's count must stay at this value, since the panel that plays it no longer listens.
    int plays = bottom->psCoin->plays();
    EXPECT_EQ(PlayerActions::Call("collect", {}), "");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold() - wallet, 10.0, 0.5);
    EXPECT_EQ(bottom->psCoin->plays(), plays);

    WindowMgr::Instance().OpenWindow("MainWindow");
    frames(2);
    // The exact counts from before are required. A listener added twice, or one left behind by the
    // close, would make a count too high.
    for (size_t i = 0; i < std::size(types); ++i)
        EXPECT_EQ(Send::Instance().ListenerCount(types[i]), open[i]) << engine::enumName(types[i]);
    EXPECT_EQ(bottom->btnCollect->listenerCount(), 1u);
}

}  // namespace
