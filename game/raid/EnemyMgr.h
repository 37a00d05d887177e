#pragma once

#include "engine/core/Enum.h"
#include "game/core/Singleton.h"

namespace game {

// The raid phase.
// clang-format off
#define STRATA_ENEMY_FIGHT_STATES(X) X(None, 0) X(Attack, 1) X(WaitAttack, 2)
// clang-format on
STRATA_DEFINE_ENUM(EnemyFightState, STRATA_ENEMY_FIGHT_STATES)

// The raids. Until the raid logic lands no raid ever runs: the phase stays None at raid level 1.
class EnemyMgr : public Singleton<EnemyMgr> {
public:
    void Init() {}
    EnemyFightState FightState() const { return fightState; }
    // Base tap damage of the raid level.
    int GetTapDamage() const { return m_enemyAttackLevel * 3 + 27; }

    EnemyFightState fightState = EnemyFightState::None;
    int m_enemyAttackLevel = 1;
};

}  // namespace game
