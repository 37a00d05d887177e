/*
 * Checks the guide's pointing hand and the buttons it unlocks, in the shipped main window. Opening
 * a guide step and sending the refresh message makes each marker decide whether its button and its
 * hand show. One test walks through the steps directly, the other plays a new player's start until
 * the game reaches the first step by itself. Both begin with a guide that has reached no step.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/GuideMgr.h"
#include "game/scene/FactoryUI.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/ui/GuideClickProxy.h"
#include "game/ui/MainWindow.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

using namespace game;

namespace {

class GuideClickProxyTest : public factory_windows_test::ShippedWindowFixture {
protected:
    void SetUp() override {
        ShippedWindowFixture::SetUp();
        if (WindowMgr::Instance().IsOpen("WorldTipWindow")) WindowMgr::Instance().CloseWindow("WorldTipWindow");
        settle();
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
    }
    // Every marker of the heads-up display by its step.
    std::map<GuideType, GuideClickProxy*> markers() const {
        // Starts from a copy of the bottom panel's markers and adds the top panel's. A step
        // present in both would keep only the top one, which the size check in the first test
        // would reveal.
        std::map<GuideType, GuideClickProxy*> all = main->bottomPanelProxy->GuideDic;
        for (auto& [type, marker] : main->topPanelProxy->GuideDic) all[type] = marker;
        return all;
    }
    // Null while no factory view is current, so callers must check it before use.
    FactoryUI* unlockPanel() {
        FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
        return view ? view->GetFactoryUI() : nullptr;
    }
    // Reads the hand's own flag, which can be set while a parent is hidden. A marker without a
    // hand counts as not shown.
    static bool handShown(const GuideClickProxy* m) { return m->clickTR && m->clickTR->selfActive(); }

    MainWindow* main = nullptr;
};

// Each feature button waits for its step, carries the hand while its step is the newest, and keeps the button
// once the guide has gone on.
TEST_F(GuideClickProxyTest, EachFeatureButtonShowsAtItsStepWithTheHandUntilTheNextStep) {
    const std::map<GuideType, std::string> expected = {
        {GuideType::Collect, "btnCollect"},
        {GuideType::Farm, "btnFarmBuild"},
        {GuideType::Mission, "btnMisson"},
        {GuideType::Spin, "btnSpin"},
        {GuideType::Shop, "btnShop"},
        {GuideType::Upgrade, "btnUpgrade"},
        {GuideType::Tip, "Tip"},
        {GuideType::Achievenment, "btnAchievement"},
    };
    auto all = markers();
    // Together with the lookup by type below, equal sizes mean there is no marker beyond the ones
    // listed.
    ASSERT_EQ(all.size(), expected.size());
    for (auto& [type, name] : expected) {
        ASSERT_TRUE(all.count(type)) << name;
        EXPECT_EQ(all[type]->object()->name(), name);
        ASSERT_NE(all[type]->clickTR, nullptr) << name << " has its hand";
        // A new player has reached no step: every marked button waits, hand included.
        EXPECT_FALSE(all[type]->object()->selfActive()) << name;
        EXPECT_FALSE(handShown(all[type])) << name;
    }
    // Walks the enum by number, so the order of its values is the order of the guide. Map has no
    // marker, so at that step no hand may show.
    for (int step = static_cast<int>(GuideType::Collect); step <= static_cast<int>(GuideType::Map); ++step) {
        const auto reached = static_cast<GuideType>(step);
        // The step is opened before it is announced, so the guide's state and the message agree
        // when the markers react.
        GuideMgr::Instance().OpenGuide(reached);
        Send::SendMsg(SendType::GuildRefresh, MakeArgs(reached));
        for (auto& [type, marker] : all) {
            SCOPED_TRACE(std::string(engine::enumName(type)) + " at step " + std::string(engine::enumName(reached)));
            // The button uses "reached or passed", the hand "exactly this step". A marker one step
            // behind keeps its button without the hand, and one step ahead shows neither.
            EXPECT_EQ(marker->object()->selfActive(), step >= static_cast<int>(type));
            EXPECT_EQ(handShown(marker), step == static_cast<int>(type));
        }
    }
    // The hand goes when asked; the button stays.
    GuideClickProxy* spin = all[GuideType::Spin];
    // The loop ended at Map, where this hand is hidden. Refreshing with the marker's own step
    // brings it back, so HideGuid has something to hide.
    spin->Refresh(GuideType::Spin);
    ASSERT_TRUE(handShown(spin));
    spin->HideGuid();
    EXPECT_FALSE(handShown(spin));
    EXPECT_TRUE(spin->object()->selfActive());
}

// A new player's first minutes: the hand is on floor 1's "Free"; once the floor produces, the collect button
// appears with the hand, and collecting takes the hand away.
TEST_F(GuideClickProxyTest, ANewPlayersHandGoesFromTheFirstFloorToTheCollectButton) {
    FactoryUI* panel = unlockPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->guideHand.get(), nullptr);
    EXPECT_TRUE(panel->guideHand->treeActive()) << "the first press is pointed at";

    GuideClickProxy* collect = main->bottomPanelProxy->GuideDic.at(GuideType::Collect);
    ASSERT_TRUE(floor(1, 1)->TryUnlock(true, false));  // free
    // The same panel object is looked at after the unlock. Its own flag must be off, so a hidden
    // parent would not be enough.
    EXPECT_FALSE(panel->guideHand->selfActive()) << "floor 2's panel carries no hand";
    // Waits up to 1200 frames, 20 s of play, and stops as soon as a step opens. The ASSERT then
    // tells a timeout or a different step from success.
    for (int i = 0; i < 1200 && GuideMgr::Instance().GuideID() == GuideType::None; ++i) frames(1);
    ASSERT_EQ(GuideMgr::Instance().GuideID(), GuideType::Collect) << "the floor's first coin reaches the collect step";
    // A copy, because closing windows changes the list of open ones while the loop walks it.
    const std::vector<std::string> openNow = WindowMgr::Instance().openNow;
    for (const std::string& name : openNow)
        if (name != "MainWindow" && name != "TopDataWindow") WindowMgr::Instance().CloseWindow(name);
    settle();
    EXPECT_TRUE(collect->object()->treeActive());
    EXPECT_TRUE(handShown(collect));

    // Gives the floor something to collect before the press. The hand must then go through the
    // real button, not through a direct call to the marker.
    FactoryMgr::Instance().GetCurrentFactory()->SetCoin(100);
    tap(main->bottomPanelProxy->btnCollect);
    EXPECT_FALSE(handShown(collect));
    EXPECT_TRUE(collect->object()->treeActive());
}

}  // namespace
