#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace game {

class FactoryInfo;
class FloorInfo;

// clang-format off
#define STRATA_ENEMY_TYPES(X) X(Normal, 0) X(Boss, 1)
#define STRATA_ENEMY_STATES(X) \
    X(None, 0) X(Idle, 1) X(WaitStart, 2) X(MoveStart, 3) X(Jump, 4) X(JumpComplete, 5) X(Attack, 6) X(Death, 7) \
        X(win, 8)
// clang-format on
STRATA_DEFINE_ENUM(EnemyType, STRATA_ENEMY_TYPES)
STRATA_DEFINE_ENUM(EnemyState, STRATA_ENEMY_STATES)

// One robber of a raid wave: its hit points and damage, its place in the wave, the floor it attacks and the
// small state machine the raid manager steps each frame. Robbers are pooled by the manager and reused.
class EnemyInfo {
public:
    EnemyInfo() = default;
    EnemyInfo(const EnemyInfo&) = delete;
    EnemyInfo& operator=(const EnemyInfo&) = delete;

    // The stats of d = raid level + TurnStart (single precision, saturating).
    static int64_t BloodFor(int d);
    static int64_t DamageFor(int d);
    // The helicopter's hit on a robber of that full hit points.
    static int64_t AirSupportDamageFor(int64_t originBlood, EnemyType type);

    void SetData(int _index, FactoryInfo* _factoryInfo, EnemyType _enemyType);
    void SetAttribute();
    void ClearData();
    void SetStartTarget();
    void StartFight();
    bool SetState(EnemyState state);

    void Update(float dt);
    void CheckFloorState(bool isJump);
    void SoldierChange(FloorInfo* _floorInfo);
    void BeATK(int64_t damage, bool isTap);
    void BeTapDamage();
    void BeAirSupportDamage();
    void Death();

    int64_t GetDamage() const { return damage; }
    float GetBloodProgress() const;
    float GetMoveStartProgress() const { return curWaitTime / moveStartTime; }
    float GetJumpProgress() const { return curWaitTime / moveTargetTime; }

    int64_t Blood() const { return m_blood; }
    // Stores the value (it may fall below 0) and sends EnemyHPChange.
    void SetBlood(int64_t value);

    int Index = -1;
    EnemyState State = EnemyState::None;
    EnemyType CurEnemyType = EnemyType::Normal;
    FloorInfo* FightFloorInfo = nullptr;
    FactoryInfo* fightFactoryInfo = nullptr;
    float curWaitTime = 0.0f;
    const float moveTargetTime = 0.2f;
    const float moveStartTime = 4.0f;
    const float atkTime = 1.0f;
    float checkTime = 0.0f;
    bool isCheck = false;
    int64_t damage = 0;
    int64_t originBlood = 0;

private:
    void SetStateUnless(EnemyState state);
    void MoveStartComplete();
    void SetFightTarget(FloorInfo* floorInfo, bool isJump);
    void JumpComplete();
    bool CheckAttack();
    void ATK();

    int64_t m_blood = 0;
};

}  // namespace game
