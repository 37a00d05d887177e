// The raid panel, the victory chest and the defeat window on the shipped game: what each shows, which buttons
// can be pressed when, and that rewards are paid once.
#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/ActionHelpers.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ToolMgr.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/EnemyVictoryWindow.h"
#include "game/raid/FightStartWindow.h"
#include "game/raid/RewardTreasureWindow.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/raid/RaidGame.h"
#include "tests/support/Ads.h"

using namespace game;
using raid_test::Profile;

namespace {

// A null pointer counts as not shown, so a test can ask about a part the window does not have.
bool shown(engine::SceneObject* go) { return go && go->treeActive(); }
bool shown(engine::Component* c) { return c && shown(c->object()); }
// The sprite an image shows, by name ("coin_34").
std::string spriteOf(const engine::ui::Image* img) { return img && img->sprite ? img->sprite->name : ""; }

// The reward rows shown, in their order on screen: icon name and amount.
std::vector<std::pair<std::string, std::string>> rowsOf(const std::vector<std::unique_ptr<ExpItemView>>& rows,
                                                        engine::SceneObject* content) {
    // Walks the content's children rather than the row list, whose order need not match the
    // screen. Rows not in use or switched off are left out.
    std::vector<std::pair<std::string, std::string>> out;
    if (!content) return out;
    for (size_t i = 0; i < content->childCount(); ++i)
        for (const auto& row : rows)
            if (row->ItemGO.get() == content->child(i) && row->State == ItemState::InUse && row->ItemGO->selfActive())
                out.emplace_back(spriteOf(row->imgIcon), row->txtDes->text);
    return out;
}

class RaidWindowsTest : public raid_test::RaidGame {
protected:
    static Profile onFloor1() {
        return {{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}}, {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}}};
    }
    // The panel as the raid buttons open it.
    FightStartWindow& panel() {
        // Opening alone does not fill the panel; SetData does. The 30 frames are half a second for
        // the window to settle before a test reads it.
        WindowMgr::Instance().OpenWindow(FightStartWindow::kName);
        FightStartWindow* w = FightStartWindow::Instance();
        EXPECT_NE(w, nullptr);
        w->SetData();
        frames(30);
        return *w;
    }
    glm::vec4 color(const char* hex) { return ToolMgr::Instance().HexToColor(hex); }
};

// One panel is followed through three states of the raid: countdown, waiting wave and fight. The
// button's colour and its being pressable are checked apart, because during the fight they
// disagree.
TEST_F(RaidWindowsTest, PanelFollowsTheRaidFromCountdownToFight) {
    start(onFloor1());
    FightStartWindow& w = panel();
    // Countdown: the time, a grey Fight button that cannot be pressed, no air-support offer.
    EXPECT_EQ(w.txtTitle->text, "Level1");
    EXPECT_EQ(w.txtTime->text, raid().GetShowEnemyTimeDes());
    EXPECT_FALSE(actions::pressable(w.btnFight));
    EXPECT_EQ(w.imgBtn->color, color("#C6C6C6FF"));
    EXPECT_EQ(w.shadow->outlineColor, color("#666666FF"));
    EXPECT_FALSE(shown(w.airSupportGO));
    EXPECT_EQ(w.BGRT->sizeDelta, glm::vec2(627.6f, 767.03f));
    // A non-empty answer is a refusal: the action is barred in the countdown just like the button.
    EXPECT_NE(call("raid.fight"), "");
    // The rewards of the next wave: the gold first, then the guardian on a floor with its promised EXP.
    const auto rows = rowsOf(w.itemProxyList, w.contentRT->object());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, "coin_34");
    // Compared with the raid's own amount in the game's short number format, so the test does not
    // fix a gold value.
    EXPECT_EQ(rows[0].second, ToolMgr::Instance().ACNum(raid().rewardGold, false, 3));
    EXPECT_EQ(rows[1].first, "Police101");
    EXPECT_EQ(rows[1].second, "+" + std::to_string(guardian(101).rewardExp));

    // The wave arrives while the panel is open: it redraws itself.
    toWave();
    // SetData is not called again here, so the new text must come from the panel's own reaction to
    // the wave.
    EXPECT_EQ(w.txtTime->text, "Ready!");
    EXPECT_TRUE(actions::pressable(w.btnFight));
    EXPECT_EQ(w.imgBtn->color, color("#55D5FFFF"));
    EXPECT_EQ(w.shadow->outlineColor, color("#157287FF"));
    // No taps on robbers yet: no air support.
    EXPECT_FALSE(shown(w.airSupportGO));
    ASSERT_EQ(call("raid.fight"), "");
    // Half a second for the panel to close after Fight.
    frames(30);
    EXPECT_FALSE(FightStartWindow::IsOpen());
    EXPECT_EQ(raid().FightState(), EnemyFightState::Attack);
    // Reopened during the fight: blue but off.
    FightStartWindow& again = panel();
    EXPECT_EQ(again.imgBtn->color, color("#55D5FFFF"));
    EXPECT_FALSE(actions::pressable(again.btnFight));
}

// Levels divisible by 5 are boss levels: 4 reads "Level4", 5 reads "Boss!5" and 10 "Boss!10".
TEST_F(RaidWindowsTest, TitleNamesTheBossEveryFifthLevel) {
    struct Case {
        int level;
        const char* title;
    };
    for (const Case& c : {Case{4, "Level4"}, Case{5, "Boss!5"}, Case{10, "Boss!10"}}) {
        SCOPED_TRACE(c.level);
        start({{"ENEMY_ATTACK_LEVEL", int64_t{c.level}}});
        EXPECT_EQ(panel().txtTitle->text, c.title);
        // The old game goes before the next start builds another, so two are not alive at once.
        app.reset();
    }
}

TEST_F(RaidWindowsTest, AirSupportIsOfferedAfterThreeTapsAndItsAdLeavesOnlyFight) {
    Profile p = onFloor1();
    // Three taps are put into the save, which spares the test an earlier fight.
    p.push_back({"ENEMY_BE_TAP_COUNT", int64_t{3}});
    start(p);
    FightStartWindow& w = panel();
    EXPECT_FALSE(shown(w.airSupportGO)) << "not during the countdown";
    EXPECT_NE(call("airsupport"), "");
    toWave();
    ASSERT_TRUE(shown(w.btnAd));
    EXPECT_FALSE(shown(w.txtReady));
    // The panel grows from 767.03 to 864.3 to make room for the offer.
    EXPECT_EQ(w.BGRT->sizeDelta, glm::vec2(627.6f, 864.3f));
    EXPECT_EQ(w.BGRT->anchoredPosition, glm::vec2(0.0f, 0.0f));
    ASSERT_EQ(call("airsupport"), "");
    EXPECT_FALSE(AirSupportMgr::Instance().IsAirSupport()) << "the reward comes with the ad's end";
    // Runs the test's frames until the ad is over; the reward arrives in the course of them.
    testing_support::watchAd([this] { frame(); });
    EXPECT_TRUE(AirSupportMgr::Instance().IsAirSupport());
    // With the support bought, neither the close button nor the ad button remains, and Fight is
    // the way on.
    EXPECT_FALSE(shown(w.btnClose));
    EXPECT_FALSE(shown(w.btnAd));
    EXPECT_TRUE(shown(w.txtReady));
    EXPECT_NE(call("airsupport"), "") << "bought once";
    ASSERT_EQ(call("raid.fight"), "");
}

TEST_F(RaidWindowsTest, VictoryChestPaysItsGoldOnceAndClosesOnTheSecondPress) {
    start(onFloor1());
    toWave();
    fight();
    // Gold and EXP are read before the win, so the checks below compare with what this wave
    // promised and not with values set later.
    const double reward = raid().rewardGold;
    const int64_t exp = guardian(101).SoldierExp();
    const int64_t promised = guardian(101).rewardExp;
    // Up to 10 s of fighting for guardian 101 to beat the first wave and the chest to open.
    for (int i = 0; i < 600 && !RewardTreasureWindow::IsOpen(); ++i) frame();
    ASSERT_TRUE(RewardTreasureWindow::IsOpen());
    RewardTreasureWindow& chest = *RewardTreasureWindow::Instance();
    frames(30);
    // The guardian's EXP is granted as the chest shows; the list waits for the lid.
    EXPECT_EQ(guardian(101).SoldierExp(), exp + promised);
    EXPECT_EQ(chest.txtDes->text, "OPEN");
    EXPECT_FALSE(shown(chest.parentRT));
    // rowsOf looks at a row's own active flag and not at its parents, so the rows can be read
    // while the list around them is still hidden.
    const auto rows = rowsOf(chest.itemProxyList, chest.contentRT->object());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, "coin_34");
    EXPECT_EQ(rows[1].second, "+" + std::to_string(promised));

    // Gold is taken after the chest has opened and before the press, so the difference below is
    // what the press paid.
    const double gold = CurrencyMgr::Instance().Gold();
    const int ads = ZarnGames::AdManager::Instance()->interstitialRequests;
    ASSERT_EQ(call("raid.chest"), "");
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), gold + reward, 1.0);
    // The button hides with the payment, which blocks a second press while the lid opens.
    EXPECT_FALSE(shown(chest.btnSure));
    seconds(0.35);
    EXPECT_TRUE(shown(chest.parentRT));
    EXPECT_NE(call("raid.chest"), "") << "the button comes back 1.3 s after the first press";
    // 0.35 + 1.0 = 1.35 s since the first press, just past the 1.3 s after which the button
    // returns.
    seconds(1.0);
    EXPECT_EQ(chest.txtDes->text, "CLOSE");
    ASSERT_EQ(call("raid.chest"), "");
    frames(30);
    EXPECT_FALSE(RewardTreasureWindow::IsOpen());
    EXPECT_NEAR(CurrencyMgr::Instance().Gold(), gold + reward, 1.0) << "paid once";
    EXPECT_EQ(guardian(101).SoldierExp(), exp + promised) << "granted once";
    // Opening and closing the chest together ask for one interstitial, not one for each press.
    EXPECT_EQ(ZarnGames::AdManager::Instance()->interstitialRequests, ads + 1);
}

TEST_F(RaidWindowsTest, ChestWithoutGuardiansShowsOnlyTheGoldAndALockedOneJoins) {
    start();
    WindowMgr::Instance().OpenWindow<RewardTreasureWindow>();
    RewardTreasureWindow& chest = *RewardTreasureWindow::Instance();
    // An empty guardian list must leave the gold row alone. The same open window is then filled a
    // second time, so rows of the first filling must not linger.
    chest.SetData(1234.0, {}, false);
    frames(2);
    auto rows = rowsOf(chest.itemProxyList, chest.contentRT->object());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, "coin_34");

    // Refilled with a locked guardian: it joins at once and its row carries the new mark.
    ASSERT_FALSE(guardian(102).IsUnlock());
    chest.SetData(1234.0, {&guardian(102)}, false);
    frames(2);
    EXPECT_TRUE(guardian(102).IsUnlock());
    rows = rowsOf(chest.itemProxyList, chest.contentRT->object());
    ASSERT_EQ(rows.size(), 2u);
    // A guardian who joins is shown as one new guardian, not as an EXP amount.
    EXPECT_EQ(rows[1].second, "+1");
    bool marked = false;
    // rowsOf returns names and texts only, so the row itself is found again by its icon to reach
    // its new mark.
    for (const auto& row : chest.itemProxyList)
        if (row->State == ItemState::InUse && spriteOf(row->imgIcon) == rows[1].first)
            marked = row->imgNew && row->imgNew->selfActive();
    EXPECT_TRUE(marked);
}

TEST_F(RaidWindowsTest, DefeatWindowListsTheLossAndTheGuardiansWhoFought) {
    start({{"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{1}},
           {"ENEMY_ATTACK_LEVEL", int64_t{61}}});
    toWave();
    fight();
    for (int i = 0; i < 6000 && !EnemyVictoryWindow::IsOpen(); ++i) frame();
    ASSERT_TRUE(EnemyVictoryWindow::IsOpen());
    frames(30);
    EnemyVictoryWindow& w = *EnemyVictoryWindow::Instance();
    // Guards the index below and asks for at least one character after the minus sign.
    ASSERT_GE(w.txtDes->text.size(), 2u);
    EXPECT_EQ(w.txtDes->text[0], '-');
    EXPECT_NE(w.txtDes->text, "-0");
    EXPECT_TRUE(shown(w.rootGO));
    // The window is 649 high with the list of guardians and 350 without it.
    EXPECT_EQ(w.bgRT->sizeDelta, glm::vec2(497.6f, 649.0f));
    int rows = 0;
    for (const auto& row : w.itemProxyList) {
        // The list may hold rows that are not on screen; those are passed over and not counted.
        if (!shown(row->ItemGO.get())) continue;
        ++rows;
        EXPECT_EQ(spriteOf(row->imgIcon), spriteOf(w.itemProxyList.front()->imgIcon));
        // rfind with start 0 can match at the first character alone, so this tests that the text
        // begins with a plus.
        EXPECT_EQ(row->txtDes->text.rfind('+', 0), 0u);
        EXPECT_NE(row->txtDes->text, "+0");
        EXPECT_FALSE(shown(row->imgNew));
    }
    EXPECT_EQ(rows, 1);
    EXPECT_GT(guardian(101).SoldierExp(), 0) << "the failure EXP is granted as the window opens";
    ASSERT_EQ(call("raid.close"), "");
    frames(30);
    EXPECT_FALSE(EnemyVictoryWindow::IsOpen());
    // With the window gone the close action is refused.
    EXPECT_NE(call("raid.close"), "");
}

TEST_F(RaidWindowsTest, DefeatWithoutFightingGuardiansIsTheShortWindow) {
    start();
    WindowMgr::Instance().OpenWindow<EnemyVictoryWindow>();
    EnemyVictoryWindow& w = *EnemyVictoryWindow::Instance();
    // The window adds the minus sign itself: "12.3K" is shown as "-12.3K". No guardian is placed
    // on a floor in this save, so the list stays hidden.
    w.SetData("12.3K");
    frames(30);
    EXPECT_EQ(w.txtDes->text, "-12.3K");
    EXPECT_FALSE(shown(w.rootGO));
    EXPECT_EQ(w.bgRT->sizeDelta, glm::vec2(497.6f, 350.0f));
    EXPECT_TRUE(actions::pressable(w.btnClsoe));
}

}  // namespace
