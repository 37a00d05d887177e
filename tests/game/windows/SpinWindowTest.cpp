/*
 * Spins the prize wheel and checks where it stops, what it pays and when it may be used. SpinMgr
 * holds the draw, readable as PendingIndex and PendingValue while the wheel turns, and SpinWindow
 * turns the wheel to the matching sector. The prize reaches the wallet after the turn, so the
 * tests step frames between the tap and the checks. The first spin of the day is free and the next
 * one goes through an ad.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/PlayerActions.h"
#include "game/progression/SpinMgr.h"
#include "game/windows/SpinWindow.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"
#include "tests/support/Ads.h"

namespace {

using game::RewardType;
using game::SpinMgr;
using game::SpinWindow;
using game::WindowMgr;

// Angles compared on the circle.
float onCircle(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }

class SpinWindowTest : public factory_windows_test::ShippedWindowFixture {
protected:
    SpinWindow* open() {
        WindowMgr::Instance().OpenWindow<SpinWindow>();
        frames(30);
        return SpinWindow::Instance();
    }
    static double gold() { return game::CurrencyMgr::Instance().Gold(); }
    static double diamonds() { return game::CurrencyMgr::Instance().Diamond(); }
    // The sector showing the slot with that Index.
    static const game::SpinView* sectorOf(SpinWindow* win, int index) {
        // Sectors without a slot are skipped. The search goes by the Index of the slot's row, not
        // by position in viewList, and gives null when nothing matches.
        for (const auto& v : win->viewList)
            if (v.spinInfo && v.spinInfo->refSpin->Index == index) return &v;
        return nullptr;
    }
};

TEST_F(SpinWindowTest, OneSectorPerSlotAroundTheWheel) {
    SpinWindow* win = open();
    ASSERT_NE(win, nullptr);
    const auto& slots = SpinMgr::Instance().infoList;
    ASSERT_EQ(slots.size(), 8u);
    // There may be more sectors than slots; the loop checks the first eight.
    ASSERT_GE(win->viewList.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        const game::SpinView& v = win->viewList[i];
        // Addresses are compared: the sector has to point at the manager's own entry, not at a
        // copy.
        EXPECT_EQ(v.spinInfo, &slots[i]);
        // Eight slots share 360 degrees, 45 each, so sector 3 sits at -135.
        EXPECT_FLOAT_EQ(v.angle, -45.0f * static_cast<float>(i));
        EXPECT_TRUE(v.ItemGO->treeActive());
        const bool diamond = slots[i].refSpin->RewardType == RewardType::Diamond;
        ASSERT_NE(v.imgIcon->sprite, nullptr);
        EXPECT_NE(v.imgIcon->sprite->name.find(diamond ? "diamond_00" : "coin_02"), std::string::npos);
        if (diamond) {
            EXPECT_EQ(v.txtCount->text, std::to_string(slots[i].refSpin->Value));
        }
    }
}

TEST_F(SpinWindowTest, TheFreeSpinThenAnAdSpinEachPayTheirPrizeOnce) {
    SpinWindow* win = open();
    ASSERT_NE(win, nullptr);
    factory_windows_test::BusProbe bus;
    bus.listen({game::SendType::ShowFlyCoin, game::SendType::AddSpinCount});
    ASSERT_EQ(SpinMgr::Instance().FreeSpinsLeft(), 1);

    // The single free spin is used up in the first pass, which is why the second one needs an ad.
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin == 0 ? "free spin" : "ad spin");
        const int adsBefore = rewardAds();
        const double gold0 = gold(), diamonds0 = diamonds();
        tap(win->btnSpin);
        if (spin == 1) frames(testing_support::kAdFrames);  // the ad plays first
        EXPECT_EQ(rewardAds() - adsBefore, spin == 0 ? 0 : 1);
        ASSERT_TRUE(win->IsSpinning());
        // The draw is already made when the wheel starts. It is read now because the pending index
        // is back at 0 once the prize is paid.
        const int index = SpinMgr::Instance().PendingIndex();
        const double value = SpinMgr::Instance().PendingValue();
        const game::SpinInfo* slot = SpinMgr::Instance().GetSpinInfo(index);
        ASSERT_NE(slot, nullptr);

        // Neither a second spin, the close button nor a tap outside is taken while the wheel turns.
        tap(win->btnSpin);
        if (spin == 1) frames(testing_support::kAdFrames);  // the ad plays first
        // The count has not moved since the first tap, so the tap during the turn asked for no
        // further ad.
        EXPECT_EQ(rewardAds() - adsBefore, spin == 0 ? 0 : 1);
        tap(win->btnClose);
        win->CloseWindow();
        EXPECT_TRUE(isOpen("SpinWindow"));
        // Nothing is paid while the wheel is still turning.
        EXPECT_DOUBLE_EQ(gold(), gold0);

        frames(200);  // past the three seconds of the turn
        EXPECT_FALSE(win->IsSpinning());
        // The drawn sector stops under the pointer, where sector 0 started, after at least three turns.
        EXPECT_NEAR(onCircle(win->WheelAngle() + sectorOf(win, index)->angle), 0.0f, 0.01f);
        // Three full turns are 1080 degrees. For example, sector 2 sits at -90, so a stop at 1170
        // brings it to 1080, which is 0 on the circle.
        EXPECT_GE(win->WheelAngle(), 1080.0f);
        const bool diamond = slot->refSpin->RewardType == RewardType::Diamond;
        // Gold is paid rounded to a whole number, diamonds exactly as drawn.
        EXPECT_DOUBLE_EQ(gold() - gold0, diamond ? 0.0 : std::round(value));
        EXPECT_DOUBLE_EQ(diamonds() - diamonds0, diamond ? value : 0.0);
        EXPECT_EQ(SpinMgr::Instance().PendingIndex(), 0);
        // The probe lives through both passes, so its counts add up: 1 after the free spin, 2
        // after the ad spin.
        EXPECT_EQ(bus.count(game::SendType::ShowFlyCoin), spin + 1);
        EXPECT_EQ(bus.count(game::SendType::AddSpinCount), spin + 1);
        // Further frames give a second payment the time to show itself.
        frames(200);
        EXPECT_DOUBLE_EQ(diamonds() - diamonds0, diamond ? value : 0.0);
    }
    EXPECT_EQ(game::ZarnGames::AdManager::Instance()->lastAdType, game::ZarnGames::AdType::spin);

    // Closing works again once the wheel has stopped.
    tap(win->btnClose);
    EXPECT_FALSE(isOpen("SpinWindow"));
}

TEST_F(SpinWindowTest, TheButtonSaysFreeUntilTheDaysFreeSpinIsUsed) {
    SpinWindow* win = open();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->txtSpin, nullptr);
    ASSERT_NE(win->imgAd, nullptr);
    EXPECT_EQ(win->txtSpin->text, "Free");
    EXPECT_FALSE(win->imgAd->object()->treeActive());
    tap(win->btnSpin);
    // Read straight after the tap: the label changes when the free spin is taken, without waiting
    // for the wheel to stop.
    EXPECT_EQ(win->txtSpin->text, "SPIN");
    EXPECT_TRUE(win->imgAd->object()->treeActive());
}

TEST_F(SpinWindowTest, TheSpinActionPressesTheWheelsButtons) {
    // A new player's display shows no spin button yet.
    EXPECT_EQ(game::PlayerActions::Call("spin", {}), "the spin button is not shown");
    EXPECT_FALSE(isOpen("SpinWindow"));
    SpinWindow* win = open();
    ASSERT_NE(win, nullptr);
    // With the window open the action succeeds, and an empty string means done.
    EXPECT_EQ(game::PlayerActions::Call("spin", {}), "");
    EXPECT_TRUE(win->IsSpinning());
    EXPECT_EQ(game::PlayerActions::Call("spin", {}), "the wheel is turning");
    frames(200);
    // The action used the day's free spin just as a tap would, and the refused second call left no
    // draw waiting.
    EXPECT_EQ(SpinMgr::Instance().FreeSpinsLeft(), 0);
    EXPECT_EQ(SpinMgr::Instance().PendingIndex(), 0);
}

}  // namespace
