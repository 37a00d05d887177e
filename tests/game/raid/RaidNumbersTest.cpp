// The raid's combat numbers against values worked out by hand: robber and guardian stats, the helicopter's hit,
// the next-level EXP curve and the guardians' skills.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "game/config/RefSoldier.h"
#include "game/core/LocalSave.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/SoldierInfo.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

struct RobberCase {
    int d;
    int64_t blood;
    int64_t damage;
};

TEST(RaidNumbers, RobberStatsOfTheRaidLevel) {
    // d = 5 and 10 are bosses' levels: one term grows 150 times.
    const RobberCase cases[] = {{1, 117, 1}, {2, 265, 2}, {5, 3924, 73}, {6, 1238, 44}, {10, 8811, 206}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(EnemyInfo::BloodFor(c.d), c.blood);
        EXPECT_EQ(EnemyInfo::DamageFor(c.d), c.damage);
    }
}

TEST(RaidNumbers, RobberStatsStayPositiveFarPastTheIntRange) {
    // Hit points pass 2^31 near d = 10^4; they keep growing instead of wrapping.
    EXPECT_GT(EnemyInfo::BloodFor(20000), int64_t{std::numeric_limits<int32_t>::max()});
    EXPECT_GT(EnemyInfo::BloodFor(20000), EnemyInfo::BloodFor(10000));
    EXPECT_GT(EnemyInfo::DamageFor(20000), 0);
}

TEST(RaidNumbers, HelicopterHitHasAFloorOf40) {
    const struct {
        int64_t blood;
        EnemyType type;
        int64_t hit;
    } cases[] = {
        {117, EnemyType::Normal, 40},    // 117 * 3 * 0.8 / 59 = 4.8: the floor
        {3924, EnemyType::Boss, 54},     // 53.2 rounded up
        {8811, EnemyType::Normal, 359},  // 358.4 rounded up
        {8811, EnemyType::Boss, 120},    // 119.5 rounded up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blood);
        EXPECT_EQ(EnemyInfo::AirSupportDamageFor(c.blood, c.type), c.hit);
    }
}

TEST(RaidNumbers, GuardianGrowth) {
    // Hit points from TotalValue - Control = 80, damage from Control = 20, one star.
    EXPECT_EQ(SoldierInfo::GuardianHpValue(1, 80.0f, 1), 19260);
    EXPECT_EQ(SoldierInfo::GuardianHpValue(10, 80.0f, 1), 19350);
    EXPECT_EQ(SoldierInfo::GuardianControlValue(1, 20.0f, 1), 220);
    EXPECT_EQ(SoldierInfo::GuardianControlValue(10, 20.0f, 1), 230);
}

TEST(RaidNumbers, NextLevelExpCurve) {
    const struct {
        int level;
        int star;
        int64_t exp;
    } cases[] = {{1, 1, 5},
                 {2, 1, 18},
                 {10, 1, 397},
                 {11, 1, 791},
                 {20, 1, 2808},
                 {21, 1, 4607},
                 {1, 3, 15},
                 // Past 2^31 long before the level cap: held in 64 bits.
                 {999, 3, 4703350272LL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " star " << c.star);
        EXPECT_EQ(SoldierInfo::GuardianNexLevelExpTier(c.level, c.star), c.exp);
    }
}

// Guardians of a hand-made row on a fresh game context.
class GuardianSkillTest : public testing_support::GameFixture {
protected:
    // A one-star guardian of 100 / 20 at `level` with the two skills given.
    SoldierInfo& guardian(int level, SoldierAbillity a1, float base1, SoldierAbillity a2 = SoldierAbillity::None,
                          float base2 = 0.0f, float add1 = 0.0f) {
        row.SoldierID = 901;
        row.StarLevel = 1;
        row.TotalValue = 100.0f;
        row.Control = 20;
        row.Abillity1 = a1;
        row.BaseAbillity1Value = base1;
        row.AddAbillity1Value = add1;
        row.Abillity2 = a2;
        row.BaseAbillity2Value = base2;
        row.Weight = 1;
        LocalSave::SetInt("SOLDIER_LEVEL_901", level);
        made = std::make_unique<SoldierInfo>(&row);
        return *made;
    }

    RefSoldier row;
    std::unique_ptr<SoldierInfo> made;
};

TEST_F(GuardianSkillTest, DamageTakenWithTheReductionSkill) {
    const struct {
        float reduction;
        int64_t hit;
        int64_t dealt;
    } cases[] = {
        {0.25f, 73, 54},  // 0.75 * 73 = 54.75
        {0.0f, 73, 73},   // no skill value
        {1.0f, 100, 0},   // blocks the hit
        {1.2f, 100, 0},   // past 100 %: still no more than a blocked hit, never a heal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduction);
        SoldierInfo& s = guardian(20, SoldierAbillity::DECREASE_DAMAGE, c.reduction);
        const int64_t before = s.HP();
        s.BeATK(c.hit);
        EXPECT_EQ(before - s.HP(), c.dealt);
        EXPECT_LE(s.HP(), s.OriginHP);
    }
}

TEST_F(GuardianSkillTest, SkillsWorkFromLevels20And40) {
    // Level 19: no skill yet; 20: the first at its base value; 39: still not the second; 40: both.
    const struct {
        int level;
        float first;
        float second;
    } cases[] = {{19, 0.0f, 0.0f}, {20, 0.1f, 0.0f}, {25, 0.15f, 0.0f}, {39, 0.29f, 0.0f}, {40, 0.3f, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        SoldierInfo& s =
            guardian(c.level, SoldierAbillity::INCOME_BOOST, 0.1f, SoldierAbillity::DAMGETAP_BOOST, 0.2f, 0.01f);
        EXPECT_NEAR(s.GetSkillAttribute(SoldierAbillity::INCOME_BOOST), c.first, 1e-5f);
        EXPECT_NEAR(s.GetSkillAttribute(SoldierAbillity::DAMGETAP_BOOST), c.second, 1e-5f);
        EXPECT_EQ(s.GetSkillAttribute(SoldierAbillity::HEAL_BLOOAD), 0.0f);
    }
    // Two skills of one kind: only the first counts.
    SoldierInfo& twice = guardian(40, SoldierAbillity::DAMAGE_BOOST, 0.1f, SoldierAbillity::DAMAGE_BOOST, 0.5f);
    EXPECT_FLOAT_EQ(twice.GetSkillAttribute(SoldierAbillity::DAMAGE_BOOST), 0.1f);
}

TEST_F(GuardianSkillTest, HitPointAndDamageSkillsScaleTheStats) {
    // Level 20: 80^1.75 + 20 + 2^3 = 2167.9 -> 2167, nine tenths to a multiple of 10: 19500 hit points;
    // 20^1.8 + 20 + 8 = 247.7 -> 247 damage.
    SoldierInfo& plain = guardian(20, SoldierAbillity::None, 0.0f);
    EXPECT_EQ(plain.OriginHP, 19500);
    EXPECT_EQ(plain.HP(), 19500);
    EXPECT_EQ(plain.Control, 247);
    SoldierInfo& tough = guardian(20, SoldierAbillity::BLOOAD_BOOST, 0.5f);
    EXPECT_EQ(tough.OriginHP, 29250);
    EXPECT_EQ(tough.Control, 247);
    SoldierInfo& strong = guardian(20, SoldierAbillity::DAMAGE_BOOST, 0.5f);
    EXPECT_EQ(strong.Control, 370);  // 1.5 * 247 = 370.5
}

}  // namespace
