/*
 * Computes a robber's stats and drives it through a wave. SetData arms it, SetStartTarget and
 * StartFight bring it to the run-in, and from there Update times the run, the jump and the shots.
 * SetFightTarget chooses between jumping to a floor and winning when no floor is left, while
 * CheckAttack decides whether a guardian is there to fight. curWaitTime is shared by the timed
 * states, so it is set back to 0 whenever one of them runs out. Death and win end the fight: a
 * robber in either state takes no more damage.
 */
#include "game/raid/EnemyInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "game/config/RefAttack.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/RaidMath.h"
#include "game/raid/SoldierInfo.h"

namespace game {

// ---------------------------------------------------------------------------------------------------------------
// Stats

int64_t EnemyInfo::BloodFor(int d) {
    const int64_t d64 = d;
    const int64_t a = d64 / 5;
    // Every fifth level is a peak. For d = 4 the sum is about 391.6, giving 400 + 261 = 661 hit
    // points; for d = 5 the factor 150 lifts it to about 5137.3, giving 500 + 3424 = 3924.
    const int64_t x = d64 % 5 == 0 ? 150 : 1;
    const float sum = static_cast<float>(10 * a * d64) + static_cast<float>(x * 6 * d64) +
                      20.0f * std::pow(static_cast<float>(d), 2.1f);
    return 100 * d64 + RaidMath::Floor(sum / 1.5f);
}

int64_t EnemyInfo::DamageFor(int d) {
    const int64_t d64 = d;
    const int64_t a = d64 / 5;
    // The same peak on every fifth level: d = 4 gives 8 + 0.2 + 0, floored to 8, and d = 5 gives
    // about 11.2 + 37.5 + 25, floored to 73.
    const float x = d64 % 5 == 0 ? 150.0f : 1.0f;
    return RaidMath::Floor(std::pow(static_cast<float>(d), 1.5f) +
                           (x * static_cast<float>(d) / 20.0f + static_cast<float>(5 * a * d64)));
}

int64_t EnemyInfo::AirSupportDamageFor(int64_t originBlood, EnemyType type) {
    // A boss loses a third of the share a normal robber does. With 3924 full hit points a boss
    // takes 54 and a normal robber 160; with 661 a normal robber would take 27, which the minimum
    // raises to 40.
    const float m = type == EnemyType::Boss ? 1.0f : 3.0f;
    const int64_t hit =
        RaidMath::Saturate(std::ceil(static_cast<double>(static_cast<float>(originBlood) * m * 0.8f / 59.0f)));
    return std::max<int64_t>(40, hit);
}

void EnemyInfo::SetAttribute() {
    const RefAttack* row = EnemyMgr::Instance().GetCurAttack();
    const int d = EnemyMgr::Instance().EnemyAttackLevel() + (row ? row->TurnStart : 0);
    originBlood = BloodFor(d);
    // Written directly and not through SetBlood, so filling up the hit points sends no
    // EnemyHPChange.
    m_blood = originBlood;
    damage = DamageFor(d);
}

float EnemyInfo::GetBloodProgress() const {
    // The test avoids a division by zero before the stats are set. The result can be negative,
    // since hit points may fall below 0.
    return originBlood > 0 ? static_cast<float>(static_cast<double>(m_blood) / static_cast<double>(originBlood)) : 0.0f;
}

void EnemyInfo::SetBlood(int64_t value) {
    m_blood = value;
    Send::SendMsg(SendType::EnemyHPChange, MakeArgs(this));
}

// ---------------------------------------------------------------------------------------------------------------
// Wave membership

void EnemyInfo::SetData(int _index, FactoryInfo* _factoryInfo, EnemyType _enemyType) {
    Index = _index;
    CurEnemyType = _enemyType;
    curWaitTime = 0.0f;
    // A robber starts every wave without a pending check of a floor it held in an earlier one.
    isCheck = false;
    checkTime = 0.0f;
    fightFactoryInfo = _factoryInfo;
    FightFloorInfo = nullptr;
    SetAttribute();
    State = EnemyState::Idle;
}

// Takes the robber out of the wave and returns it to the manager's free list. It edits
// UseEnemyInfoList, so a loop over that list must not call it without working on a copy.
void EnemyInfo::ClearData() {
    curWaitTime = 0.0f;
    Index = -1;
    State = EnemyState::None;
    isCheck = false;
    checkTime = 0.0f;
    fightFactoryInfo = nullptr;
    FightFloorInfo = nullptr;
    auto& mgr = EnemyMgr::Instance();
    mgr.UseEnemyInfoList.erase(std::remove(mgr.UseEnemyInfoList.begin(), mgr.UseEnemyInfoList.end(), this),
                               mgr.UseEnemyInfoList.end());
    // The search keeps a robber that is cleared twice from being listed as free twice.
    if (std::find(mgr.WaitEnemyInfoList.begin(), mgr.WaitEnemyInfoList.end(), this) == mgr.WaitEnemyInfoList.end())
        mgr.WaitEnemyInfoList.push_back(this);
}

void EnemyInfo::SetStartTarget() {
    // Staggers the start: the robber with Index 3 gets 1.05 seconds, a boss 0.35 whatever its
    // index. Update does not count in WaitStart; StartFight ends that state.
    curWaitTime = CurEnemyType == EnemyType::Boss ? 0.35f : static_cast<float>(Index) * 0.35f;
    if (State != EnemyState::WaitStart && State != EnemyState::Death) State = EnemyState::WaitStart;
}

void EnemyInfo::StartFight() {
    if (State != EnemyState::MoveStart && State != EnemyState::Death) State = EnemyState::MoveStart;
}

// Returns true only when the state really changed. Death cannot be left this way; SetData and
// ClearData assign State directly to reuse the robber.
bool EnemyInfo::SetState(EnemyState state) {
    if (State == EnemyState::Death || State == state) return false;
    State = state;
    return true;
}

void EnemyInfo::SetStateUnless(EnemyState state) {
    if (State != state && State != EnemyState::Death) State = state;
}

// ---------------------------------------------------------------------------------------------------------------
// Frame step

void EnemyInfo::Update(float dt) {
    if (State == EnemyState::None) return;
    // Set when the robber landed on a floor with nobody to fight. It attacks as soon as a guardian
    // stands there, and after 3 seconds without one CheckFloorState settles the floor.
    if (isCheck) {
        if (CheckAttack()) {
            isCheck = false;
        } else {
            checkTime += dt;
            if (checkTime >= 3.0f) {
                checkTime = 0.0f;
                isCheck = false;
                CheckFloorState(true);
            }
        }
    }
    if (State == EnemyState::Attack) {
        curWaitTime += dt;
        if (curWaitTime >= atkTime) {
            curWaitTime = 0.0f;
            ATK();
        }
    }
    // Jump is handled before MoveStart, so a jump begun by MoveStartComplete starts counting on
    // the next step and its progress begins at 0.
    if (State == EnemyState::Jump) {
        curWaitTime += dt;
        if (curWaitTime >= moveTargetTime) {
            curWaitTime = 0.0f;
            JumpComplete();
        }
    }
    if (State == EnemyState::MoveStart) {
        curWaitTime += dt;
        if (curWaitTime >= moveStartTime) {
            curWaitTime = 0.0f;
            MoveStartComplete();
        }
    }
}

void EnemyInfo::MoveStartComplete() {
    SetFightTarget(fightFactoryInfo ? fightFactoryInfo->GetCanFightFloor() : nullptr, true);
}

void EnemyInfo::SetFightTarget(FloorInfo* floorInfo, bool isJump) {
    FightFloorInfo = floorInfo;
    if (!floorInfo) {
        // A robber that has not set off or is dead cannot win the raid, even with no floor left.
        if (State == EnemyState::WaitStart || State == EnemyState::Death) return;
        if (State != EnemyState::win) State = EnemyState::win;
        Send::SendMsg(SendType::EnemyWin);
        return;
    }
    if (isJump) {
        curWaitTime = 0.0f;
        SetStateUnless(EnemyState::Jump);
        return;
    }
    // Without a jump the robber keeps its place and state, and only the guardian is told to fight.
    if (floorInfo->UseSoldierInfo) floorInfo->UseSoldierInfo->SetFight();
}

void EnemyInfo::JumpComplete() {
    if (!FightFloorInfo) {
        engine::logError("Move FightFloorInfo is null!");
        return;
    }
    // With nobody to fight, the robber waits in JumpComplete and Update repeats the check. The
    // landing message goes out in both cases.
    if (!CheckAttack()) {
        SetStateUnless(EnemyState::JumpComplete);
        isCheck = true;
        if (EnemyMgr::Instance().FightState() == EnemyFightState::Attack) FightFloorInfo->BeWaitOccupied();
    }
    Send::SendMsg(SendType::EnemyJumpComplete, MakeArgs(FightFloorInfo));
}

bool EnemyInfo::CheckAttack() {
    if (!FightFloorInfo) return false;
    SoldierInfo* guardian = FightFloorInfo->UseSoldierInfo;
    // An occupied floor or a dead guardian counts as no opponent, even though UseSoldierInfo may
    // still be set.
    if (!guardian || FightFloorInfo->GetFloorFightState() == FloorFightState::Occupy ||
        guardian->fightState == FightState::Death)
        return false;
    FightFloorInfo->Defensed();
    SetStateUnless(EnemyState::Attack);
    return true;
}

void EnemyInfo::CheckFloorState(bool isJump) {
    if (State == EnemyState::Death || State == EnemyState::win) return;
    // A robber that holds no floor (still running in, or back from an earlier wave) has nothing to re-check.
    if (!FightFloorInfo) return;
    SoldierInfo* guardian = FightFloorInfo->UseSoldierInfo;
    if (guardian && guardian->fightState != FightState::Death) {
        // With a living guardian the robber stays on this floor. Otherwise the floor falls and the
        // robber jumps on, whatever isJump says.
        SetFightTarget(FightFloorInfo, isJump);
        return;
    }
    FightFloorInfo->BeOccupied();
    SetFightTarget(fightFactoryInfo ? fightFactoryInfo->GetCanFightFloor() : nullptr, true);
}

void EnemyInfo::SoldierChange(FloorInfo* _floorInfo) {
    // False because the robber already stands at this floor and needs no second jump; changes on
    // other floors do not concern it.
    if (_floorInfo && _floorInfo == FightFloorInfo) CheckFloorState(false);
}

void EnemyInfo::ATK() {
    if (!FightFloorInfo || !FightFloorInfo->UseSoldierInfo) return;
    // No damage is dealt here; it comes with the bullet's hit. The guardian goes first, the order
    // OnCreateEnemyBullet reads.
    Send::SendMsg(SendType::CreateEnemyBullet, MakeArgs(FightFloorInfo->UseSoldierInfo, this));
    SettingsMgr::Instance().PlaySound(SoundType::Fire);
}

// ---------------------------------------------------------------------------------------------------------------
// Damage

void EnemyInfo::BeATK(int64_t _damage, bool isTap) {
    if (State == EnemyState::Death || State == EnemyState::win) return;
    // EnemyHPChange goes out before the death check, so its listeners can see hit points at or
    // below 0 while State is not yet Death. With 50 left, a hit of 73 stores -23.
    SetBlood(m_blood - _damage);
    if (!isTap) Send::SendMsg(SendType::CreateSoldierDamageTip, MakeArgs(this, RaidMath::ToInt(_damage)));
    if (m_blood <= 0) {
        Death();
        SettingsMgr::Instance().PlaySound(SoundType::Death);
    }
}

void EnemyInfo::BeTapDamage() {
    // BeATK makes the same test, but without this one a finished robber would still give the click
    // sound and the tip.
    if (State == EnemyState::Death || State == EnemyState::win) return;
    const int64_t hit = FightFloorInfo ? FightFloorInfo->GetTapDamage() : EnemyMgr::Instance().GetTapDamage();
    BeATK(hit, true);
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Send::SendMsg(SendType::CreateTapTip, MakeArgs(this, RaidMath::ToInt(hit)));
}

void EnemyInfo::BeAirSupportDamage() {
    if (State == EnemyState::Death || State == EnemyState::win) return;
    const int64_t hit = AirSupportDamageFor(originBlood, CurEnemyType);
    // Passing true for isTap holds back the guardian's damage tip, as the tap tip below shows the
    // number instead.
    BeATK(hit, true);
    Send::SendMsg(SendType::CreateTapTip, MakeArgs(this, RaidMath::ToInt(hit)));
}

void EnemyInfo::Death() {
    if (State != EnemyState::Death) State = EnemyState::Death;
    // The message does not name the robber, and the robber stays in the manager's list until
    // ClearData.
    Send::SendMsg(SendType::EnemyDeath);
}

}  // namespace game
