#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/routine/Routine.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class EnemyInfo;
class FactoryInfo;
class RefAttack;

// The raid phase.
// clang-format off
#define STRATA_ENEMY_FIGHT_STATES(X) X(None, 0) X(Attack, 1) X(WaitAttack, 2)
// clang-format on
STRATA_DEFINE_ENUM(EnemyFightState, STRATA_ENEMY_FIGHT_STATES)

// The raid cycle of the current factory: a 120-second countdown, a wave of robbers (three, or a boss on every
// fifth raid level) that waits for the Fight button, the fight, then victory (the raid level rises) or defeat
// (30 seconds of the factory's income are taken). Owns the robbers, pooled for the whole run.
class EnemyMgr : public Singleton<EnemyMgr> {
public:
    static constexpr const char* ENEMY_ATTACK_LEVEL = "ENEMY_ATTACK_LEVEL";
    static constexpr const char* ENEMY_BE_TAP_COUNT = "ENEMY_BE_TAP_COUNT";
    static constexpr const char* IS_SHOW_ENEMY = "IS_SHOW_ENEMY";
    static constexpr float showEnemyTime = 120.0f;

    EnemyMgr();
    ~EnemyMgr();

    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void Update();

    EnemyFightState FightState() const { return fightState; }
    void SetFightState(EnemyFightState value);
    int BeTapCount() const { return m_beTapCount; }
    void SetBeTapCount(int value);
    int EnemyAttackLevel() const { return m_enemyAttackLevel; }
    void SetEnemyAttackLevel(int value);
    bool IsShowEnemy() const { return m_isShowEnemy; }
    void SetIsShowEnemy(bool value);

    const RefAttack* GetCurAttack() const;
    // Base tap damage of the raid level.
    int GetTapDamage() const { return m_enemyAttackLevel * 3 + 27; }
    bool ShowBoss() const { return m_enemyAttackLevel % 5 == 0; }
    int GetEnemyCount() const { return ShowBoss() ? 1 : 3; }
    // The guardians' target: the living robber with the highest index (sorts the wave in place).
    EnemyInfo* GetAliveEnemy();
    std::string GetShowEnemyTimeDes() const;
    void SetRewardGold();
    bool IsShowTapTeach() const { return fightState == EnemyFightState::Attack && m_beTapCount < 3; }
    bool IsCompleteTeach() const { return m_beTapCount > 2; }
    int MidIndex() const { return static_cast<int>(UseEnemyInfoList.size()) / 2; }
    // Seconds counted towards the next wave.
    float CutDownTime() const { return curCutDownTime; }

    FactoryInfo* FightFactotryInfo = nullptr;
    std::vector<std::unique_ptr<EnemyInfo>> EnemyInfoList;
    std::vector<EnemyInfo*> UseEnemyInfoList;
    std::vector<EnemyInfo*> WaitEnemyInfoList;
    engine::RoutineHandle CoClearEnemy;
    engine::RoutineHandle CoShowWin;
    // The skins' material names, read by the robber views.
    std::vector<std::string> EnemyMatList;
    std::vector<std::string> BossMatList;
    EnemyFightState fightState = EnemyFightState::None;
    int m_beTapCount = 0;
    int m_enemyAttackLevel = 1;
    bool m_isShowEnemy = false;
    // Attack rows by Level, in table order (a repeated Level keeps its first place and takes the later row).
    std::vector<std::pair<int, const RefAttack*>> attckDic;
    double rewardGold = 0.0;

private:
    void UpdateShowEnemy(float dt);
    void CreateWaitEnemy();
    void CreateEnemyInfo(int index, FactoryInfo* factoryInfo, int enemyType);
    void MoveEnemyToStartPoint();
    void StartFight();
    void EnemyWin();
    void ClearEnemy();
    void StartClear();
    engine::Routine RunClearEnemy();
    engine::Routine RunShowWin(double lose);

    void OnTapEnemy(const Args& args);
    void OnEnemyWin(const Args& args);
    void OnEnemyDeath(const Args& args);
    void OnSoldierHit(const Args& args);
    void OnSoldierDeath(const Args& args);
    void OnFloorUnlock(const Args& args);
    void OnWorldChange(const Args& args);
    void OnTryStartFight(const Args& args);
    void OnFactoryChange(const Args& args);
    void OnEnemySkipWin(const Args& args);
    void OnUnlockFloorSuccess(const Args& args);
    void OnFloorInfoSoldierChange(const Args& args);
    void OnAirSupportHit(const Args& args);
    template <class F>
    void EachMsg(F&& f);

    float curCutDownTime = 0.0f;
    float lastCutDownTime = 0.0f;
};

}  // namespace game
