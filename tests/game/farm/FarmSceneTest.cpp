/*
 * Runs the shipped game frame by frame and checks the farm scene against the state kept in its
 * managers: camera, conveyor, trucks, sites and diamond bubble. The fixture starts the game at the
 * guide's farm step, and its tests open the farm through the player action before they look at the
 * views. They then change state by button presses, raw input or direct writes to a manager, and
 * run frames so that the views catch up before they are read. The pan arithmetic is tested on its
 * own, without a game. Waits are counted in frames of 1/60 s, so timings do not depend on the
 * speed of the machine.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/factory_windows/NewFloorWindow.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/farm/FarmBubbleView.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmCollectView.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmMineView.h"
#include "game/farm/FarmMinerItemView.h"
#include "game/farm/FarmRandomRewardMgr.h"
#include "game/farm/FarmTrunkView.h"
#include "game/farm/FarmUpgradeWindow.h"
#include "game/farm/FarmView.h"
#include "game/farm/FarmViewMgr.h"
#include "game/progression/CEOMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/Ads.h"
#include "tests/support/FarmStep.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

namespace farm_probe {
// Counts one kind of message.
struct Probe {
    // The listener is bound to this object's address, and the destructor builds the same listener
    // again to take it off. That is why a probe cannot be copied: a copy would sit at another
    // address, never registered, yet would unregister on its way out.
    explicit Probe(SendType t) : type(t) { Send::RegisterMsg(type, Listener<&Probe::On>(this)); }
    ~Probe() { Send::UnregisterMsg(type, Listener<&Probe::On>(this)); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    void On(const Args&) { ++count; }
    SendType type;
    int count = 0;
};
}  // namespace farm_probe

// The real game on the shipped assets, its first floor built and the guide at the farm's step, so that the
// farm button is on the display.
class FarmSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion inside the helper only leaves the helper. The wrapper makes SetUp stop
        // too, so that the next line does not run on a half-started game.
        ASSERT_NO_FATAL_FAILURE(testing_support::startAtTheFarmStep(app));
        ASSERT_TRUE(FarmViewMgr::Instance().IsBuilt());
    }
    // Advances the game by n fixed steps of 1/60 s. It needs the app that SetUp creates; with n of
    // zero or less nothing runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    // The added 0.5 rounds to the nearest frame, since the cast alone cuts the fraction off: 3.1 s
    // gives 186 frames even if the product comes out just below 186.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Goes through the same action as the farm button; an empty answer means that it was accepted.
    // The two frames let the scene change take effect before a test looks at it.
    void open() {
        ASSERT_EQ(PlayerActions::Call("farm.open", {}), "");
        frames(2);
    }
    // Dereferences the view without a check, relying on SetUp having asserted that the farm is
    // built.
    FarmView& view() { return *FarmViewMgr::Instance().view(); }
    engine::SceneObject* farmRoot() { return FarmViewMgr::Instance().root(); }

    std::unique_ptr<GameApp> app;
};

TEST_F(FarmSceneTest, TheFarmTakesTheMinesPlaceAndTheMineComesBackAsItWas) {
    auto* mine = CameraViewMgr::Instance().mainRoot.get();
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(farmRoot()->selfActive()) << "the farm starts hidden";
    seconds(3.0);  // the mine's camera settles after its start-up glide
    // Both values are taken while the camera is at rest, because they are compared exactly after
    // the farm closes. Taken during the glide, they would differ from the settled position for
    // reasons unrelated to the farm.
    const glm::vec3 mineCamera = CameraViewMgr::Instance().CameraTR->position();
    const glm::vec3 mineTarget = CameraViewMgr::Instance().targetPos;

    open();
    EXPECT_TRUE(farmRoot()->selfActive());
    EXPECT_FALSE(mine->selfActive());
    EXPECT_EQ(engine::render::Camera::main(), view().camera()) << "the farm is seen through its own camera";
    ASSERT_NE(FarmViewMgr::Instance().CurrentTrunk(), nullptr);
    // The first truck is already parked and collecting when the farm opens; it does not have to
    // drive in like its successors.
    EXPECT_EQ(FarmViewMgr::Instance().CurrentTrunk()->CollectViewState, FarmTrunkState::Collect);

    ASSERT_EQ(PlayerActions::Call("farm.close", {}), "");
    frames(2);
    EXPECT_FALSE(farmRoot()->selfActive());
    EXPECT_TRUE(mine->selfActive());
    EXPECT_TRUE(MainWindow::Instance()->rootPanel->selfActive());
    EXPECT_NE(engine::render::Camera::main(), view().camera());
    EXPECT_EQ(CameraViewMgr::Instance().CameraTR->position(), mineCamera);
    EXPECT_EQ(CameraViewMgr::Instance().targetPos, mineTarget);
    EXPECT_EQ(FarmViewMgr::Instance().CurrentTrunk(), nullptr) << "hiding the farm clears its trucks";
    for (auto& t : FarmViewMgr::Instance().Trunks()) EXPECT_FALSE(t->IsUse);
}

// PanTarget is a static function of its arguments, so this test needs neither the fixture nor a
// running game.
TEST(FarmPan, ADragMovesTheTargetAlongTheTurnedAxisWithinItsLimits) {
    const glm::vec2 screen(1000.0f, 2000.0f);
    const glm::vec3 mid(50.0f, 36.0f, 50.0f);
    // A drag across the full width or the full height is worth 50 units on the ground. The pan
    // axes are turned by 45 degrees, so this splits into 50 / sqrt(2), about 35.36, in x and in z.
    const float d = 50.0f * 0.70710678f;
    struct Case {
        const char* name;
        glm::vec3 start;
        // Finger positions in pixels, with y growing upwards: going from y 0 to y 2000 is the drag
        // called up in the cases below.
        glm::vec2 from, to;
        glm::vec3 want;
    };
    // Diagonal drags add both axes before the clamp. Down and left gives (+d, +d) plus (-d, +d),
    // so x stays at 110 while z goes from 117 to about 187.7 and is cut to 119. Down and right
    // gives -2d in x, from 60 to about -10.7, cut to 2.2, and leaves z alone. Clamping one
    // coordinate must not disturb the other.
    const std::vector<Case> cases = {
        {"no move", mid, {500, 500}, {500, 500}, mid},
        // The ground follows the finger: to the right brings in what lies to the screen's left (-x, -z),
        // upwards what lies below it (+x, -z).
        {"full width to the right", mid, {0, 900}, {1000, 900}, mid + glm::vec3(-d, 0, -d)},
        {"full height up", mid, {500, 0}, {500, 2000}, mid + glm::vec3(d, 0, -d)},
        {"half width to the left", mid, {600, 900}, {100, 900}, mid + glm::vec3(d / 2, 0, d / 2)},
        {"far left: clamped in x", glm::vec3(3.0f, 36.0f, 50.0f), {0, 0}, {1000, 0}, {2.2f, 36.0f, 50.0f - d}},
        {"far up: clamped in z", glm::vec3(50.0f, 36.0f, -5.0f), {0, 0}, {0, 2000}, {50.0f + d, 36.0f, -10.9f}},
        {"down and left: clamped in z only",
         glm::vec3(110.0f, 36.0f, 117.0f),
         {1000, 2000},
         {0, 0},
         {110.0f, 36.0f, 119.0f}},
        {"down and right: clamped in x only",
         glm::vec3(60.0f, 36.0f, 117.0f),
         {0, 2000},
         {1000, 0},
         {2.2f, 36.0f, 117.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 got = FarmView::PanTarget(c.start, c.from, c.to, screen);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f);
        EXPECT_FLOAT_EQ(got.y, c.want.y) << "the height is never panned";
        EXPECT_NEAR(got.z, c.want.z, 1e-3f);
    }
}

TEST_F(FarmSceneTest, ADraggedCameraStaysWhereItWasLeftAcrossAReopen) {
    open();
    auto& input = app->engine().input();
    const auto& dev = app->engine().device();
    const glm::vec3 before = view().targetPos;
    const float w = static_cast<float>(dev.screenWidth), h = static_cast<float>(dev.screenHeight);
    // Press, move and release each get a frame of their own, so the game sees a drag in progress
    // and not three events at once. The finger travels half the screen width to the left, worth 25
    // units at the pan scale before clamping, well above the 10 asked for below.
    input.pushPress({w * 0.8f, h * 0.5f});
    frames(1);
    input.pushMove({w * 0.3f, h * 0.5f});
    frames(1);
    input.pushRelease({w * 0.3f, h * 0.5f});
    frames(60);
    const glm::vec3 moved = view().targetPos;
    EXPECT_GT(glm::length(moved - before), 10.0f);
    // The drag sets the target and the camera follows it over the next frames, hence a second of
    // waiting and a tolerance here, while the target itself is compared exactly after the reopen.
    EXPECT_NEAR(glm::length(view().cameraObject()->transform().localPosition() - moved), 0.0f, 0.05f)
        << "the camera glides onto the target";
    ASSERT_EQ(PlayerActions::Call("farm.close", {}), "");
    frames(2);
    open();
    EXPECT_EQ(view().targetPos, moved);
}

TEST_F(FarmSceneTest, ABoughtSegmentAppearsAndThePanelMovesToTheNext) {
    open();
    ASSERT_EQ(view().ShownSegments(), 0);
    // The panel chooses between its diamond and ad buttons by what the player can afford, so the
    // diamonds come first and a frame passes before the buttons are read.
    CurrencyMgr::Instance().AddDiamond(100);
    frames(1);
    auto* panel = view().conveyorPanel();
    ASSERT_TRUE(panel && panel->treeActive());
    auto* button = view().conveyorDiamondButton();
    ASSERT_TRUE(button && button->object()->treeActive()) << "a player with the diamonds sees the diamond button";
    EXPECT_FALSE(view().conveyorAdButton()->object()->treeActive());
    // Kept by value before the purchase, as the panel object itself is moved and would otherwise
    // be compared with itself.
    const glm::vec3 first = panel->transform().position();
    button->click();
    frames(1);
    EXPECT_EQ(FarmMgr::Instance().ConveyorLevel(), 1);
    EXPECT_EQ(view().ShownSegments(), 1);
    // Children count from 0: with one segment bought, child 0 is the one now shown and child 1 is
    // the next on offer. The panel hangs 2 units above that one.
    auto* segment = farmRoot()->find("Conveyors")->child(1);
    EXPECT_NEAR(glm::length(panel->transform().position() - (segment->transform().position() + glm::vec3(0, 2, 0))),
                0.0f, 1e-4f);
    EXPECT_NE(panel->transform().position(), first);
}

TEST_F(FarmSceneTest, ABoughtDecorationDropsIntoPlace) {
    open();
    CurrencyMgr::Instance().AddDiamond(100);
    // The decoration offer depends on the conveyor level, so a segment has to be bought before the
    // decoration panel can appear.
    view().conveyorDiamondButton()->click();
    frames(1);
    ASSERT_EQ(view().ShownDecorations(), 0);
    auto* panel = view().decorationPanel();
    ASSERT_TRUE(panel && panel->treeActive()) << "conveyor level 1 offers the first decoration";
    view().decorationButton()->click();
    frames(1);
    EXPECT_EQ(FarmMgr::Instance().DecorationCount(), 1);
    EXPECT_EQ(view().ShownDecorations(), 1);
    EXPECT_FALSE(panel->treeActive()) << "nothing more is offered until the next segment";
    // Owning the decoration and showing it take one frame, but the fall takes longer; its height
    // is read only after a second, when it has come to rest.
    seconds(1.0);
    auto* deco = farmRoot()->find("Decoration/Points")->child(0);
    EXPECT_NEAR(deco->transform().localPosition().y, -4.0f, 1e-3f) << "it lands on the ground";
}

TEST_F(FarmSceneTest, ATruckTakesTheDroppedMineralsAndThePileFills) {
    auto* site = FarmMgr::Instance().GetFarmFactoryInfoFromID(1);
    ASSERT_NE(site, nullptr);
    // Opens the site by writing its state, which skips the conveyor levels and diamonds an unlock
    // needs. It is done before the farm is shown, so that the site is already working when the
    // views appear.
    site->SetState(FarmFactoryState::Unlcok);
    open();
    auto* truck = FarmViewMgr::Instance().CurrentTrunk();
    ASSERT_NE(truck, nullptr);
    const int before = FarmMgr::Instance().CollectCount();
    // The first product, its ride, the car's round, the batch and the first mineral's ride take about a minute.
    for (int i = 0; i < 150 * 60 && truck->MineCount() == 0; ++i) frames(1);
    // The loop above ends either with a mineral in the truck or after 150 s of game time; this
    // assertion tells the two apart.
    ASSERT_GT(truck->MineCount(), 0u) << "a mineral fell into the parked truck";
    EXPECT_GT(FarmMgr::Instance().CollectCount(), before);
    // It lies in the bed, inside the truck's height band, and rides with the truck.
    seconds(2.5);
    auto* mineView = FarmViewMgr::Instance().GetMineView(site);
    ASSERT_NE(mineView, nullptr);
    auto* pile = FarmViewMgr::Instance().collectView();
    // Two gold pieces are shown per collected mineral, up to 20: a count of 3 shows 6 pieces, and
    // from 10 on the pile looks the same.
    EXPECT_EQ(pile->ShownGoldPieces(), std::min(2 * FarmMgr::Instance().CollectCount(), 20));
    ASSERT_TRUE(pile->button() && pile->button()->object()->treeActive());
    // Read right before the press, so that the rise checked below comes from emptying the pile.
    const double cash = CurrencyMgr::Instance().Gold();
    pile->button()->click();
    frames(1);
    EXPECT_EQ(FarmMgr::Instance().CollectCount(), 0);
    EXPECT_GT(CurrencyMgr::Instance().Gold(), cash);
    EXPECT_FALSE(pile->button()->object()->treeActive()) << "an empty pile hides its panel";
}

TEST_F(FarmSceneTest, AFullTruckDrivesOffWhileTheNextOneDrivesIn) {
    open();
    auto& views = FarmViewMgr::Instance();
    FarmTrunkView* full = views.CurrentTrunk();
    ASSERT_NE(full, nullptr);
    // Registered before the first mineral goes in, so that a call for a new truck sent too early
    // would be counted as well.
    farm_probe::Probe calls(SendType::AddNewTrunk);
    // The test owns the minerals and the truck gets plain pointers. Growing the vector moves the
    // owners but not the minerals, so those pointers stay valid until the truck hands them back.
    std::vector<std::unique_ptr<FarmMinerItemView>> minerals;
    for (int i = 0; i < FarmTrunkView::COLLECT_COUNT; ++i) {
        minerals.push_back(std::make_unique<FarmMinerItemView>(nullptr, 10.0f));
        minerals.back()->SetData();
        full->AddMine(minerals.back().get());
        // The new truck is called exactly once, by the mineral that fills the last place. The
        // earlier ones must leave the count at 0.
        EXPECT_EQ(calls.count, i + 1 == FarmTrunkView::COLLECT_COUNT ? 1 : 0) << "after mineral " << i + 1;
    }
    EXPECT_EQ(full->CollectViewState, FarmTrunkState::Hide);
    FarmTrunkView* next = views.CurrentTrunk();
    ASSERT_NE(next, full);
    EXPECT_EQ(next->CollectViewState, FarmTrunkState::Show);
    // No frame has run since the last mineral, so the new truck must still stand exactly at its
    // spawn point.
    EXPECT_FLOAT_EQ(next->object()->transform().localPosition().x, FarmTrunkView::spawnPoint.x);
    // Both drives start at the same moment. At 3.1 s the 3 s drive in is over and the 4 s drive
    // out is not; the further second below brings the clock to 4.1 s, past both.
    seconds(3.1);
    EXPECT_EQ(next->CollectViewState, FarmTrunkState::Collect) << "it arrives after 3 s";
    EXPECT_NEAR(next->object()->transform().localPosition().x, FarmTrunkView::showPoint.x, 1e-3f);
    EXPECT_TRUE(full->IsUse) << "the full one is still on its 4 s way out";
    seconds(1.0);
    EXPECT_FALSE(full->IsUse);
    EXPECT_FALSE(full->object()->selfActive());
    for (auto& m : minerals) EXPECT_FALSE(m->isUse) << "its minerals were handed back";
}

TEST_F(FarmSceneTest, AnUpgradedTrackShowsItsNextModel) {
    auto* site = FarmMgr::Instance().GetFarmFactoryInfoFromID(1);
    site->SetState(FarmFactoryState::Unlcok);
    open();
    auto* mineView = FarmViewMgr::Instance().GetMineView(site);
    ASSERT_NE(mineView, nullptr);
    ASSERT_TRUE(mineView->upgradeButton()->object()->treeActive()) << "an open site shows its upgrade button";
    EXPECT_FALSE(mineView->unlockButton()->object()->treeActive());
    ASSERT_EQ(mineView->levelModel(FactoryUpgradeType::Drill)->name(), "Lv1");
    CurrencyMgr::Instance().AddDiamond(1000);
    // The last argument is the number of levels to buy. Models are named from 1 while levels count
    // from 0, so two levels lead from Lv1 to Lv3.
    ASSERT_EQ(PlayerActions::Call("farm.upgrade", {"1", "Drill", "2"}), "");
    frames(30);
    EXPECT_EQ(mineView->levelModel(FactoryUpgradeType::Drill)->name(), "Lv3");
    EXPECT_TRUE(mineView->levelModel(FactoryUpgradeType::Drill)->selfActive());
    // The car's track was not upgraded, so its model must stay: tracks change their models
    // independently.
    EXPECT_EQ(mineView->levelModel(FactoryUpgradeType::Car)->name(), "Lv1");
}

TEST_F(FarmSceneTest, TheBubbleShowsAndHidesOnItsClock) {
    open();
    auto* bubble = FarmViewMgr::Instance().bubbleView();
    ASSERT_NE(bubble, nullptr);
    auto* cycle = FarmRandomRewardMgr::Instance().GetView(RandomRewardType::Diamond);
    // Line the test up with the start of a cool-down.
    cycle->state = RandomRewardState::CoolDown;
    cycle->curTime = 0.0f;
    frames(1);
    // Time since the cool-down began, with the single frame above ignored: hidden at 59 s, shown
    // at 60.5 s, still shown at 179.5 s, gone at 181 s and back at 241 s. The checks thus lie
    // close to the changes at 60, 180 and 240 s.
    seconds(59.0);
    EXPECT_FALSE(bubble->object()->treeActive());
    seconds(1.5);
    ASSERT_TRUE(bubble->object()->treeActive()) << "60 s after the cool-down began";
    auto* spot = bubble->spot();
    seconds(119.0);
    EXPECT_TRUE(bubble->object()->treeActive());
    seconds(1.5);
    EXPECT_FALSE(bubble->object()->treeActive()) << "left alone it goes after 120 s";
    seconds(60.0);
    ASSERT_TRUE(bubble->object()->treeActive());
    EXPECT_NE(bubble->spot(), spot) << "never twice in a row on one spot";
}

TEST_F(FarmSceneTest, ATappedBubblePaysItsDiamondsAfterTheAd) {
    testing_support::startAds([this] { frames(1); });
    open();
    auto* bubble = FarmViewMgr::Instance().bubbleView();
    auto* cycle = FarmRandomRewardMgr::Instance().GetView(RandomRewardType::Diamond);
    cycle->state = RandomRewardState::CoolDown;
    // Starts the cool-down at its full length, so that the bubble comes up within the next frames
    // and not after a minute's wait. The 40 frames leave time for it to appear and for its button
    // to become active.
    cycle->curTime = RandomRewardView::coolDownTime;
    frames(40);
    ASSERT_TRUE(bubble->button() && bubble->button()->object()->treeActive());
    const double diamonds = CurrencyMgr::Instance().Diamond();
    // Taken before the press, so that the expected sum does not depend on what the cycle does with
    // its reward once it is paid.
    const double reward = cycle->reward;
    bubble->button()->click();
    // The press only starts the ad. The helper runs the game through the callback until the ad has
    // been watched, and the diamonds are compared after that.
    testing_support::watchAd([this] { frames(1); });
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), diamonds + reward);
    frames(40);
    EXPECT_FALSE(bubble->object()->treeActive());
}

TEST_F(FarmSceneTest, ATapOnTheBubbleItselfPlaysItsAd) {
    testing_support::startAds([this] { frames(1); });
    open();
    auto* bubble = FarmViewMgr::Instance().bubbleView();
    auto* cycle = FarmRandomRewardMgr::Instance().GetView(RandomRewardType::Diamond);
    cycle->state = RandomRewardState::CoolDown;
    cycle->curTime = RandomRewardView::coolDownTime;
    frames(40);
    ASSERT_TRUE(bubble->object()->treeActive());
    // The middle of the ball, below its price button: the collider takes the tap.
    const glm::vec3 at = view().camera()->worldToScreen(bubble->object()->transform().position());
    auto& input = app->engine().input();
    ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < app->engine().device().screenWidth &&
                at.y < app->engine().device().screenHeight)
        << "every spot is in the farm's first view";
    // Press and release at one point, a frame apart, make a tap; movement in between could be
    // taken for a pan.
    input.pushPress(glm::vec2(at));
    frames(1);
    input.pushRelease(glm::vec2(at));
    frames(1);
    EXPECT_NE(cycle->state, RandomRewardState::Show);
    // Read after the tap but before the ad is watched, which pins the payment to the ad and not to
    // the tap.
    const double diamonds = CurrencyMgr::Instance().Diamond();
    testing_support::watchAd([this] { frames(1); });
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), diamonds + cycle->reward);
}

TEST_F(FarmSceneTest, NoBubbleWhileItsAdIsCappedForTheDay) {
    auto* ads = ZarnGames::AdManager::Instance();
    // Ten bubbles' ads watched today (a player without ads is paid at once, and counted all the same).
    const auto level = ads->removeADType;
    ads->removeADType = ZarnGames::RemoveADType::Plus;
    for (int i = 0; i < ZarnGames::AdManager::MaxRewardPlusCount; ++i)
        ads->ShowRewardAD(ZarnGames::AdType::FreeDiamond, [] {});
    ads->removeADType = level;
    ASSERT_TRUE(ads->IsMaxRewardPlusCount(ZarnGames::AdType::FreeDiamond));
    open();
    auto* cycle = FarmRandomRewardMgr::Instance().GetView(RandomRewardType::Diamond);
    cycle->state = RandomRewardState::CoolDown;
    cycle->curTime = 0.0f;
    // Without the cap the bubble would come up after 60 s and stay for 120 s, so at 130 s it would
    // be in plain view. A cycle still in cool-down at that moment shows that it was held back.
    seconds(130.0);
    EXPECT_EQ(cycle->state, RandomRewardState::CoolDown);
    EXPECT_FALSE(FarmViewMgr::Instance().bubbleView()->object()->treeActive());
}

}  // namespace

// A player who sees no building panel drags the farm towards it until it is in reach, then presses it: every
// building's panel can be reached inside the pan limits, and a press where it is drawn opens its CEO's window.
TEST_F(FarmSceneTest, EveryBuildingPanelCanBeDraggedIntoReachAndPressed) {
    CEOMgr::Instance().SetHireCount(99);  // every building's panel is offered
    // The first floor's window, which the set-up's build brings, is closed first.
    for (int i = 0; i < 30 * 60 && !WindowMgr::Instance().IsOpen("NewFloorWindow"); ++i) frames(1);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("NewFloorWindow"));
    NewFloorWindow::Instance()->btnOK->click();
    seconds(3.0);
    open();
    auto& input = app->engine().input();
    const auto& dev = app->engine().device();
    const glm::vec2 screen(static_cast<float>(dev.screenWidth), static_cast<float>(dev.screenHeight));
    const glm::vec2 centre = screen * 0.5f;
    // In reach means inside the middle 80 % of the width and 60 % of the height, which keeps the
    // press away from the screen's edges. On a screen of 1000 by 2000 that is x from 100 to 900
    // and y from 400 to 1600.
    auto inReach = [&](glm::vec2 p) {
        return p.x > screen.x * 0.1f && p.x < screen.x * 0.9f && p.y > screen.y * 0.2f && p.y < screen.y * 0.8f;
    };
    ASSERT_EQ(view().BuildingCount(), 4u);
    for (size_t i = 0; i < view().BuildingCount(); ++i) {
        SCOPED_TRACE("building " + std::to_string(i + 1));
        auto* button = view().buildingButton(i);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->object()->treeActive());
        // Works out the panel's centre on screen anew at each call, because every drag moves it; a
        // stored value would be stale after the first.
        auto at = [&] { return engine::ui::placement::of(button->object()).screenRect().center(); };
        // Each drag starts mid-screen and pulls the ground, panel included, towards the middle; half the way is
        // enough, as the ground moves faster than the finger. The pan limits must let it get there.
        for (int drag = 0; drag < 12 && !inReach(at()); ++drag) {
            glm::vec2 step = (centre - at()) * 0.5f;
            // Keeps the finger on the screen: starting from the centre, 40 % either way ends
            // between 10 % and 90 %. On a width of 1000, a panel 2000 pixels away asks for a step
            // of 1000 and gets 400, and the following drags cover the rest.
            step = glm::clamp(step, -screen * 0.4f, screen * 0.4f);
            input.pushPress(centre);
            frames(1);
            input.pushMove(centre + step);
            frames(1);
            input.pushRelease(centre + step);
            frames(60);
        }
        ASSERT_TRUE(inReach(at())) << "the panel stays at " << at().x << ", " << at().y;
        // Presses at the place where the button is drawn and reports what was hit, so a button
        // covered by something else fails here, which a direct click would not notice.
        const auto report = app->engine().ui().clickObject(button->object());
        ASSERT_TRUE(report.ok) << "the press hits " << (report.hit ? report.hitPath : std::string("nothing"));
        frames(3);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("FarmUpgradeWindow"));
        // The window is closed, and seen to be closed, before the next building, so that it cannot
        // catch the next drag or satisfy the next check that a window opened.
        FarmUpgradeWindow::Instance()->btnClose->click();
        frames(60);
        ASSERT_FALSE(WindowMgr::Instance().IsOpen("FarmUpgradeWindow"));
    }
}
