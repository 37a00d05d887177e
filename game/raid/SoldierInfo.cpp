/*
 * Keeps one guardian's saved progress, derived stats and fight state in step. The constructor
 * loads the saved values, returns the guardian to its floor and then derives the stats; later
 * changes go through small setters that write the save. Level, floor and loseHP feed
 * RefreshAttribute, so it has to run after the level or the floor changes. Update drives the
 * clock: a fallen guardian checks its revival once a second, a fighting one attacks twice a
 * second. Floors, windows and bullets learn of changes through Send messages.
 */
#include "game/raid/SoldierInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/RefAttack.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefSoldier.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/TimeMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/RaidMath.h"
#include "game/raid/SoldierMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {

int64_t Now() { return TimeMgr::GetTimeStamp(true); }

void DesignEvent(const std::string& pattern, std::initializer_list<engine::text::Arg> args) {
    engine::Engine::current().analytics().designEvent(
        engine::text::format(pattern, std::span<const engine::text::Arg>(args.begin(), args.size())));
}

// The raid EXP curve of level n: 50 n^1.1, plus 10 n^1.8 on every fifth level.
float ExpCurve(int n) {
    // At n = 1 this gives 50. At n = 5 the bonus term joins in: about 294 + 181 = 475.
    const float fn = static_cast<float>(n);
    return 50.0f * std::pow(fn, 1.1f) + (n % 5 == 0 ? 10.0f * std::pow(fn, 1.8f) : 0.0f);
}

}  // namespace

SoldierInfo::SoldierInfo(const RefSoldier* refSoldier) : CurRefSoldier(refSoldier) {
    // A guardian without a table row keeps its default values and skips loading; later code checks
    // CurRefSoldier for this case.
    if (!CurRefSoldier) {
        engine::logError("error SoldierInfo: no table row");
        return;
    }
    const std::string deathText = LocalSave::GetString(Key(SOLDIER_DEATH_TIME), "0");
    // The time is stored as text, and text that does not parse counts as 0, which means not
    // fallen.
    m_soldierDeathTime = engine::text::parseLong(deathText).value_or(0);
    m_saveFactoryID = LocalSave::GetInt(Key(SAVE_SOLDIER_FACTORY_ID), -1);
    m_saveFloorID = LocalSave::GetInt(Key(SAVE_SOLDIER_FLOOR_ID), -1);
    // Saved numbers are clamped: the level is at least 1 and the EXP not negative, because the
    // formulas raise the level to fractional powers.
    m_soldierLevel = std::max(1, LocalSave::GetInt(Key(SOLDIER_LEVEL), 1));
    m_soldierEXP = std::max<int64_t>(0, LocalSave::GetLong(Key(SOLDIER_EXP), 0));
    m_isSoldierUnlock = LocalSave::GetBool(Key(IS_SOLDIER_UNLOCK), false);

    // Needs the level loaded above; upgradeExp is not saved but derived from it.
    CalcExp();
    // A death whose wait ran out while the game was closed is over; "0" is rewritten for the living too.
    if (Now() >= m_soldierDeathTime + reliveTime) SetSoldierDeathTime(0);
    // A wait that had run out was just reset to 0, so a time still above 0 means the guardian is
    // waiting to revive.
    fightState = m_soldierDeathTime > 0 ? FightState::Death : FightState::Idle;
    // Both IDs must be set; -1 in either one means no floor was saved.
    if (m_saveFactoryID != -1 && m_saveFloorID != -1) {
        CurFloorInfo = FactoryMgr::Instance().GetFloorInfoFromID(m_saveFactoryID, m_saveFloorID);
        if (CurFloorInfo) {
            CurFloorInfo->AddSoldier(this);
        } else {
            // The saved floor is gone (an edited profile): the guardian comes back without one.
            engine::logError("error SoldierInfo: no floor " + std::to_string(m_saveFloorID));
            SaveFloorIDs(-1, -1);
        }
    }
    // Runs after the floor is restored, because the floor's prestige bonus multiplies both HP and
    // damage.
    RefreshAttribute();
    RefreshState();
}

// Appends the guardian's ID to the name, so guardians with different IDs keep separate save
// entries.
std::string SoldierInfo::Key(const char* name) const { return std::string(name) + "_" + std::to_string(ID()); }

int SoldierInfo::ID() const { return CurRefSoldier ? CurRefSoldier->SoldierID : 0; }

// ---------------------------------------------------------------------------------------------------------------
// Formulas

int64_t SoldierInfo::GuardianHpValue(int level, float randomHp, int starLevel) {
    // Counts full tens of levels, so the cubic term rises in steps: levels 20 to 29 give t = 2 and
    // add 8.
    const int t = level / 10;
    const float v = std::pow(std::max(randomHp, 0.0f), 1.75f) +
                    std::pow(static_cast<float>(starLevel), 1.1f) * static_cast<float>(level) +
                    std::pow(static_cast<float>(t), 3.0f);
    const int64_t whole = RaidMath::Floor(v);
    // Checked before multiplying, since whole * 9 would overflow. The fallback is the largest
    // 64-bit value rounded down to a multiple of ten, like the normal result.
    if (whole > std::numeric_limits<int64_t>::max() / 9) return std::numeric_limits<int64_t>::max() / 10 * 10;
    // Evaluated left to right: 123 * 9 = 1107, / 10 = 110, * 10 = 1100. The result is nine times
    // the value, cut down to a multiple of ten.
    return whole * 9 / 10 * 10;
}

int64_t SoldierInfo::GuardianControlValue(int level, float randomControlValue, int starLevel) {
    // The same shape as the HP formula, with slightly higher exponents on the first two terms and
    // without the factor of nine.
    const int t = level / 10;
    return RaidMath::Floor(std::pow(std::max(randomControlValue, 0.0f), 1.8f) +
                           std::pow(static_cast<float>(starLevel), 1.2f) * static_cast<float>(level) +
                           std::pow(static_cast<float>(t), 3.0f));
}

int64_t SoldierInfo::GuardianNexLevelExpTier(int level, int tier) {
    const float lv = static_cast<float>(level);
    // The first term is zero up to level 10, because (level - 1) / 10 is an integer division.
    // Level 1 therefore has a base of 5, and tier 3 makes it 15.
    const float v = std::pow(lv, 2.4f) * static_cast<float>((level - 1) / 10) + 5.0f * std::pow(lv, 1.9f);
    const int64_t base = RaidMath::Floor(v);
    // Dividing the limit by tier tests for overflow without causing it; tier > 0 keeps the
    // division valid.
    if (tier > 0 && base > std::numeric_limits<int64_t>::max() / tier) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(tier) * base;
}

// ---------------------------------------------------------------------------------------------------------------
// Stats

void SoldierInfo::RefreshAttribute() {
    if (!CurRefSoldier) return;
    const RefSoldier& row = *CurRefSoldier;
    const int lv = m_soldierLevel;
    // Growth counts from the unlock level, where the value equals the base. Below it the value
    // lies off the intended range, but GetSkillAttribute does not hand it out there.
    abilityValue1 = row.BaseAbillity1Value + row.AddAbillity1Value * static_cast<float>(lv - UNLOCK_SKILL_LEVEL_1);
    abilityValue2 = row.BaseAbillity2Value + row.AddAbillity2Value * static_cast<float>(lv - UNLOCK_SKILL_LEVEL_2);
    // TotalValue is split between the two stats: with a total of 100 and Control 40, HP is
    // computed from 60 and damage from 40.
    const int64_t hb = GuardianHpValue(lv, row.TotalValue - static_cast<float>(row.Control), row.StarLevel);
    SetHP(hb);
    // The floor's bonus is a fraction on top of 1, so 0.25 multiplies the stats by 1.25; without a
    // floor the factor is 1.
    const double mul = CurFloorInfo ? 1.0 + CurFloorInfo->GetPrestigeSoldier(CurFloorInfo->PrestigeLv()) : 1.0;
    const double full =
        mul * (static_cast<double>(1.0f + GetSkillAttribute(SoldierAbillity::BLOOAD_BOOST)) * static_cast<double>(hb));
    // loseHP is the share of HP that is left, so wounds survive a recalculation: 0.4 of a new
    // maximum of 1000 gives 400.
    SetHP(RaidMath::Saturate(full * static_cast<double>(loseHP)));
    OriginHP = RaidMath::Saturate(full);
    Control = RaidMath::Saturate(
        mul * static_cast<double>(1.0f + GetSkillAttribute(SoldierAbillity::DAMAGE_BOOST)) *
        static_cast<double>(GuardianControlValue(lv, static_cast<float>(row.Control), row.StarLevel)));
}

float SoldierInfo::GetSkillAttribute(SoldierAbillity ability) const {
    // Below the first unlock level no skill counts, which also covers the second one for as long
    // as its level is the higher.
    if (!CurRefSoldier || m_soldierLevel < UNLOCK_SKILL_LEVEL_1) return 0.0f;
    if (ability == CurRefSoldier->Abillity1) return abilityValue1;
    // Reached when the first skill is a different one; if both slots held the same ability, just
    // the first value would apply.
    if (m_soldierLevel >= UNLOCK_SKILL_LEVEL_2 && ability == CurRefSoldier->Abillity2) return abilityValue2;
    return 0.0f;
}

double SoldierInfo::GetResetMul() const {
    return CurFloorInfo ? CurFloorInfo->GetPrestigeSoldier(CurFloorInfo->PrestigeLv()) : 0.0;
}

float SoldierInfo::GetBloodProgress() const {
    // A maximum of zero gives an empty bar instead of a division by zero.
    return OriginHP > 0 ? static_cast<float>(static_cast<double>(m_HP) / static_cast<double>(OriginHP)) : 0.0f;
}

void SoldierInfo::SetHP(int64_t value) {
    // Negative values stop at zero, but there is no upper limit here: healing in ATK caps itself
    // at OriginHP. The message goes out even when the value is unchanged.
    m_HP = std::max<int64_t>(0, value);
    Send::SendMsg(SendType::SoldierHPChange, MakeArgs(this));
}

// ---------------------------------------------------------------------------------------------------------------
// State

void SoldierInfo::RefreshState() {
    if (!m_isSoldierUnlock) {
        soldierState = SoldierState::Lock;
        return;
    }
    // The state is read from the saved factory ID, so SaveFloorIDs has to run before this method.
    soldierState = m_saveFactoryID == -1 ? SoldierState::Unlock : SoldierState::Use;
    auto& list = SoldierMgr::Instance().SoldierUseInfoList;
    // This runs again on each assignment and removal, so the search keeps a guardian from being
    // listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void SoldierInfo::Unlock() {
    DesignEvent("soldier_unlock:{0}", {static_cast<int64_t>(ID())});
    // The flag is set first, because RefreshState would otherwise still report the guardian as
    // locked.
    SetIsSoldierUnlock(true);
    RefreshState();
}

void SoldierInfo::Use(FloorInfo* floorInfo) {
    if (!floorInfo) return;
    if (CurFloorInfo && CurFloorInfo != floorInfo) {
        // Leaving the other floor clears it too, so no floor keeps a guardian that stands elsewhere.
        FloorInfo* old = CurFloorInfo;
        // The old floor is asked to let go just when it really holds this guardian; otherwise
        // clearing the pointer is enough.
        if (old->UseSoldierInfo == this)
            old->RemoveSoldier();
        else
            CurFloorInfo = nullptr;
    }
    // Set after the old floor is dealt with, so that leaving it cannot clear the new link or
    // overwrite the IDs saved below.
    CurFloorInfo = floorInfo;
    // The table row's factory stands in when the floor is not linked to a factory object.
    const int factoryID = floorInfo->FactoryInfo ? floorInfo->FactoryInfo->FactoryID : floorInfo->RefFloor->Factory;
    SaveFloorIDs(factoryID, floorInfo->RefFloor->FloorID);
    RefreshState();
    RefreshAttribute();
}

void SoldierInfo::Unused() {
    CurFloorInfo = nullptr;
    SaveFloorIDs(-1, -1);
    // Leaving a floor does not shorten a revival: a fallen guardian stays fallen until its wait
    // ends or is paid off.
    if (fightState != FightState::Death) fightState = FightState::Idle;
    RefreshState();
    RefreshAttribute();
}

void SoldierInfo::SaveFloorIDs(int factoryID, int floorID) {
    m_saveFactoryID = factoryID;
    m_saveFloorID = floorID;
    // Without a row ID() is 0, so the values change in memory but are not saved under a key that
    // belongs to no guardian.
    if (!CurRefSoldier) return;
    LocalSave::SetInt(Key(SAVE_SOLDIER_FACTORY_ID), factoryID);
    LocalSave::SetInt(Key(SAVE_SOLDIER_FLOOR_ID), floorID);
}

void SoldierInfo::SetFight() {
    if (fightState == FightState::Death) return;
    // Gives a fight at least half a second on its clock. Time already gathered is kept until
    // ResetBlood clears it, and GainFailedExpValue turns it into EXP.
    curAttackTime = std::max(curAttackTime, 0.5f);
    fightState = FightState::Attack;
}

void SoldierInfo::SetIdle() {
    if (fightState != FightState::Death) fightState = FightState::Idle;
}

void SoldierInfo::ResetBlood() {
    // Reset together with the HP; with an old share left here, the next RefreshAttribute would
    // bring the wound back.
    loseHP = 1.0f;
    SetHP(OriginHP);
    curAttackTime = 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// Frame and combat

void SoldierInfo::Update(float dt) {
    if (soldierState == SoldierState::Lock) return;
    if (fightState == FightState::Death) {
        // cutDownTime serves both states: it paces the one-second revival check here and the
        // half-second attacks below.
        cutDownTime += dt;
        if (cutDownTime >= 1.0f) {
            cutDownTime = 0.0f;
            RefreshReliveState();
        }
    }
    // Attacking also needs a floor: a guardian that is merely unlocked gathers neither attack time
    // nor shots.
    if (fightState == FightState::Attack && soldierState == SoldierState::Use) {
        curAttackTime += dt;
        cutDownTime += dt;
        if (cutDownTime >= 0.5f) {
            cutDownTime = 0.0f;
            ATK();
        }
    }
}

void SoldierInfo::ATK() {
    EnemyInfo* target = EnemyMgr::Instance().GetAliveEnemy();
    if (!target) {
        // With no enemy alive the guardian stops attacking, and Update leaves it alone until
        // SetFight is called again.
        SetIdle();
        return;
    }
    if (fightState != FightState::Attack) return;
    const float heal = GetSkillAttribute(SoldierAbillity::HEAL_BLOOAD);
    // Healing scales with damage, not with HP: a value of 0.1 and a Control of 200 restore 20, up
    // to OriginHP.
    if (heal > 0.0f)
        SetHP(std::min(OriginHP, m_HP + RaidMath::Saturate(static_cast<double>(heal) * static_cast<double>(Control))));
    Send::SendMsg(SendType::CreateSoldierBullet, MakeArgs(this, target));
    SettingsMgr::Instance().PlaySound(SoundType::Fire);
}

void SoldierInfo::BeATK(int64_t damage) {
    if (fightState == FightState::Death) return;
    // A reduction of 100 % or more blocks the hit; it never heals.
    const float kept = 1.0f - GetSkillAttribute(SoldierAbillity::DECREASE_DAMAGE);
    // With a reduction of 0.2, kept is 0.8 and a hit of 50 deals 40.
    const int64_t dealt =
        std::max<int64_t>(0, RaidMath::Saturate(static_cast<double>(kept * static_cast<float>(damage))));
    Send::SendMsg(SendType::CreateEnemyDamageTip, MakeArgs(this, RaidMath::ToInt(dealt)));
    SetHP(m_HP - dealt);
    // The remaining share is stored after each hit, so RefreshAttribute can rebuild the current HP
    // if the maximum changes mid-fight.
    loseHP = OriginHP > 0 ? static_cast<float>(static_cast<double>(m_HP) / static_cast<double>(OriginHP)) : 0.0f;
    if (m_HP <= 0) {
        Death();
        SettingsMgr::Instance().PlaySound(SoundType::Death);
    }
}

void SoldierInfo::Death() {
    // The time is saved at once, so the wait goes on while the game is closed.
    SetSoldierDeathTime(Now());
    fightState = FightState::Death;
    // Starts the revival check on a full second instead of on what was left of the attack
    // interval.
    cutDownTime = 0.0f;
    engine::logInfo("[raid] guardian " + std::to_string(ID()) + " fell");
    Send::SendMsg(SendType::SoldierDeath);
    DesignEvent("soldier_death:{0}:{1}", {static_cast<int64_t>(ID()), static_cast<int64_t>(m_soldierLevel)});
}

void SoldierInfo::Relive() {
    engine::logInfo("[raid] guardian " + std::to_string(ID()) + " is back");
    // Clears the saved time as well, otherwise the next start could load the guardian as fallen
    // again.
    SetSoldierDeathTime(0);
    SetHP(OriginHP);
    fightState = FightState::Idle;
    // Back to the full share, matching the HP just restored.
    loseHP = 1.0f;
    Send::SendMsg(SendType::RefreshSoldierReliveTime, MakeArgs(this));
}

bool SoldierInfo::TryRelive() {
    // Checked before the price, so a guardian that is not fallen costs no diamond.
    if (fightState != FightState::Death) return false;
    if (CurrencyMgr::Instance().Diamond() >= 1.0) {
        CurrencyMgr::Instance().MinusDiamond(1.0);
        Relive();
        engine::Engine::current().analytics().designEvent("soldier_relive");
        return true;
    }
    MsgTipWindow::ShowTip("Not much diamonds");
    return false;
}

void SoldierInfo::RefreshReliveState() {
    if (Now() >= m_soldierDeathTime + reliveTime) Relive();
    // Also sent while the wait is still running, so a displayed countdown can follow once a
    // second.
    Send::SendMsg(SendType::RefreshSoldierReliveTime, MakeArgs(this));
}

// Meaningful while the guardian is fallen; it drops to zero or below once the wait is over.
int64_t SoldierInfo::GetReliveTime() const { return m_soldierDeathTime + reliveTime - Now(); }

// ---------------------------------------------------------------------------------------------------------------
// EXP and levels

void SoldierInfo::CalcExp() {
    // Has to follow a level change, since the cost belongs to the current level. Without a table
    // row the tier is 1.
    upgradeExp = GuardianNexLevelExpTier(m_soldierLevel, CurRefSoldier ? CurRefSoldier->StarLevel : 1);
}

// There is no cap at upgradeExp: EXP beyond the next level's cost is kept and counts towards later
// levels.
void SoldierInfo::AddExp(int64_t exp) { SetSoldierExp(m_soldierEXP + exp); }

void SoldierInfo::LevelUp(const char* eventName) {
    // The level goes up first, because the event, the cost and the stats below all read the new
    // value.
    SetSoldierLevel(m_soldierLevel + 1);
    DesignEvent(eventName, {static_cast<int64_t>(ID()), static_cast<int64_t>(m_soldierLevel)});
    CalcExp();
    RefreshAttribute();
    // The floor is refreshed after the stats, so it can work with the new skill values.
    if (CurFloorInfo) CurFloorInfo->RefreshData();
    Send::SendMsg(SendType::SoldierInfoUpgrade);
    Send::SendMsg(SendType::SoldierInfoExpChange, MakeArgs(this));
}

bool SoldierInfo::TryUpgrade() {
    if (!IsCanUpgrade()) return false;
    // Taken off before LevelUp, which replaces upgradeExp with the next cost: 130 EXP at a cost of
    // 100 leaves 30. It is saved directly, without SetSoldierExp, because LevelUp sends the EXP
    // message anyway.
    m_soldierEXP -= upgradeExp;
    if (CurRefSoldier) LocalSave::SetLong(Key(SOLDIER_EXP), m_soldierEXP);
    LevelUp("soldier_upgrade:{0}:{1}");
    return true;
}

void SoldierInfo::TryAdUpgrade() {
    // No EXP is taken for this upgrade; the amount gathered so far carries over to the new level.
    if (CurRefSoldier) LocalSave::SetLong(Key(SOLDIER_EXP), m_soldierEXP);
    LevelUp("soldier_ad_upgrade:{0}:{1}");
}

int64_t SoldierInfo::GainExpOffline(int64_t second) {
    // Offline time can fill the bar but not overfill it, so nothing is added once the next level
    // is affordable.
    if (IsMax() || m_soldierEXP >= upgradeExp) return 0;
    const int star = CurRefSoldier ? CurRefSoldier->StarLevel : 1;
    // Half a point per star and second: 600 seconds at two stars bring 600 EXP, cut at upgradeExp.
    // The return value is the new total, not the gain.
    const double gained =
        static_cast<double>(m_soldierEXP) + static_cast<double>(second) * static_cast<double>(star) * 0.5;
    SetSoldierExp(RaidMath::Saturate(std::min(static_cast<double>(upgradeExp), gained)));
    return m_soldierEXP;
}

int64_t SoldierInfo::GainFailedExpValue() const {
    if (IsMax()) return 0;
    const int star = CurRefSoldier ? CurRefSoldier->StarLevel : 1;
    // A lost fight still pays for the time spent in it: 20 seconds at two stars give 20 * 2.5 * 2
    // * 0.5 = 50.
    return RaidMath::Floor(curAttackTime * 2.5f * static_cast<float>(star) * 0.5f);
}

int64_t SoldierInfo::DayEventBonusExpValue(int addLevel) {
    // The result is also stored in rewardExp, which the treasure window reads later for chests
    // that are not gifts.
    if (IsMax()) return rewardExp = 0;
    if (!m_isSoldierUnlock) return rewardExp = 1;
    const int n = addLevel + EnemyMgr::Instance().EnemyAttackLevel() - 1;
    auto& random = engine::Engine::current().random();
    // Seeding with the level makes the random factor repeatable, so asking again for the same
    // level gives the same reward.
    random.seed(static_cast<uint64_t>(static_cast<int64_t>(n)));
    const float r = random.range(0.85f, 1.15f);
    rewardExp = RaidMath::Floor(GetBonusExp() * r * ExpCurve(n));
    return rewardExp;
}

int64_t SoldierInfo::ChestBonusExpValue() const {
    if (IsMax()) return 0;
    if (!m_isSoldierUnlock) return 1;
    // Not seeded here, so repeated calls can differ; callers that both grant and show the amount
    // must keep the result.
    const float r = engine::Engine::current().random().range(0.85f, 1.15f);
    const int level = EnemyMgr::Instance().EnemyAttackLevel();
    // Half the curve, but at least 1, so a chest does not give an unlocked guardian below the
    // maximum nothing.
    return std::max<int64_t>(1, RaidMath::Floor(GetBonusExp() * r * ExpCurve(level) * 0.5f));
}

float SoldierInfo::GetBonusExp() const {
    const RefAttack* row = EnemyMgr::Instance().GetCurAttack();
    // With no current attack row the bonus is neutral.
    return row ? row->ExpBonus : 1.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// Texts

std::string SoldierInfo::GetIconName() const { return "Police" + std::to_string(ID()); }

// Also names the prefab that SoldierDataWindow loads and the key it stores the preview under.
std::string SoldierInfo::GetSoldierName() const { return "Soldier" + std::to_string(ID()); }

std::string SoldierInfo::GetPos() const { return CurFloorInfo ? CurFloorInfo->GetPos() : std::string(); }

std::string SoldierInfo::GetExpDes() const {
    if (IsMax()) return "MAX";
    return engine::text::toText(m_soldierEXP) + "/" + engine::text::toText(upgradeExp);
}

float SoldierInfo::GetExpFill() const {
    if (IsMax()) return 1.0f;
    // A cost of zero shows a full bar and avoids the division.
    return upgradeExp > 0 ? static_cast<float>(static_cast<double>(m_soldierEXP) / static_cast<double>(upgradeExp))
                          : 1.0f;
}

std::string SoldierInfo::GetAbility1IconName() const {
    // A locked skill gets a placeholder icon, and GetAbility1Des names the unlock level in its
    // place.
    if (!CurRefSoldier || !IsUnlcokSkill1()) return "Ability_None";
    return "Ability_" + std::string(engine::enumText(CurRefSoldier->Abillity1));
}

std::string SoldierInfo::GetAbility2IconName() const {
    if (!CurRefSoldier || !IsUnlcokSkill2()) return "Ability_None";
    return "Ability_" + std::string(engine::enumText(CurRefSoldier->Abillity2));
}

std::string SoldierInfo::GetAbility1Des() const {
    if (!CurRefSoldier || !IsUnlcokSkill1())
        return RefLanguage::GetValueParam("level {0} unlock", {static_cast<int64_t>(UNLOCK_SKILL_LEVEL_1)});
    // Skill values are fractions and the text wants whole percent: 0.25 is passed on as 25.
    return AbilityDes(CurRefSoldier->Abillity1, static_cast<int>(RaidMath::Saturate(abilityValue1 * 100.0f)));
}

std::string SoldierInfo::GetAbility2Des() const {
    if (!CurRefSoldier || !IsUnlcokSkill2())
        return RefLanguage::GetValueParam("level {0} unlock", {static_cast<int64_t>(UNLOCK_SKILL_LEVEL_2)});
    return AbilityDes(CurRefSoldier->Abillity2, static_cast<int>(RaidMath::Saturate(abilityValue2 * 100.0f)));
}

std::string SoldierInfo::AbilityDes(SoldierAbillity ability, int value) {
    // The English sentence itself is the lookup key, so changing its wording here also changes
    // which language entry is found.
    const char* key = nullptr;
    switch (ability) {
    case SoldierAbillity::DAMGETAP_BOOST: key = "Increase product line's tap damage by {0}%"; break;
    case SoldierAbillity::DAMAGE_BOOST: key = "Increase guardian's damage by {0}%"; break;
    case SoldierAbillity::HEAL_BLOOAD: key = "guardian can healing by attacks {0}%"; break;
    case SoldierAbillity::INCOME_BOOST: key = "Increase product line's income by {0}%"; break;
    case SoldierAbillity::BLOOAD_BOOST: key = "Increase guardian's HP by {0}%"; break;
    case SoldierAbillity::DECREASE_DAMAGE: key = "decrease robber's damage by {0}%"; break;
    default: return "None";
    }
    return RefLanguage::GetValueParam(key, {static_cast<int64_t>(value)});
}

// ---------------------------------------------------------------------------------------------------------------
// Persisted properties

void SoldierInfo::SetSoldierLevel(int value) {
    // Just stores and saves; LevelUp is what recalculates the cost and the stats afterwards.
    m_soldierLevel = value;
    if (CurRefSoldier) LocalSave::SetInt(Key(SOLDIER_LEVEL), value);
}

void SoldierInfo::SetSoldierExp(int64_t value) {
    m_soldierEXP = value;
    if (CurRefSoldier) LocalSave::SetLong(Key(SOLDIER_EXP), value);
    // Among these four setters this is the one that broadcasts, so AddExp and offline gains reach
    // an open details window.
    Send::SendMsg(SendType::SoldierInfoExpChange, MakeArgs(this));
}

void SoldierInfo::SetSoldierDeathTime(int64_t value) {
    m_soldierDeathTime = value;
    // Written as text to match the constructor, which parses the same entry.
    if (CurRefSoldier) LocalSave::SetString(Key(SOLDIER_DEATH_TIME), engine::text::toText(value));
}

void SoldierInfo::SetIsSoldierUnlock(bool value) {
    m_isSoldierUnlock = value;
    if (CurRefSoldier) LocalSave::SetBool(Key(IS_SOLDIER_UNLOCK), value);
}

}  // namespace game
