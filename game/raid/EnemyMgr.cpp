/*
 * Runs the raid from two sides: Update advances the countdown and steps the robbers, while
 * broadcast messages report taps, hits, deaths and factory changes. The countdown creates a
 * waiting wave, a message switches it to Attack, and either the last robber's death or a robbers'
 * win returns the phase to None. Both endings set None early, so a second report of a result is
 * ignored. UseEnemyInfoList is the current wave and may change while robbers act, so several walks
 * go over a copy. Init loads the saved progress and registers the listeners that Clear removes.
 */
#include "game/raid/EnemyMgr.h"

#include <algorithm>
#include <cstdio>

#include "engine/log/Log.h"
#include "game/config/RefAttack.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyVictoryWindow.h"
#include "game/raid/RewardTreasureWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/services/SDKBundle.h"

namespace game {

// Defined here, where EnemyInfo is a complete type: the header only forward-declares it, and
// destroying the unique_ptr pool needs the full class.
EnemyMgr::EnemyMgr() = default;
EnemyMgr::~EnemyMgr() = default;

void EnemyMgr::Init() {
    EnemyMatList.clear();
    BossMatList.clear();
    for (int i = 1; i <= 4; ++i) {
        EnemyMatList.push_back("Enemy" + std::to_string(i));
        BossMatList.push_back("boss" + std::to_string(i));
    }
    attckDic.clear();
    // The entries point at rows inside RefAttack's cache instead of copying them, so that cache
    // must stay in place while attckDic is in use.
    for (const auto& [id, row] : RefAttack::cacheMap()) {
        (void)id;
        auto it = std::find_if(attckDic.begin(), attckDic.end(), [&](const auto& e) { return e.first == row.Level; });
        if (it != attckDic.end())
            it->second = &row;
        else
            attckDic.emplace_back(row.Level, &row);
    }
    m_beTapCount = LocalSave::GetInt(ENEMY_BE_TAP_COUNT, 0);
    m_isShowEnemy = LocalSave::GetBool(IS_SHOW_ENEMY, false);
    // A stored level below 1 is raised to 1. Level 0 would otherwise count as a boss level,
    // because 0 % 5 is 0.
    m_enemyAttackLevel = std::max(1, LocalSave::GetInt(ENEMY_ATTACK_LEVEL, 1));
    InitMsg();
}

// Registering and unregistering walk this one table, so a listener added here is also removed by
// ClearMsg. ShowEnemy and TryStartFight share a handler: either message starts the fight.
template <class F>
void EnemyMgr::EachMsg(F&& f) {
    f(SendType::TapEnemy, Listener<&EnemyMgr::OnTapEnemy>(this));
    f(SendType::EnemyWin, Listener<&EnemyMgr::OnEnemyWin>(this));
    f(SendType::EnemyDeath, Listener<&EnemyMgr::OnEnemyDeath>(this));
    f(SendType::SoldierHit, Listener<&EnemyMgr::OnSoldierHit>(this));
    f(SendType::SoldierDeath, Listener<&EnemyMgr::OnSoldierDeath>(this));
    f(SendType::FloorUnlock, Listener<&EnemyMgr::OnFloorUnlock>(this));
    f(SendType::WorldChange, Listener<&EnemyMgr::OnWorldChange>(this));
    f(SendType::ShowEnemy, Listener<&EnemyMgr::OnTryStartFight>(this));
    f(SendType::TryStartFight, Listener<&EnemyMgr::OnTryStartFight>(this));
    f(SendType::FactoryChange, Listener<&EnemyMgr::OnFactoryChange>(this));
    f(SendType::EnemySkipWin, Listener<&EnemyMgr::OnEnemySkipWin>(this));
    f(SendType::UnlockFloorSuccess, Listener<&EnemyMgr::OnUnlockFloorSuccess>(this));
    f(SendType::FloorInfoSoldierChange, Listener<&EnemyMgr::OnFloorInfoSoldierChange>(this));
    f(SendType::AirSupportHit, Listener<&EnemyMgr::OnAirSupportHit>(this));
}

void EnemyMgr::InitMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void EnemyMgr::ClearMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

// ---------------------------------------------------------------------------------------------------------------
// Properties

void EnemyMgr::SetFightState(EnemyFightState value) {
    // The field changes before the message goes out, so a listener that reads FightState() already
    // sees the new phase.
    fightState = value;
    Send::SendMsg(SendType::EnemyFightStateChange, MakeArgs(value));
}

void EnemyMgr::SetBeTapCount(int value) {
    // Values above 3 are dropped, so the count settles at 3, enough for IsCompleteTeach. Later
    // taps then neither write the save nor send the message.
    if (value > 3) return;
    m_beTapCount = value;
    LocalSave::SetInt(ENEMY_BE_TAP_COUNT, value);
    Send::SendMsg(SendType::EnemyBeTapCountChange, MakeArgs(0));
}

void EnemyMgr::SetEnemyAttackLevel(int value) {
    m_enemyAttackLevel = value;
    LocalSave::SetInt(ENEMY_ATTACK_LEVEL, value);
}

void EnemyMgr::SetIsShowEnemy(bool value) {
    m_isShowEnemy = value;
    LocalSave::SetBool(IS_SHOW_ENEMY, value);
    Send::SendMsg(SendType::IsShowEnemyChange);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

const RefAttack* EnemyMgr::GetCurAttack() const {
    // Takes the first row, in table order, whose Level reaches the raid level, which is the
    // nearest tier only while the table ascends. With Levels 1, 10 and 20, raid level 7 gets row
    // 10, and level 25 falls through to the last row.
    for (const auto& [level, row] : attckDic)
        if (level >= m_enemyAttackLevel) return row;
    return attckDic.empty() ? nullptr : attckDic.back().second;
}

EnemyInfo* EnemyMgr::GetAliveEnemy() {
    // The sort reorders the shared wave itself, so a robber's position in UseEnemyInfoList need
    // not equal its Index afterwards.
    std::stable_sort(UseEnemyInfoList.begin(), UseEnemyInfoList.end(),
                     [](const EnemyInfo* a, const EnemyInfo* b) { return a->Index > b->Index; });
    for (EnemyInfo* e : UseEnemyInfoList)
        if (e->State != EnemyState::Death) return e;
    return nullptr;
}

std::string EnemyMgr::GetShowEnemyTimeDes() const {
    // The cast drops the fraction: 0.5 seconds in, 119.5 becomes 119 and shows as 01:59. The clamp
    // keeps the text from going negative.
    const int left = std::max(0, static_cast<int>(showEnemyTime - curCutDownTime));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    return text;
}

void EnemyMgr::SetRewardGold() {
    // The reward is frozen once the fight runs, so income changes during the fight do not alter
    // what a victory pays.
    if (fightState == EnemyFightState::Attack) return;
    if (FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory())
        rewardGold = factory->GetSecondRewardGold(30);
}

// ---------------------------------------------------------------------------------------------------------------
// Frame step

void EnemyMgr::Update() {
    const float dt = engine::Engine::current().clock().delta();
    // Runs before the empty check, because the countdown has to advance while there is no wave. A
    // wave created here is stepped in the same frame.
    UpdateShowEnemy(dt);
    if (UseEnemyInfoList.empty()) return;
    // A robber's step may end the raid and clear the wave: walk a copy and skip robbers that left it.
    const std::vector<EnemyInfo*> wave = UseEnemyInfoList;
    for (EnemyInfo* e : wave)
        if (std::find(UseEnemyInfoList.begin(), UseEnemyInfoList.end(), e) != UseEnemyInfoList.end()) e->Update(dt);
}

void EnemyMgr::UpdateShowEnemy(float dt) {
    // The countdown pauses, keeping its value, while a raid is in progress or either result window
    // is open.
    if (!m_isShowEnemy || fightState != EnemyFightState::None || RewardTreasureWindow::IsOpen() ||
        EnemyVictoryWindow::IsOpen())
        return;
    curCutDownTime += dt;
    // Limits the display message to about one per second instead of one per frame; the mark moves
    // to the current time, so a long frame sends a single message.
    if (curCutDownTime - lastCutDownTime >= 1.0f) {
        lastCutDownTime = curCutDownTime;
        Send::SendMsg(SendType::ShowEnemyTimeChange);
    }
    if (curCutDownTime >= showEnemyTime) {
        curCutDownTime = 0.0f;
        lastCutDownTime = 0.0f;
        CreateWaitEnemy();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The wave

void EnemyMgr::CreateWaitEnemy() {
    // The copy keeps this walk valid even if ClearData changes the wave list.
    const std::vector<EnemyInfo*> old = UseEnemyInfoList;
    for (EnemyInfo* e : old) e->ClearData();
    UseEnemyInfoList.clear();
    FightFactotryInfo = FactoryMgr::Instance().GetCurrentFactory();
    // The phase changes before the factory check. With no unlocked factory the raid therefore
    // waits with an empty wave and a stopped countdown, and OnFactoryChange or
    // OnUnlockFloorSuccess can try again.
    if (fightState != EnemyFightState::WaitAttack) SetFightState(EnemyFightState::WaitAttack);
    if (!FightFactotryInfo || !FightFactotryInfo->IsUnlock()) return;
    const bool boss = ShowBoss();
    for (int i = 0; i < GetEnemyCount(); ++i)
        CreateEnemyInfo(i, FightFactotryInfo, static_cast<int>(boss ? EnemyType::Boss : EnemyType::Normal));
    MoveEnemyToStartPoint();
    engine::logInfo("[raid] " + std::to_string(UseEnemyInfoList.size()) + " robbers of level " +
                    std::to_string(m_enemyAttackLevel) + " wait at factory " +
                    std::to_string(FightFactotryInfo->FactoryID));
    // Sent last, when the wave is complete: MidIndex() depends on the final list size, for example
    // 3 / 2 = 1 for a normal wave and 1 / 2 = 0 for a boss.
    Send::SendMsg(SendType::InitEnemyView);
}

void EnemyMgr::CreateEnemyInfo(int index, FactoryInfo* factoryInfo, int enemyType) {
    EnemyInfo* e = nullptr;
    // Reuses the robber that has waited longest before making a new one. Robbers are held by
    // unique_ptr, so the raw pointers in the other lists survive growth of EnemyInfoList.
    if (!WaitEnemyInfoList.empty()) {
        e = WaitEnemyInfoList.front();
        WaitEnemyInfoList.erase(WaitEnemyInfoList.begin());
    } else {
        EnemyInfoList.push_back(std::make_unique<EnemyInfo>());
        e = EnemyInfoList.back().get();
    }
    UseEnemyInfoList.push_back(e);
    e->SetData(index, factoryInfo, static_cast<EnemyType>(enemyType));
}

void EnemyMgr::MoveEnemyToStartPoint() {
    for (EnemyInfo* e : UseEnemyInfoList) e->SetStartTarget();
}

void EnemyMgr::StartFight() {
    ZarnGames::SDKBundle::OnGameStarted(std::to_string(m_enemyAttackLevel));
    // Attack is set before the robbers start, so anything they trigger is already handled as part
    // of a running fight.
    SetFightState(EnemyFightState::Attack);
    for (EnemyInfo* e : UseEnemyInfoList) e->StartFight();
    Send::SendMsg(SendType::HideAntique);
}

void EnemyMgr::ClearEnemy() {
    const std::vector<EnemyInfo*> wave = UseEnemyInfoList;
    for (EnemyInfo* e : wave) e->ClearData();
    UseEnemyInfoList.clear();
    Send::SendMsg(SendType::ClearAllEnemyView);
}

void EnemyMgr::StartClear() {
    // A clear still pending is replaced, so the delay counts from the latest raid end and only one
    // routine clears the wave.
    if (CoClearEnemy && !CoClearEnemy->done) CoDelegator::StopCoroutineEx(CoClearEnemy);
    CoClearEnemy = CoDelegator::Coroutine(RunClearEnemy(), "CoClearEnemy");
}

engine::Routine EnemyMgr::RunClearEnemy() {
    // The phase is already None during this delay, but the beaten or victorious robbers stay in
    // the wave and keep being stepped until ClearEnemy.
    co_await engine::wait::seconds(1.5);
    ClearEnemy();
    CoClearEnemy = nullptr;
}

engine::Routine EnemyMgr::RunShowWin(double lose) {
    // Shorter than the 1.5 seconds before the clear, so the window is due while the robbers are
    // still on the scene. SetData comes after OpenWindow because it needs the window's instance.
    co_await engine::wait::seconds(1.25);
    WindowMgr::Instance().OpenWindow<EnemyVictoryWindow>();
    if (auto* win = EnemyVictoryWindow::Instance()) win->SetData(ToolMgr::Instance().ACNumToRound(lose, 3));
    CoShowWin = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Raid end

void EnemyMgr::OnEnemyDeath(const Args&) {
    if (fightState != EnemyFightState::Attack) return;
    // One survivor keeps the raid going, so the code below runs only when the whole wave is dead.
    for (EnemyInfo* e : UseEnemyInfoList)
        if (e->State != EnemyState::Death) return;
    // Keeps the level that was just won, because the next steps raise the stored one. Winning
    // level 5 saves 6, yet SoldierWin still reports a boss victory since 5 % 5 is 0.
    const int level = m_enemyAttackLevel;
    engine::logInfo("[raid] level " + std::to_string(level) + " won");
    ZarnGames::SDKBundle::GameSuccess(std::to_string(level), 0);
    SetEnemyAttackLevel(level + 1);
    FactoryInfo* factory = FightFactotryInfo;
    if (!factory) {
        engine::logError("FightFactotryInfo is null");
        SetFightState(EnemyFightState::None);
        StartClear();
        return;
    }
    // Fallback for a reward that SetRewardGold has not filled in.
    if (rewardGold == 0.0) rewardGold = factory->GetSecondRewardGold(30);
    // Read before ResetFightFloor, so that the reset cannot influence the answer.
    const bool rewarded = factory->IsRewardSoldier();
    SetFightState(EnemyFightState::None);
    Send::SendMsg(SendType::ShowAntique);
    factory->ResetFightFloor();
    FightFactotryInfo = nullptr;
    StartClear();
    Send::SendMsg(SendType::SoldierWin, MakeArgs(rewardGold, rewarded, level % 5 == 0, factory));
}

void EnemyMgr::OnEnemyWin(const Args&) {
    const std::vector<EnemyInfo*> wave = UseEnemyInfoList;
    // Robbers already dead keep their Death state; the survivors switch to win, which
    // EnemyView::Update turns into the Win animation. The skip route goes straight to EnemyWin and
    // leaves the states alone.
    for (EnemyInfo* e : wave)
        if (e->State != EnemyState::Death && e->State != EnemyState::win) e->State = EnemyState::win;
    EnemyWin();
}

void EnemyMgr::OnEnemySkipWin(const Args&) { EnemyWin(); }

void EnemyMgr::EnemyWin() {
    // Several robbers may report the same defeat. The first call sets None, so the loss is charged
    // once.
    if (fightState == EnemyFightState::None) return;
    ZarnGames::SDKBundle::GameFailed(std::to_string(m_enemyAttackLevel), 0);
    SetFightState(EnemyFightState::None);
    Send::SendMsg(SendType::ShowAntique);
    if (FactoryInfo* factory = FightFactotryInfo) {
        // The wallet pays first and the factory's coins cover the rest. For a loss of 100 with 30
        // in the wallet, 90 factory coins drop to 20; with only 50, the factory drops to 0 and the
        // loss shrinks to 80. The window thus shows what was really taken.
        double lose = factory->GetSecondRewardGold(30);
        auto& wallet = CurrencyMgr::Instance();
        const double gold = wallet.Gold();
        if (lose <= gold) {
            wallet.MinusCoin(lose);
        } else {
            const double rest = lose - gold;
            const double coin = factory->Coin();
            if (coin < rest) {
                factory->SetCoin(0.0);
                lose = coin + gold;
            } else {
                factory->SetCoin(coin - rest);
            }
            wallet.MinusCoin(gold);
        }
        engine::logInfo("[raid] level " + std::to_string(m_enemyAttackLevel) + " lost, " +
                        ToolMgr::Instance().ACNumToRound(lose, 3) + " taken");
        factory->ResetFightFloor();
        FightFactotryInfo = nullptr;
        if (CoShowWin && !CoShowWin->done) CoDelegator::StopCoroutineEx(CoShowWin);
        CoShowWin = CoDelegator::Coroutine(RunShowWin(lose), "CoShowWin");
    } else {
        engine::logError("FightFactotryInfo is null");
    }
    StartClear();
}

// ---------------------------------------------------------------------------------------------------------------
// Listeners

void EnemyMgr::OnTapEnemy(const Args&) {
    // Taps count only during the fight, so a tap on a waiting robber neither hurts it nor advances
    // the tutorial count.
    if (fightState != EnemyFightState::Attack) return;
    // A tap may end the raid and clear the wave: every robber of the wave as it stood is hurt once.
    const std::vector<EnemyInfo*> wave = UseEnemyInfoList;
    for (EnemyInfo* e : wave) e->BeTapDamage();
    SettingsMgr::Instance().Vibrate();
    SetBeTapCount(m_beTapCount + 1);
}

void EnemyMgr::OnAirSupportHit(const Args& args) {
    EnemyInfo* e = nullptr;
    if (!ArgAt(args, 0, e)) return;
    // A null robber is tolerated: the strike hurts nobody but the device still vibrates.
    if (e) e->BeAirSupportDamage();
    SettingsMgr::Instance().Vibrate();
}

void EnemyMgr::OnSoldierHit(const Args& args) {
    EnemyInfo* e = nullptr;
    SoldierInfo* s = nullptr;
    // The message must carry the robber first and the soldier second; otherwise it is dropped.
    if (!ArgAt(args, 0, e) || !ArgAt(args, 1, s)) return;
    if (e && s) e->BeATK(s->Control, false);
}

void EnemyMgr::OnSoldierDeath(const Args&) {
    const std::vector<EnemyInfo*> wave = UseEnemyInfoList;
    for (EnemyInfo* e : wave) e->CheckFloorState(true);
}

void EnemyMgr::OnFloorInfoSoldierChange(const Args& args) {
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor)) return;
    const std::vector<EnemyInfo*> wave = UseEnemyInfoList;
    for (EnemyInfo* e : wave) e->SoldierChange(floor);
}

void EnemyMgr::OnFloorUnlock(const Args& args) {
    int floorID = 0;
    if (!ArgAt(args, 0, floorID)) return;
    // After a world reset, unlocking a floor enables raids whatever its number.
    if (ResetWorldMgr::Instance().ResetWorldLevel > 0) {
        SetIsShowEnemy(true);
        return;
    }
    if (m_isShowEnemy) return;
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    // In factory 1 raids begin with floor 4, elsewhere with floor 1. Unlocking floor 3 of factory
    // 1 changes nothing, while floor 1 of factory 2 enables them.
    const int threshold = factory && factory->FactoryID == 1 ? 4 : 1;
    if (floorID < threshold) return;
    SetIsShowEnemy(true);
}

void EnemyMgr::OnWorldChange(const Args&) {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    SetIsShowEnemy(factory && factory->GetUnlockFloorCount() > 0);
    if (fightState == EnemyFightState::None) return;
    // Leaving the world cancels the raid with neither reward nor loss. Both delayed routines are
    // stopped so that they cannot act on the new world, and the wave is cleared at once.
    SetFightState(EnemyFightState::None);
    if (CoClearEnemy) CoDelegator::StopCoroutineEx(CoClearEnemy);
    if (CoShowWin) CoDelegator::StopCoroutineEx(CoShowWin);
    CoClearEnemy = nullptr;
    CoShowWin = nullptr;
    ClearEnemy();
}

void EnemyMgr::OnTryStartFight(const Args&) { StartFight(); }

void EnemyMgr::OnFactoryChange(const Args&) {
    // Only a waiting wave follows the player to the new factory; a running fight stays with the
    // factory it began in.
    if (fightState != EnemyFightState::WaitAttack) return;
    ClearEnemy();
    CreateWaitEnemy();
    Send::SendMsg(SendType::ChangeFactoryEnemy);
}

void EnemyMgr::OnUnlockFloorSuccess(const Args& args) {
    int floorID = 0, grindRate = 0;
    if (!ArgAt(args, 0, floorID) || !ArgAt(args, 2, grindRate)) return;
    // Rebuilds a waiting wave only when the third argument, the grind rate, is 1; other upgrades
    // leave it standing.
    if (fightState != EnemyFightState::WaitAttack || grindRate != 1) return;
    CreateWaitEnemy();
    Send::SendMsg(SendType::ChangeFactoryEnemy);
}

}  // namespace game
