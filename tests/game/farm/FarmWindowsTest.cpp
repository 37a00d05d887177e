// The farm's two windows over the farm's rules: the site window's rows, and the hire-and-unlock window in its
// building and animals modes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/RefFarmUpgrade.h"
#include "game/core/SettingsMgr.h"
#include "game/farm/FarmFactoryWindow.h"
#include "game/farm/FarmUpgradeWindow.h"
#include "game/farm/FarmWindowOpen.h"
#include "game/progression/CEOInfo.h"
#include "game/windows/MsgTipWindow.h"
#include "tests/game/farm/FarmTestSupport.h"

using namespace game;
using farm_test::MsgProbe;

namespace {

// Listed in the order the site window lays out its rows, so an index into this array matches an
// index into a list of rows.
constexpr FactoryUpgradeType kTracks[] = {FactoryUpgradeType::Drill, FactoryUpgradeType::Factory,
                                          FactoryUpgradeType::Car};

// A null pointer counts as not shown, so a lookup that found nothing can be passed straight in.
// Tree activity is asked for, so an object under a hidden parent is not shown either.
bool shown(const engine::SceneObject* go) { return go && go->treeActive(); }
bool shown(const engine::Component* c) { return c && c->object()->treeActive(); }

// Each test first adds or overrides saved values, then calls startFarm(), then opens a window. The
// managers read the store while they start, so a value written later would not reach them.
class FarmWindowsTest : public farm_test::FarmFixture {
protected:
    // Starting the farm is left to the test bodies, which lets a test replace these values first:
    // the animals tests set a site back to state 1, which reads as CanUnlock, while 2 reads as
    // unlocked.
    void SetUp() override {
        FarmFixture::SetUp();
        // Sites 1 and 2 unlocked; the first mine has a built floor, so site 1's kind of mine is there.
        prefs().setInt("FARM_FACTORY_STATE_1", 2);
        prefs().setInt("FARM_FACTORY_STATE_2", 2);
        prefs().setInt("FLOOR_LEVEL_1_1", 1);
    }
    // Works for a first opening, for opening after a close, and for filling the rows of an open
    // window again. The tests keep the returned reference across closings because the window is a
    // single instance. The farm must be started, since site() looks the site up in its manager.
    FarmFactoryWindow& siteWindow(int id) {
        OpenFarmFactoryWindow(site(id));
        FarmFactoryWindow* win = FarmFactoryWindow::Instance();
        EXPECT_NE(win, nullptr);
        return *win;
    }
    // Does not open anything, unlike siteWindow(): the caller opens the window in the mode it
    // wants, before or after taking this reference.
    FarmUpgradeWindow& upgradeWindow() {
        FarmUpgradeWindow* win = FarmUpgradeWindow::Instance();
        EXPECT_NE(win, nullptr);
        return *win;
    }
    // Finds a row by its track, independent of its position; laidOut() gives the positions, and
    // the tests compare the two. Naming the track in the message tells which pass of a loop
    // failed.
    static FarmFactoryItemView& row(FarmFactoryWindow& win, FactoryUpgradeType type) {
        FarmFactoryItemView* view = win.ItemView(type);
        EXPECT_NE(view, nullptr) << engine::enumName(type);
        return *view;
    }
    // The rows as laid out: the children of the rows' parent after the hidden template.
    static std::vector<engine::SceneObject*> laidOut(FarmFactoryWindow& win) {
        std::vector<engine::SceneObject*> out;
        for (size_t i = 0; i < win.upgradeRoot->childCount(); ++i)
            if (win.upgradeRoot->child(i) != win.itemPrefab) out.push_back(win.upgradeRoot->child(i));
        return out;
    }
    // A row shows either its price button or the complete mark. Checking both catches a row that
    // puts up the mark but leaves the button standing.
    static bool priced(const FarmFactoryItemView& r) { return shown(r.btnUpgrade.get()) && !shown(r.completeGO); }
    // Both signs must be there: the button refuses interaction and the grey object is visible. It
    // says nothing of the complete mark, so a finished track is tested with completeGO instead.
    static bool greyed(const FarmFactoryItemView& r) {
        return !r.btnUpgrade.get()->interactable && shown(r.unUpgradeGO);
    }
    // Counts over the whole test, since nothing here empties the list; a later check of the same
    // number therefore means no further toast came. The match is on the English text, so it works
    // only while the game speaks English.
    int toasts() const {
        int n = 0;
        for (const auto& t : MsgTipWindow::Instance().shown) n += t == "Not much diamonds";
        return n;
    }
    bool isOpen(const char* name) { return WindowMgr::Instance().IsOpen(name); }
};

// Saved levels start at 0 and are shown plus one. The factory saved at 2 reads LEVEL 3 with +100%,
// 50 for each level above the first, and the car saved at 4 reads LEVEL 5 with +200%. The prices
// fit twice the grind rate times the shown level: 2 * 5 * 1 = 10 for the drill and 2 * 5 * 3 = 30
// for the factory.
TEST_F(FarmWindowsTest, SiteRowsShowLevelBonusAndPriceAndTheCompleteMarkAtTheTop) {
    prefs().setInt("LEVEL_FRAM_1_Factory", 2);
    prefs().setInt("LEVEL_FRAM_1_Car", 4);  // the last level of five
    startFarm();
    setDiamonds(20);  // site 1 (grind rate 5): the drill's next level costs 10, the factory's 30
    FarmFactoryWindow& win = siteWindow(1);
    ASSERT_TRUE(isOpen("FarmFactoryWindow"));

    struct Expect {
        FactoryUpgradeType type;
        const char* title;
        const char* level;
        const char* bonus;
        const char* price;  // null: the complete mark instead of the button
        bool affordable;
    };
    const Expect expected[] = {
        {FactoryUpgradeType::Drill, "Drill", "LEVEL 1", "Drill speed +0%", "10", true},
        {FactoryUpgradeType::Factory, "Factory", "LEVEL 3", "Factory speed +100%", "30", false},
        {FactoryUpgradeType::Car, "Truck", "LEVEL 5", "Truck speed +200%", nullptr, false},
    };
    const auto rows = laidOut(win);
    // Fatal on a mismatch, because the loop below indexes rows up to 2.
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Expect& e = expected[i];
        SCOPED_TRACE(e.title);
        FarmFactoryItemView& r = row(win, e.type);
        EXPECT_EQ(r.ItemGO.get(), rows[i]) << "rows in the order drill, factory, car";
        EXPECT_TRUE(shown(r.ItemGO.get()));
        EXPECT_EQ(r.txtTitle->text, e.title);
        EXPECT_EQ(r.txtLevel->text, e.level);
        EXPECT_EQ(r.txtDes->text, e.bonus);
        if (e.price) {
            EXPECT_TRUE(priced(r));
            EXPECT_EQ(r.txtCost->text, e.price);
            // Greyed must be the exact opposite of affordable. With 20 diamonds the drill at 10
            // stays bright and the factory at 30 goes grey, so one balance tests both sides.
            EXPECT_EQ(greyed(r), !e.affordable);
        } else {
            EXPECT_TRUE(shown(r.completeGO));
            EXPECT_FALSE(shown(r.btnUpgrade.get()));
        }
    }
    EXPECT_FALSE(shown(win.itemPrefab));
    EXPECT_FALSE(logs.contains("Sprite is null"));

    // A greyed button takes the press but buys nothing.
    row(win, FactoryUpgradeType::Factory).btnUpgrade.get()->click();
    // This is the level counted from 0, so 2 is the value saved above and the row's LEVEL 3.
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Factory), 2);
    EXPECT_EQ(diamonds(), 20);
}

// Holds on to the row views and their objects from site 1, closes the window, then opens it for
// site 2 and expects the very same pointers. Between the two showings a row must let go of its
// track, or it would go on pointing at the site shown before.
TEST_F(FarmWindowsTest, RowsAreMadeOnceAndReusedForEverySite) {
    prefs().setInt("LEVEL_FRAM_2_Drill", 1);
    startFarm();
    setDiamonds(1000);
    FarmFactoryWindow& win = siteWindow(1);
    std::vector<FarmFactoryItemView*> first;
    for (auto type : kTracks) first.push_back(&row(win, type));
    const auto objects = laidOut(win);
    win.btnClose->click();
    // Lets the close animation run out before the rows are looked at.
    frames(30);
    for (auto* view : first) {
        EXPECT_EQ(view->farmUpgradeInfo, nullptr);
        EXPECT_FALSE(shown(view->ItemGO.get()));
    }

    siteWindow(2);
    // Compares pointers in order, so a row made anew, added or moved would fail even if it looked
    // the same.
    EXPECT_EQ(laidOut(win), objects);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(&row(win, kTracks[i]), first[i]);
        // The row points at the site's own track object, so a level bought through the row lands
        // on that site.
        EXPECT_EQ(first[i]->farmUpgradeInfo, site(2).GetUpgradeInfo(kTracks[i]));
    }
    // Site 2 (grind rate 10): the drill at level 1 costs 40 for the next.
    EXPECT_EQ(row(win, FactoryUpgradeType::Drill).txtLevel->text, "LEVEL 2");
    // Twice the rate of 10 times the shown level 2 gives 40; the factory, still at shown level 1,
    // costs 20.
    EXPECT_EQ(row(win, FactoryUpgradeType::Drill).txtCost->text, "40");
    EXPECT_EQ(row(win, FactoryUpgradeType::Factory).txtCost->text, "20");
}

// The language changes between two showings of the same row objects. Texts must therefore be
// looked up when a row is filled; looking them up when it is made would leave the English ones
// standing.
TEST_F(FarmWindowsTest, ReusedRowsSpeakTheLanguageOfTheirShowing) {
    startFarm();
    FarmFactoryWindow& win = siteWindow(1);
    EXPECT_EQ(row(win, FactoryUpgradeType::Car).txtTitle->text, "Truck");
    win.btnClose->click();
    frames(30);
    SettingsMgr::SetCurLang(15);  // German
    siteWindow(2);
    EXPECT_EQ(row(win, FactoryUpgradeType::Car).txtTitle->text, "Lkw");
    EXPECT_EQ(row(win, FactoryUpgradeType::Car).txtLevel->text, "STUFE 1");
    EXPECT_EQ(row(win, FactoryUpgradeType::Car).txtDes->text, "Lkw-Tempo +0 %");
}

// The table is changed after startFarm() has loaded it and before the window first opens, so the
// window meets the altered row when it matches tracks to table rows. The missing track must cost
// one row and leave the others in order.
TEST_F(FarmWindowsTest, ATrackWithoutATableRowIsLoggedAndSkipped) {
    startFarm();
    // The factory's row turned into a second drill row: the later drill row stands, the factory has none.
    RefFarmUpgrade::GetRef(2)->FactoryUpgradeType = FactoryUpgradeType::Drill;
    FarmFactoryWindow& win = siteWindow(1);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "refDataDic Error"));
    EXPECT_EQ(win.ItemView(FactoryUpgradeType::Factory), nullptr);
    const auto rows = laidOut(win);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], row(win, FactoryUpgradeType::Drill).ItemGO.get());
    EXPECT_EQ(rows[1], row(win, FactoryUpgradeType::Car).ItemGO.get());
    // The title comes from the table row and not from the track: the drill now uses row 2, which
    // still carries the factory's name.
    EXPECT_EQ(row(win, FactoryUpgradeType::Drill).txtTitle->text, "Factory");
}

// Buying the drill for 10 of 15 diamonds leaves 5. The drill's next price is 20 and the other
// tracks still ask 10, so rows that were not pressed must turn grey too, which takes a redraw of
// the whole window.
TEST_F(FarmWindowsTest, ABoughtLevelRedrawsEveryRow) {
    startFarm();
    setDiamonds(15);  // every track's first level costs 10
    FarmFactoryWindow& win = siteWindow(1);
    for (auto type : kTracks) EXPECT_FALSE(greyed(row(win, type))) << engine::enumName(type);
    // Registered after the window is open, so the count covers just the press that follows.
    MsgProbe refresh(SendType::RefreshFarmUpgradeLevel);

    row(win, FactoryUpgradeType::Drill).btnUpgrade.get()->click();
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Drill), 1);
    EXPECT_EQ(diamonds(), 5);
    EXPECT_EQ(refresh.count(), 1u);
    FarmFactoryItemView& drill = row(win, FactoryUpgradeType::Drill);
    EXPECT_EQ(drill.txtLevel->text, "LEVEL 2");
    EXPECT_EQ(drill.txtDes->text, "Drill speed +50%");
    EXPECT_EQ(drill.txtCost->text, "20");
    // The 5 diamonds left cover no other row either.
    for (auto type : kTracks) EXPECT_TRUE(greyed(row(win, type))) << engine::enumName(type);

    // Diamonds from elsewhere show once the rows are filled again; the car's last level puts up the complete
    // mark.
    setDiamonds(1000);
    // Sets the level directly, without paying, to put the car one step below its top level of 4.
    site(1).GetUpgradeInfo(FactoryUpgradeType::Car)->SetLevel(3);
    row(win, FactoryUpgradeType::Car).btnUpgrade.get()->click();
    // The row was last drawn with 5 diamonds in hand, so it is still grey and the press buys
    // nothing although the balance is now 1000. Opening the window for the same site again fills
    // the rows, and the next press goes through.
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Car), 3);
    siteWindow(1);
    row(win, FactoryUpgradeType::Car).btnUpgrade.get()->click();
    EXPECT_EQ(site(1).GetUpgradeLevel(FactoryUpgradeType::Car), 4);
    EXPECT_TRUE(shown(row(win, FactoryUpgradeType::Car).completeGO));
    EXPECT_FALSE(shown(row(win, FactoryUpgradeType::Car).btnUpgrade.get()));
    EXPECT_FALSE(greyed(row(win, FactoryUpgradeType::Factory)));
}

// Bought levels are remembered until the window closes, then played once per track. Two drill
// levels and one car level make three purchases but two effects, and the untouched factory has
// none.
TEST_F(FarmWindowsTest, ClosingTheSiteWindowPlaysEachBoughtTracksEffectOnce) {
    startFarm();
    setDiamonds(1000);
    FarmFactoryWindow& win = siteWindow(1);
    MsgProbe closed(SendType::FarmFactoryWinClose);
    MsgProbe effects(SendType::ShowUpgradeEffect);
    for (auto type : {FactoryUpgradeType::Drill, FactoryUpgradeType::Drill, FactoryUpgradeType::Car})
        row(win, type).btnUpgrade.get()->click();
    // Nothing may play while the window is still open.
    EXPECT_EQ(effects.count(), 0u);

    win.btnClose->click();
    EXPECT_FALSE(isOpen("FarmFactoryWindow"));
    frames(30);  // the close animation
    EXPECT_EQ(closed.count(), 1u);
    ASSERT_EQ(effects.count(), 2u);
    std::vector<FactoryUpgradeType> played;
    for (const auto& args : effects.seen) {
        FarmUpgradeInfo* track = nullptr;
        // The track is the second argument of the message. The assertion stops the test before a
        // null track could be read.
        ASSERT_TRUE(ArgAt(args, 1, track));
        played.push_back(track->Type);
    }
    EXPECT_EQ(played, (std::vector<FactoryUpgradeType>{FactoryUpgradeType::Drill, FactoryUpgradeType::Car}));
    // A closed window hears no more levels.
    site(1).GetUpgradeInfo(FactoryUpgradeType::Factory)->TryUpgrade();
    // The purchase above announces a new level while the window is closed. The row must stay
    // without a track, which shows that the closed window did not fill it again.
    EXPECT_EQ(row(win, FactoryUpgradeType::Factory).farmUpgradeInfo, nullptr);
}

// The callback counter follows successful purchases: 1 after the free hire, still 1 after the
// refused level, 2 after the paid one. The window stays open throughout, and its texts move on
// with the CEO's level.
TEST_F(FarmWindowsTest, BuildingModeHiresThenLevelsTheCEO) {
    startFarm();
    setDiamonds(0);
    CEOInfo& rosa = *CEOMgr::Instance().GetInfo(1);  // the first building's CEO: the first hire is free
    int after = 0;
    OpenFarmBuildingWindow(rosa, [&after] { ++after; });
    FarmUpgradeWindow& win = upgradeWindow();
    ASSERT_TRUE(isOpen("FarmUpgradeWindow"));
    EXPECT_EQ(win.upgradeType, FarmUpgradeType::Building);
    EXPECT_FALSE(shown(win.txtTitle));
    EXPECT_EQ(win.txtTitle->text, "Foreman Rosa");
    EXPECT_TRUE(shown(win.txtLv));
    EXPECT_EQ(win.txtLv->text, "LV 0");
    EXPECT_EQ(win.txtDesc->text, "Keeps the mines busy, even while you are away.");
    EXPECT_EQ(win.txtSkillDesc->text, "Mine income +0%\nOffline time +0 min");
    // Nobody is hired yet, so the price is 0 and the press below succeeds on an empty purse.
    EXPECT_EQ(win.txtCost->text, "0");
    EXPECT_FALSE(logs.contains("Sprite is null"));

    win.btnHire->click();
    EXPECT_EQ(rosa.Lv(), 1);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(win.txtLv->text, "LV 1");
    // Level 1 brings +10% income and 6 minutes of offline time, up from zero for both at level 0.
    EXPECT_EQ(win.txtSkillDesc->text, "Mine income +10%\nOffline time +6 min");
    EXPECT_EQ(win.txtCost->text, "10");

    // The next level wants 10 diamonds: without them the toast, and the callback waits.
    win.btnHire->click();
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(rosa.Lv(), 1);
    EXPECT_EQ(after, 1);
    setDiamonds(10);
    win.btnHire->click();
    EXPECT_EQ(rosa.Lv(), 2);
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(win.txtLv->text, "LV 2");

    win.btnClose->click();
    frames(30);
    EXPECT_FALSE(isOpen("FarmUpgradeWindow"));
    // Closing drops both the CEO and the callback, so nothing from this showing can run in the
    // next one.
    EXPECT_EQ(win.ceoInfo, nullptr);
    EXPECT_FALSE(static_cast<bool>(win.upgradeAction));
}

// The hire count is saved along with the level so that the store describes a CEO who really was
// hired. IsMax() is asserted first: if the shipped tables gained a level, the test would stop
// there and not fail on the texts.
TEST_F(FarmWindowsTest, BuildingModeAtTheTopReadsMaxWithoutAButton) {
    prefs().setInt("HireCEOCount", 1);
    prefs().setInt("CEOLv_1", 5);
    startFarm();
    setDiamonds(1000);
    CEOInfo& rosa = *CEOMgr::Instance().GetInfo(1);
    ASSERT_TRUE(rosa.IsMax());
    OpenFarmBuildingWindow(rosa, nullptr);
    FarmUpgradeWindow& win = upgradeWindow();
    EXPECT_EQ(win.txtCost->text, "Max");
    // The 1000 diamonds rule out a lack of money as the reason for the missing button.
    EXPECT_FALSE(shown(win.btnHire));
    EXPECT_EQ(win.txtLv->text, "LV 5");
}

// The price follows the number of hires made, which is why one hire is saved first; with none the
// hire would be free. At 19 diamonds against 20 the refusal must leave the level, the balance and
// the callback untouched and the window open.
TEST_F(FarmWindowsTest, BuildingModeShowsTheToastForAHireTheDiamondsDoNotCover) {
    prefs().setInt("HireCEOCount", 1);
    prefs().setInt("CEOLv_1", 1);
    startFarm();
    setDiamonds(19);
    CEOInfo& tomas = *CEOMgr::Instance().GetInfo(2);  // the second hire costs 20
    int after = 0;
    OpenFarmBuildingWindow(tomas, [&after] { ++after; });
    FarmUpgradeWindow& win = upgradeWindow();
    EXPECT_EQ(win.txtCost->text, "20");
    win.btnHire->click();
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(tomas.Lv(), 0);
    EXPECT_EQ(diamonds(), 19);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(isOpen("FarmUpgradeWindow"));
}

// Both sites can be unlocked and 100 diamonds cover either price, so the one difference is the
// mine: site 1 has the floor saved in SetUp(), site 2 has none of its kind.
TEST_F(FarmWindowsTest, AnimalsModeOffersTheUnlockOnlyWithAMineOfTheSitesKind) {
    prefs().setInt("FARM_FACTORY_STATE_1", 1);
    prefs().setInt("FARM_FACTORY_STATE_2", 1);
    startFarm();
    setDiamonds(100);
    // Taken before the first opening; the window object is already there, and one reference serves
    // both sites.
    FarmUpgradeWindow& win = upgradeWindow();
    // Site 2 is fed by the second world's mines, which the player lacks: the price but no button. The English
    // text names no world.
    OpenFarmAnimalsWindow(nullptr, site(2));
    EXPECT_EQ(win.upgradeType, FarmUpgradeType::Animals);
    EXPECT_TRUE(shown(win.txtTitle));
    EXPECT_EQ(win.txtTitle->text, "UNLOCK");
    EXPECT_FALSE(shown(win.txtLv));
    EXPECT_EQ(win.txtDesc->text, "A clay pit opened by the mines of the second world.");
    EXPECT_EQ(win.txtSkillDesc->text, "unlock more worlds to get");
    EXPECT_FALSE(shown(win.btnHire));
    EXPECT_EQ(win.txtCost->text, "20");

    // Opened again for site 1 while open: it follows the new site.
    OpenFarmAnimalsWindow(nullptr, site(1));
    // The window must point at the new site as well as show its texts, because the unlock button
    // acts on this site.
    EXPECT_EQ(win.animalInfo, &site(1));
    EXPECT_EQ(win.txtSkillDesc->text, "Unlock it now!");
    EXPECT_TRUE(shown(win.btnHire));
    EXPECT_EQ(win.txtCost->text, "10");
    EXPECT_FALSE(logs.contains("Sprite is null"));
}

// One diamond short, the press gives a toast and changes nothing; at exactly 10 it unlocks, so the
// price itself is enough.
TEST_F(FarmWindowsTest, AnimalsModeUnlocksForItsPriceAndThenCloses) {
    prefs().setInt("FARM_FACTORY_STATE_1", 1);
    startFarm();
    setDiamonds(9);
    OpenFarmAnimalsWindow(nullptr, site(1));
    FarmUpgradeWindow& win = upgradeWindow();
    win.btnHire->click();
    EXPECT_EQ(toasts(), 1);
    EXPECT_EQ(site(1).State(), FarmFactoryState::CanUnlock);
    EXPECT_TRUE(isOpen("FarmUpgradeWindow"));

    setDiamonds(10);
    win.btnHire->click();
    EXPECT_EQ(site(1).State(), FarmFactoryState::Unlcok);
    EXPECT_EQ(diamonds(), 0);
    // The window counts as closed right after the press, while the site is checked for release
    // after the close animation has had its frames.
    EXPECT_FALSE(isOpen("FarmUpgradeWindow"));
    frames(30);
    EXPECT_EQ(win.animalInfo, nullptr);
    EXPECT_EQ(toasts(), 1);
}

}  // namespace
