#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Enum.h"
#include "game/config/RefEnums.h"

namespace game {

class FloorInfo;
class RefSoldier;

// clang-format off
#define STRATA_SOLDIER_STATES(X) X(Lock, 0) X(Unlock, 1) X(Use, 2)
#define STRATA_SOLDIER_FIGHT_STATES(X) X(Idle, 0) X(Attack, 1) X(Death, 2)
// clang-format on
STRATA_DEFINE_ENUM(SoldierState, STRATA_SOLDIER_STATES)
STRATA_DEFINE_ENUM(FightState, STRATA_SOLDIER_FIGHT_STATES)

// One guardian: a row of the guardian table that the player unlocks, levels up with EXP and puts on at most one
// floor. Assigned guardians shoot the robbers of a raid, can die and come back after 90 seconds (or at once for a
// diamond), and give their floor two skills from levels 20 and 40. EXP and hit points are 64-bit: the next-level
// EXP of the higher star levels passes 2^31 long before the level cap, and ad upgrades have no cap at all.
class SoldierInfo {
public:
    static constexpr int UNLOCK_SKILL_LEVEL_1 = 20;
    static constexpr int UNLOCK_SKILL_LEVEL_2 = 40;
    static constexpr int MAX_LEVEL = 1000;
    static constexpr const char* SOLDIER_LEVEL = "SOLDIER_LEVEL";
    static constexpr const char* SOLDIER_EXP = "SOLDIER_EXP";
    static constexpr const char* SOLDIER_DEATH_TIME = "SOLDIER_DEATH_TIME";
    static constexpr const char* SAVE_SOLDIER_FACTORY_ID = "SAVE_SOLDIER_FACTORY_ID";
    static constexpr const char* SAVE_SOLDIER_FLOOR_ID = "SAVE_SOLDIER_FLOOR_ID";
    static constexpr const char* IS_SOLDIER_UNLOCK = "IS_SOLDIER_UNLOCK";

    // A guardian without a table row: no stats, nothing saved (floors and tests use it as a plain marker).
    SoldierInfo() = default;
    // Restores the row's guardian from its saved keys and returns it to its saved floor.
    explicit SoldierInfo(const RefSoldier* refSoldier);
    SoldierInfo(const SoldierInfo&) = delete;
    SoldierInfo& operator=(const SoldierInfo&) = delete;

    // --- growth formulas (single precision, saturating) ---
    static int64_t GuardianHpValue(int level, float randomHp, int starLevel);
    static int64_t GuardianControlValue(int level, float randomControlValue, int starLevel);
    static int64_t GuardianNexLevelExpTier(int level, int tier);

    // --- stats ---
    void RefreshAttribute();
    float GetSkillAttribute(SoldierAbillity ability) const;
    double GetResetMul() const;
    float GetBloodProgress() const;

    // --- state ---
    void RefreshState();
    void Unlock();
    void Use(FloorInfo* floorInfo);
    void Unused();
    void SetFight();
    void SetIdle();
    void ResetBlood();

    // --- frame and combat ---
    void Update(float dt);
    void ATK();
    void BeATK(int64_t damage);
    void Death();
    void Relive();
    // The revive button: one diamond, or the toast.
    bool TryRelive();
    void RefreshReliveState();
    int64_t GetReliveTime() const;

    // --- EXP and levels ---
    void CalcExp();
    void AddExp(int64_t exp);
    bool TryUpgrade();
    void TryAdUpgrade();
    bool IsCanUpgrade() const { return m_soldierEXP >= upgradeExp; }
    bool IsMax() const { return m_soldierLevel >= MAX_LEVEL; }
    bool IsUnlock() const { return m_isSoldierUnlock; }
    int64_t GainExpOffline(int64_t second);
    bool IsAddFailedExp() const { return curAttackTime > 0.0f && !IsMax(); }
    int64_t GainFailedExpValue() const;
    int64_t DayEventBonusExpValue(int addLevel);
    int64_t ChestBonusExpValue() const;
    float GetBonusExp() const;

    // --- texts and names ---
    int ID() const;
    std::string GetIconName() const;
    std::string GetSoldierName() const;
    std::string GetPos() const;
    std::string GetExpDes() const;
    float GetExpFill() const;
    std::string GetAbility1IconName() const;
    std::string GetAbility2IconName() const;
    std::string GetAbility1Des() const;
    std::string GetAbility2Des() const;
    static std::string AbilityDes(SoldierAbillity ability, int value);
    bool IsUnlcokSkill1() const { return m_soldierLevel >= UNLOCK_SKILL_LEVEL_1; }
    bool IsUnlcokSkill2() const { return m_soldierLevel >= UNLOCK_SKILL_LEVEL_2; }

    // --- persisted properties (setters save at once) ---
    int SoldierLevel() const { return m_soldierLevel; }
    void SetSoldierLevel(int value);
    int64_t SoldierExp() const { return m_soldierEXP; }
    // Saves and sends SoldierInfoExpChange.
    void SetSoldierExp(int64_t value);
    int64_t SoldierDeathTime() const { return m_soldierDeathTime; }
    void SetSoldierDeathTime(int64_t value);
    int SaveFactoryID() const { return m_saveFactoryID; }
    int SaveFloorID() const { return m_saveFloorID; }
    void SetIsSoldierUnlock(bool value);

    // Hit points; the setter clamps at 0 and sends SoldierHPChange.
    int64_t HP() const { return m_HP; }
    void SetHP(int64_t value);

    const RefSoldier* CurRefSoldier = nullptr;
    SoldierState soldierState = SoldierState::Lock;
    game::FightState fightState = game::FightState::Idle;
    FloorInfo* CurFloorInfo = nullptr;
    int64_t Control = 0;
    int64_t OriginHP = 0;
    // The share of hit points the last hit left (1 = unhurt).
    float loseHP = 1.0f;
    int reliveTime = 90;
    float cutDownTime = 0.0f;
    // Seconds fought in the current raid series: the basis of the failure EXP.
    float curAttackTime = 0.0f;
    int64_t upgradeExp = 0;
    float abilityValue1 = 0.0f;
    float abilityValue2 = 0.0f;
    // The victory EXP the raid panel promised.
    int64_t rewardExp = 0;

private:
    std::string Key(const char* name) const;
    void SaveFloorIDs(int factoryID, int floorID);
    void LevelUp(const char* eventName);

    int m_soldierLevel = 1;
    int64_t m_soldierEXP = 0;
    int64_t m_soldierDeathTime = 0;
    int m_saveFactoryID = -1;
    int m_saveFloorID = -1;
    bool m_isSoldierUnlock = false;
    int64_t m_HP = 0;
};

}  // namespace game
