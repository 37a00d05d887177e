// The guardian roster on the shipped game: the first guardian, the seeded reward draw, the sort orders, the
// guardian cards, and EXP that passes the 32-bit range.
#include <algorithm>
#include <set>

#include "game/config/RefSoldier.h"
#include "game/core/LocalSave.h"
#include "game/raid/GuardCarMgr.h"
#include "game/raid/GuardCardWindow.h"
#include "tests/game/raid/RaidGame.h"
#include "tests/support/Ads.h"

using namespace game;
using raid_test::MsgCount;
using raid_test::Profile;

namespace {

class RosterTest : public raid_test::RaidGame {
protected:
    // Every guardian of the table unlocked but the last `locked` ones.
    static Profile unlockedBut(int locked) {
        Profile p;
        for (int id = 101; id <= 112 - locked; ++id)
            p.push_back({"IS_SOLDIER_UNLOCK_" + std::to_string(id), int64_t{1}});
        return p;
    }
};

TEST_F(RosterTest, TheFifthFloorGivesTheFirstGuardianOnce) {
    start({{"IS_FIRST_UNLOCK_SOLDIER", int64_t{1}},
           {"IS_SOLDIER_UNLOCK_101", int64_t{0}},
           {"FLOOR_LEVEL_5_1", int64_t{0}}});
    ASSERT_TRUE(roster().IsFirstUnlockSoldier());
    EXPECT_FALSE(floor(1).IsShowSoldierClick());
    MsgCount msgs;
    msgs.listen({SendType::FirstSoldierReward, SendType::AddSoldierInfoSuccess});
    Send::SendMsg(SendType::FloorUnlock, MakeArgs(4));
    EXPECT_EQ(msgs.count(SendType::FirstSoldierReward), 0);
    Send::SendMsg(SendType::FloorUnlock, MakeArgs(5));
    EXPECT_EQ(msgs.count(SendType::FirstSoldierReward), 1);
    EXPECT_TRUE(guardian(101).IsUnlock());
    EXPECT_TRUE(floor(1).IsShowSoldierClick());
    EXPECT_TRUE(roster().IsWaitUseSoldier());
    Send::SendMsg(SendType::FloorUnlock, MakeArgs(6));
    EXPECT_EQ(msgs.count(SendType::FirstSoldierReward), 1);
    EXPECT_EQ(msgs.count(SendType::AddSoldierInfoSuccess), 1);
    EXPECT_EQ(std::count_if(roster().soldierInfoList.begin(), roster().soldierInfoList.end(),
                            [](SoldierInfo* s) { return s->IsUnlock(); }),
              1);
    msgs.stop({SendType::FirstSoldierReward, SendType::AddSoldierInfoSuccess});
}

TEST_F(RosterTest, BossRaidPromisesTheSameGuardianForTheSameLevel) {
    // Raid level 5 is a boss; three guardians for five open floors: the boss brings a locked one.
    start({{"ENEMY_ATTACK_LEVEL", int64_t{5}},
           {"IS_SOLDIER_UNLOCK_102", int64_t{1}},
           {"IS_SOLDIER_UNLOCK_103", int64_t{1}},
           {"SAVE_SOLDIER_FACTORY_ID_102", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_102", int64_t{3}}});
    roster().SetRewardSoldier();
    const auto first = roster().RewardSoldierList;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(first[0]->IsUnlock());   // the boss's new guardian, in front
    EXPECT_EQ(first[1], &guardian(102));  // the guardian on the factory's floors
    // Other draws in between change nothing: the draw is seeded by the raid level.
    engine::Engine::current().random().next();
    roster().SetRewardSoldier();
    EXPECT_EQ(roster().RewardSoldierList, first);
    // Every listed guardian below the cap is promised the same EXP.
    EXPECT_EQ(first[0]->DayEventBonusExpValue(1), 1);
    EXPECT_EQ(guardian(102).DayEventBonusExpValue(1), guardian(103).DayEventBonusExpValue(1));
}

TEST_F(RosterTest, NonBossRaidListsTheGuardiansOnTheFloors) {
    start({{"IS_SOLDIER_UNLOCK_102", int64_t{1}},
           {"SAVE_SOLDIER_FACTORY_ID_101", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_101", int64_t{4}},
           {"SAVE_SOLDIER_FACTORY_ID_102", int64_t{1}},
           {"SAVE_SOLDIER_FLOOR_ID_102", int64_t{2}}});
    roster().SetRewardSoldier();
    EXPECT_EQ(roster().RewardSoldierList, (std::vector<SoldierInfo*>{&guardian(102), &guardian(101)}));
}

TEST_F(RosterTest, SortOrdersAndTheirCycleSurviveARestart) {
    // 101 and 102 have one star, 103 two; 102 is on a floor; levels 3, 3, 1 with EXP 2, 4, 0.
    const Profile p = {{"IS_SOLDIER_UNLOCK_102", int64_t{1}},
                       {"IS_SOLDIER_UNLOCK_103", int64_t{1}},
                       {"SAVE_SOLDIER_FACTORY_ID_102", int64_t{1}},
                       {"SAVE_SOLDIER_FLOOR_ID_102", int64_t{2}},
                       {"SOLDIER_LEVEL_101", int64_t{3}},
                       {"SOLDIER_LEVEL_102", int64_t{3}},
                       {"SOLDIER_EXP_101", int64_t{2}},
                       {"SOLDIER_EXP_102", int64_t{4}}};
    start(p);
    auto ids = [this] {
        std::vector<int> out;
        for (SoldierInfo* s : roster().GetSoldierUseList()) out.push_back(s->ID());
        return out;
    };
    EXPECT_EQ(roster().GetCurSortType(), SoldierSortType::Rarity);
    EXPECT_EQ(ids(), (std::vector<int>{103, 102, 101}));
    Send::SendMsg(SendType::TryChangeSortType);
    EXPECT_EQ(ids(), (std::vector<int>{102, 103, 101}));  // Status: on a floor first
    Send::SendMsg(SendType::TryChangeSortType);
    EXPECT_EQ(ids(), (std::vector<int>{102, 101, 103}));  // Level, then EXP
    const int saved = app->engine().prefs().getInt(SoldierMgr::SOLDIER_SORTY_TYPE, -1);
    EXPECT_EQ(saved, 2);
    app.reset();
    Profile again = p;
    again.push_back({SoldierMgr::SOLDIER_SORTY_TYPE, int64_t{saved}});
    start(again);
    EXPECT_EQ(roster().GetCurSortType(), SoldierSortType::Level);
    Send::SendMsg(SendType::TryChangeSortType);
    EXPECT_EQ(roster().GetCurSortType(), SoldierSortType::Rarity);
}

TEST_F(RosterTest, CardsDealDistinctLockedGuardiansFirst) {
    start(unlockedBut(4));
    std::set<SoldierInfo*> dealt;
    for (int i = 0; i < 3; ++i) {
        CardReward card = GuardCarMgr::Instance().GetCardReward();
        ASSERT_NE(card.soldierInfo, nullptr);
        EXPECT_TRUE(card.IsNew);
        EXPECT_EQ(card.Exp, 1);
        dealt.insert(card.soldierInfo);
    }
    EXPECT_EQ(dealt.size(), 3u);
    GuardCarMgr::Instance().ClearCarReward();
    app.reset();

    // One locked guardian: it is the first card; the other two come from the whole roster.
    start(unlockedBut(1));
    CardReward first = GuardCarMgr::Instance().GetCardReward();
    EXPECT_EQ(first.soldierInfo, &guardian(112));
    EXPECT_TRUE(first.IsNew);
    for (int i = 0; i < 2; ++i) {
        CardReward card = GuardCarMgr::Instance().GetCardReward();
        ASSERT_NE(card.soldierInfo, nullptr);
        if (card.soldierInfo->IsUnlock()) {
            EXPECT_FALSE(card.IsNew);
            EXPECT_GE(card.Exp, 1);
        }
    }
}

TEST_F(RosterTest, CardWindowRevealsOneFreeAndTwoAfterAds) {
    start(unlockedBut(4));
    ASSERT_EQ(call("guardcard.draw"), "");
    frames(testing_support::kAdFrames);
    ASSERT_TRUE(GuardCardWindow::IsOpen());
    auto* win = GuardCardWindow::Instance();
    ASSERT_NE(win, nullptr);
    MsgCount msgs;
    msgs.listen({SendType::AddSoldierInfoSuccess});
    ASSERT_EQ(call("guardcard.pick", {"0"}), "");
    EXPECT_TRUE(win->itemProxyList[0]->reward.soldierInfo->IsUnlock());
    EXPECT_NE(call("guardcard.pick", {"1"}), "");  // the next reveal waits for the ad
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(call("guardcard.ad"), "");
        frames(testing_support::kAdFrames);
        ASSERT_EQ(call("guardcard.pick", {std::to_string(i)}), "");
    }
    EXPECT_NE(call("guardcard.ad"), "") << "no fourth card";
    // A card's new guardian comes without the notice the guard posts blink on.
    EXPECT_EQ(msgs.count(SendType::AddSoldierInfoSuccess), 0);
    msgs.stop({SendType::AddSoldierInfoSuccess});
    ASSERT_EQ(call("guardcard.claim"), "");
    frames(30);
    EXPECT_FALSE(GuardCardWindow::IsOpen());
    EXPECT_TRUE(game::WindowMgr::Instance().IsOpen("ChooseSoldierWindow"));
    EXPECT_TRUE(GuardCarMgr::Instance().lastCardRewardList.empty());
}

TEST_F(RosterTest, ExpPastTheIntRangeSurvivesARestart) {
    // A three-star guardian near the cap needs more than 2^31 EXP for its next level.
    const Profile p = {{"IS_SOLDIER_UNLOCK_106", int64_t{1}}, {"SOLDIER_LEVEL_106", int64_t{999}}};
    start(p);
    SoldierInfo& g = guardian(106);
    ASSERT_EQ(g.upgradeExp, 4703350272LL);
    g.AddExp(4703350272LL + 7);
    ASSERT_TRUE(g.TryUpgrade());
    EXPECT_EQ(g.SoldierExp(), 7);
    g.AddExp(3000000000LL);
    // What the store holds comes back in the next run.
    Profile again = p;
    for (const char* key : {"SOLDIER_LEVEL_106", "SOLDIER_EXP_106"}) {
        const engine::Prefs::Value* v = app->engine().prefs().find(key);
        ASSERT_NE(v, nullptr) << key;
        again.push_back({key, *v});
    }
    app.reset();
    start(again);
    EXPECT_EQ(guardian(106).SoldierLevel(), 1000);
    EXPECT_EQ(guardian(106).SoldierExp(), 3000000007LL);
    // At the cap: no EXP from anywhere, yet the ad upgrade still goes on.
    EXPECT_EQ(guardian(106).ChestBonusExpValue(), 0);
    EXPECT_EQ(guardian(106).GainExpOffline(1000), 0);
    guardian(106).TryAdUpgrade();
    EXPECT_EQ(guardian(106).SoldierLevel(), 1001);
}

TEST_F(RosterTest, OfflineExpFillsUpToTheNextLevelOnly) {
    // Guardian 103 has two stars: level 1 needs 10 EXP.
    start({{"IS_SOLDIER_UNLOCK_103", int64_t{1}}, {"SOLDIER_EXP_103", int64_t{5}}});
    SoldierInfo& g = guardian(103);
    ASSERT_EQ(g.upgradeExp, 10);
    EXPECT_EQ(g.GainExpOffline(3), 8);  // 5 + 3 * 2 * 0.5
    Send::SendMsg(SendType::AddSoldierOfflineExp, MakeArgs(int64_t{100}));
    EXPECT_EQ(g.SoldierExp(), 10);
    EXPECT_EQ(g.SoldierLevel(), 1);
    EXPECT_EQ(guardian(101).SoldierExp(), 5);  // one star: needs 5
}

}  // namespace

namespace {

class RosterDrawTest : public raid_test::RaidGame {};

TEST_F(RosterDrawTest, GuardiansWithoutWeightGiveNoRewardAndNoCardInsteadOfNull) {
    start({{"ENEMY_ATTACK_LEVEL", int64_t{5}}});
    for (auto [id, row] : RefSoldier::cacheMap()) row.Weight = 0;
    for (int& w : GuardCarMgr::Instance().randomWeightList) w = 0;
    roster().SetRewardSoldier();
    for (SoldierInfo* s : roster().RewardSoldierList) EXPECT_NE(s, nullptr);
    EXPECT_EQ(call("guardcard.draw"), "");
    frames(testing_support::kAdFrames);
    ASSERT_TRUE(GuardCardWindow::IsOpen());
    for (const auto& card : GuardCardWindow::Instance()->itemProxyList) EXPECT_EQ(card->reward.soldierInfo, nullptr);
    EXPECT_NE(call("guardcard.pick", {"0"}), "");
}

TEST_F(RosterDrawTest, ChestExpStaysWithinItsRandomBand) {
    // Level 1, bonus 1: 50 x r x 0.5 with r in [0.85, 1.15].
    start();
    int lowest = 1000, highest = 0;
    for (int i = 0; i < 1000; ++i) {
        const int64_t exp = guardian(101).ChestBonusExpValue();
        lowest = std::min(lowest, static_cast<int>(exp));
        highest = std::max(highest, static_cast<int>(exp));
    }
    EXPECT_GE(lowest, 21);
    EXPECT_LE(highest, 28);
    EXPECT_LT(lowest, highest);
}

}  // namespace
