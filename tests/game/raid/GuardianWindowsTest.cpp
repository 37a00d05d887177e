// The guardian list, choice and details windows, and the chest-and-key game, on the shipped game: a guardian
// chosen for a floor lands on it, the button says what it will do, upgrades spend EXP, and the key game pays
// each chest once.
#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/ActionHelpers.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/RewardSoldierWindow.h"
#include "game/raid/SoldierDataWindow.h"
#include "game/raid/SoldiersWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/raid/RaidGame.h"
#include "tests/support/Ads.h"

using namespace game;
using raid_test::Profile;

namespace {

// A null object counts as not shown, so an EXPECT_FALSE on this also passes when the window has no
// such object at all; the EXPECT_TRUE checks are the ones that prove it exists.
bool shown(engine::SceneObject* go) { return go && go->treeActive(); }
bool shown(engine::Component* c) { return c && shown(c->object()); }

// Each helper opens a window the way a player would reach it, then runs 30 frames so that it is
// settled before the test reads or presses anything. The references returned are to the windows'
// own instances, not copies.
class GuardianWindowsTest : public raid_test::RaidGame {
protected:
    // The choice window as an empty guard post of `floorID` opens it.
    ChooseSoldierWindow& choiceFor(int floorID) {
        ChooseSoldierWindow* w = ChooseSoldierWindow::Instance();
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, so they can't
        // be used in a function that returns a reference.
        EXPECT_NE(w, nullptr);
        w->SetData(&floor(floorID));
        WindowMgr::Instance().OpenWindow<ChooseSoldierWindow>();
        frames(30);
        return *w;
    }
    SoldiersWindow& list() {
        SoldiersWindow* w = SoldiersWindow::Instance();
        EXPECT_NE(w, nullptr);
        WindowMgr::Instance().OpenWindow<SoldiersWindow>();
        frames(30);
        return *w;
    }
    // Finds a cell by the address of the guardian it shows. Proxies that are not shown are passed
    // over, so a guardian without a visible cell gives nullptr, which callers must check before
    // using the result.
    ChooseSoldierItemView* cell(SoldierListView& v, int id) {
        for (auto& c : v.itemProxyList)
            if (c->IsShown() && c->CurSoldierInfo == &guardian(id)) return c.get();
        return nullptr;
    }
    // A tap on the guardian's cell: its details open.
    SoldierDataWindow& details(SoldierListView& v, int id) {
        ChooseSoldierItemView* c = cell(v, id);
        EXPECT_NE(c, nullptr);
        if (c) {
            EXPECT_TRUE(actions::press(c->btn));
        }
        frames(30);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen(SoldierDataWindow::kName));
        return *SoldierDataWindow::Instance();
    }
};

TEST_F(GuardianWindowsTest, GuardianChosenForAFloorLandsOnItAndMovesBetweenFloors) {
    // Guardian 102 is unlocked through its saved key; 101 needs no key, as a plain start already
    // gives it a cell.
    start({{"IS_SOLDIER_UNLOCK_102", int64_t{1}}});
    ChooseSoldierWindow& choice = choiceFor(2);
    ChooseSoldierItemView* c = cell(choice.list, 101);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(shown(c->workingGO)) << "a free guardian shows no at-work mark";
    SoldierDataWindow& d = details(choice.list, 101);
    ASSERT_TRUE(shown(d.btnSure));
    EXPECT_EQ(d.txtSure->text, "Assign");
    EXPECT_FALSE(shown(d.txtPos));
    ASSERT_TRUE(actions::press(d.btnSure));
    // No frame runs between the press and these checks: the assignment, the button's new text and
    // the at-work mark must all be in place when the press returns.
    EXPECT_EQ(floor(2).UseSoldierInfo, &guardian(101));
    EXPECT_EQ(guardian(101).CurFloorInfo, &floor(2));
    EXPECT_EQ(d.txtSure->text, "Remove");
    EXPECT_TRUE(shown(d.txtPos));
    EXPECT_EQ(d.txtPos->text, floor(2).GetPos());
    EXPECT_TRUE(shown(c->workingGO));
    EXPECT_EQ(c->txtWorking->text, "Mine " + floor(2).GetPos());
    ASSERT_TRUE(actions::press(d.btnClose));
    ASSERT_TRUE(actions::press(choice.btnClose));
    frames(30);

    // Opened from floor 4's post, the same guardian is moved, not copied.
    ChooseSoldierWindow& other = choiceFor(4);
    SoldierDataWindow& d4 = details(other.list, 101);
    // The guardian is at work on floor 2 here, yet the button offers to assign it: the text
    // depends on whether it stands on the floor the choice was opened for, not on whether it is
    // working.
    EXPECT_EQ(d4.txtSure->text, "Assign");
    ASSERT_TRUE(actions::press(d4.btnSure));
    EXPECT_EQ(floor(4).UseSoldierInfo, &guardian(101));
    // The old floor must let go of the guardian, or two floors would point to the same one.
    EXPECT_EQ(floor(2).UseSoldierInfo, nullptr);
    EXPECT_EQ(app->engine().prefs().getInt("SAVE_SOLDIER_FLOOR_ID_101", 0), 4);
    // And Remove takes it off.
    EXPECT_EQ(d4.txtSure->text, "Remove");
    ASSERT_TRUE(actions::press(d4.btnSure));
    // The link is held on both sides, floor to guardian and guardian to floor, so removal has to
    // clear both.
    EXPECT_EQ(floor(4).UseSoldierInfo, nullptr);
    EXPECT_EQ(guardian(101).CurFloorInfo, nullptr);
}

TEST_F(GuardianWindowsTest, PlaceAndRemoveActionsGoThroughTheWindows) {
    start();
    // The arguments are the floor, then the guardian. An action returns an empty string when it
    // succeeds and a text when it is refused.
    ASSERT_EQ(call("guardian.place", {"3", "101"}), "");
    EXPECT_EQ(floor(3).UseSoldierInfo, &guardian(101));
    EXPECT_NE(call("guardian.place", {"3", "101"}), "") << "already there";
    ASSERT_EQ(call("guardian.remove", {"3"}), "");
    EXPECT_EQ(floor(3).UseSoldierInfo, nullptr);
    // The floor was emptied just above, so there is nobody left to remove.
    EXPECT_NE(call("guardian.remove", {"3"}), "");
    EXPECT_NE(call("guardian.place", {"3", "105"}), "") << "a locked guardian has no cell";
    frames(30);
    EXPECT_FALSE(ChooseSoldierWindow::IsOpen());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(SoldierDataWindow::kName));
}

TEST_F(GuardianWindowsTest, DetailsFromTheListOfferNoFloorButton) {
    // The saved ids put guardian 101 on floor 1 from the start, so the details have a place to
    // show even though no floor opened them.
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}}, {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}}});
    SoldiersWindow& l = list();
    SoldierDataWindow& d = details(l.list, 101);
    EXPECT_FALSE(shown(d.btnSure));
    EXPECT_TRUE(shown(d.txtPos)) << "it still says where the guardian stands";
    EXPECT_EQ(d.txtName->text, "Rookie Rick");
    EXPECT_EQ(d.txtQuality->text, "Common Guardian");
    EXPECT_EQ(d.txtLevel->text, "Lv.1");
    int stars = 0;
    for (auto* s : d.starList) stars += shown(s);
    EXPECT_EQ(stars, 1);
}

TEST_F(GuardianWindowsTest, UpgradeSpendsTheExpAndRaisesTheLevel) {
    start();
    // Taken before the upgrade and used below to give exactly 5 EXP more than it costs.
    const int64_t need = guardian(101).upgradeExp;
    ASSERT_GT(need, 0);
    SoldiersWindow& l = list();
    SoldierDataWindow& d = details(l.list, 101);
    // Short of EXP: only the ad upgrade shows, and the upgrade action says why.
    EXPECT_FALSE(shown(d.btnUpgrade));
    EXPECT_TRUE(shown(d.btnUpgradeAD));
    EXPECT_NE(call("guardian.upgrade", {"101"}), "");
    frames(30);

    guardian(101).AddExp(need + 5);
    // The list and the details are opened again after the EXP is added, so the buttons are read
    // from a fresh opening.
    SoldierDataWindow& again = details(list().list, 101);
    ASSERT_TRUE(shown(again.btnUpgrade));
    EXPECT_FALSE(shown(again.btnUpgradeAD));
    EXPECT_TRUE(shown(cell(l.list, 101)->upgradeTip));
    ASSERT_TRUE(actions::press(again.btnUpgrade));
    EXPECT_EQ(guardian(101).SoldierLevel(), 2);
    // The cost is subtracted, not the whole store: need + 5 - need leaves 5, which also relies on
    // the guardian starting with no EXP.
    EXPECT_EQ(guardian(101).SoldierExp(), 5);
    EXPECT_EQ(again.txtLevel->text, "Lv.2");
    EXPECT_EQ(app->engine().prefs().getInt("SOLDIER_LEVEL_101", 0), 2);
    // Spent: back to the ad upgrade.
    EXPECT_FALSE(shown(again.btnUpgrade));
    EXPECT_TRUE(shown(again.btnUpgradeAD));
}

TEST_F(GuardianWindowsTest, SortButtonNamesTheOrderAndStepsIt) {
    // With 110 unlocked beside 101 the list has two cells to sort.
    start({{"IS_SOLDIER_UNLOCK_110", int64_t{1}}});
    SoldiersWindow& l = list();
    EXPECT_EQ(l.txtSortDes->text, "Sort By Rarity");
    ASSERT_NE(cell(l.list, 110), nullptr);
    ASSERT_TRUE(actions::press(l.btnSort));
    EXPECT_EQ(l.txtSortDes->text, "Sort By Status");
    ASSERT_TRUE(actions::press(l.btnSort));
    EXPECT_EQ(l.txtSortDes->text, "Sort By Level");
    ASSERT_TRUE(actions::press(l.btnSort));
    EXPECT_EQ(l.txtSortDes->text, "Sort By Rarity");
    int cells = 0;
    // The proxy list may also hold cells that are not shown, so only shown ones are counted; three
    // re-sorts must neither lose nor repeat a guardian.
    for (auto& c : l.list.itemProxyList) cells += c->IsShown();
    EXPECT_EQ(cells, 2);
}

TEST_F(GuardianWindowsTest, GuardianAdLeadsToTheCardDrawNotToTheKeyGame) {
    start();
    ASSERT_EQ(call("guardcard.draw"), "");
    EXPECT_TRUE(SoldiersWindow::IsOpen()) << "the list waits for the ad's end";
    testing_support::watchAd([this] { frame(); });
    frames(30);
    EXPECT_FALSE(SoldiersWindow::IsOpen());
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("GuardCardWindow"));
    EXPECT_FALSE(RewardSoldierWindow::IsOpen());
    EXPECT_EQ(roster().m_keyCount, 3) << "the key game is only reset";
}

// Claim hands the new guardians to the floor choice, which hides the balance bar like any guardian list: a
// guardian's details opened and closed over it leave the bar hidden, and the choice's close brings the bar back.
TEST_F(GuardianWindowsTest, CardClaimLeadsToTheChoiceWhoseCloseBringsTheBalanceBarBack) {
    start();
    auto& windows = WindowMgr::Instance();
    // The bar has to be open at first, or finding it closed later would prove nothing.
    ASSERT_TRUE(windows.IsOpen("TopDataWindow"));
    ASSERT_EQ(call("guardcard.draw"), "");
    testing_support::watchAd([this] { frame(); });
    frames(30);
    ASSERT_EQ(call("guardcard.pick", {"0"}), "");
    frames(30);
    ASSERT_EQ(call("guardcard.claim"), "");
    frames(30);
    ChooseSoldierWindow* choice = ChooseSoldierWindow::Instance();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(ChooseSoldierWindow::IsOpen());
    EXPECT_FALSE(windows.IsOpen("GuardCardWindow"));
    EXPECT_FALSE(windows.IsOpen("TopDataWindow"));

    SoldierDataWindow& d = details(choice->list, 101);
    ASSERT_TRUE(actions::press(d.btnClose));
    frames(30);
    EXPECT_TRUE(ChooseSoldierWindow::IsOpen());
    EXPECT_FALSE(windows.IsOpen("TopDataWindow")) << "the choice still covers the screen";

    ASSERT_TRUE(actions::press(choice->btnClose));
    frames(30);
    EXPECT_FALSE(ChooseSoldierWindow::IsOpen());
    EXPECT_TRUE(windows.IsOpen("TopDataWindow"));
}

TEST_F(GuardianWindowsTest, KeyGameOpensAChestPerKeyAndTheNinthGivesTheBestGuardian) {
    start();
    // The chests are filled before the window opens, and the best reward is read from the roster
    // here to compare with at the end.
    Send::SendMsg(SendType::SetChestData);
    SoldierInfo* best = roster().BestReward.soldierInfo;
    ASSERT_NE(best, nullptr);
    // It must still be locked now, so that finding it unlocked after the last chest shows that the
    // chest gave it.
    ASSERT_FALSE(best->IsUnlock());
    WindowMgr::Instance().OpenWindow<RewardSoldierWindow>();
    frames(30);
    RewardSoldierWindow& w = *RewardSoldierWindow::Instance();
    ASSERT_EQ(w.itemProxyList.size(), 9u);
    auto keysShown = [&w] {
        int n = 0;
        for (auto* k : w.keyList) n += shown(k);
        return n;
    };
    EXPECT_EQ(keysShown(), 3);
    EXPECT_FALSE(shown(w.btnCollect));
    EXPECT_FALSE(shown(w.btnAdKey));

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int k = 0; k < 3; ++k) {
            // Three rounds of three keys cover the nine chests in order: round 1 with k = 2 gives
            // index 5, and round 2 with k = 2 gives 8, the last.
            RewardSoliderView& chest = *w.itemProxyList[static_cast<size_t>(round * 3 + k)];
            const int64_t exp = guardian(101).SoldierExp();
            ASSERT_TRUE(actions::press(chest.btn));
            EXPECT_TRUE(chest.isOpen);
            EXPECT_FALSE(actions::pressable(chest.btn)) << "an open chest takes no second key";
            // Indexes 0 to 7 pay EXP; index 8 is left out because it holds the guardian instead.
            if (round * 3 + k < 8) {
                EXPECT_GT(guardian(101).SoldierExp(), exp) << "chest EXP for the one guardian";
            }
        }
        // After the third round every chest is open, so there is no further ad to watch for keys.
        if (round == 2) break;
        // Out of keys: the other chests wait for the ad.
        EXPECT_EQ(keysShown(), 0);
        EXPECT_TRUE(shown(w.btnAdKey));
        // The result of the press is ignored on purpose: what counts is that the chest stays
        // closed. Chest 8 serves in both rounds because it is the last to be opened.
        actions::press(w.itemProxyList[8]->btn);
        EXPECT_FALSE(w.itemProxyList[8]->isOpen);
        ASSERT_TRUE(actions::press(w.btnAdKey));
        testing_support::watchAd([this] { frame(); });
        EXPECT_EQ(keysShown(), 3);
    }
    EXPECT_TRUE(best->IsUnlock()) << "the ninth chest holds the best reward";
    // The keys are used up here as well, but with no chest left to open the collect button shows
    // and the ad button doesn't.
    EXPECT_FALSE(shown(w.btnAdKey));
    ASSERT_TRUE(shown(w.btnCollect));
    ASSERT_TRUE(actions::press(w.btnCollect));
    frames(30);
    EXPECT_FALSE(RewardSoldierWindow::IsOpen());
    EXPECT_TRUE(SoldiersWindow::IsOpen());
}

}  // namespace
