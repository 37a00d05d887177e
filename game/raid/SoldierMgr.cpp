/*
 * Owns the guardians built from the guardian table and runs what concerns them as a group:
 * sorting, weighted reward draws, the victory chest and the chests opened with keys. Init has to
 * run first, as it builds the guardians and registers the listeners through which raids, floors
 * and windows reach this code. soldierInfoList covers the whole table, while SoldierUseInfoList
 * covers the unlocked guardians and is reordered in place by sorting. A drawn guardian is unlocked
 * or given EXP through AddNewSoldierInfo, and ordinary chests add their EXP directly.
 */
#include "game/raid/SoldierMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "game/config/RefSoldier.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/RaidMath.h"
#include "game/raid/RewardTreasureWindow.h"
#include "game/raid/SoldierInfo.h"

namespace game {

SoldierMgr::SoldierMgr() = default;
// Defaulted here, where SoldierInfo is a complete type, because destroying the owning pointers in
// soldiers needs its definition.
SoldierMgr::~SoldierMgr() = default;

void SoldierMgr::Init() {
    m_spinCount = LocalSave::GetInt(SOLDIER_SPIN_COUNT, 0);
    m_sortTypeIndex = LocalSave::GetInt(SOLDIER_SORTY_TYPE, 0);
    m_isFirstUnlockSoldier = LocalSave::GetBool(IS_FIRST_UNLOCK_SOLDIER, true);
    soldierSortTypeList = {SoldierSortType::Rarity, SoldierSortType::Status, SoldierSortType::Level};
    // The saved index can only be checked once the list of sort types is filled; a value outside 0
    // to 2 falls back to Rarity.
    if (m_sortTypeIndex < 0 || m_sortTypeIndex >= static_cast<int>(soldierSortTypeList.size())) m_sortTypeIndex = 0;
    soldiers.clear();
    soldierInfoDic.clear();
    soldierInfoList.clear();
    weightList.clear();
    SoldierUseInfoList.clear();
    for (const auto& [id, row] : RefSoldier::cacheMap()) {
        soldiers.push_back(std::make_unique<SoldierInfo>(&row));
        // soldiers owns the object; the other containers hold plain pointers, which stay valid
        // when the vector grows because only the owning pointers move.
        SoldierInfo* s = soldiers.back().get();
        soldierInfoDic.emplace_back(id, s);
        soldierInfoList.push_back(s);
        weightList.push_back(row.Weight);
    }
    QualityColorsList = {"#8BA9B9FF", "#44E566FF", "#4CBAFFFF", "#A56BFFFF", "#FFB436FF"};
    InitMsg();
}

// The single table of messages and their listeners. InitMsg and ClearMsg both walk it with a
// different action, so a listener added here is registered and unregistered alike.
template <class F>
void SoldierMgr::EachMsg(F&& f) {
    f(SendType::EnemyHit, Listener<&SoldierMgr::OnEnemyHit>(this));
    f(SendType::SoldierWin, Listener<&SoldierMgr::OnSoldierWin>(this));
    f(SendType::AddFightReward, Listener<&SoldierMgr::OnAddFightReward>(this));
    f(SendType::AddNewSoldier, Listener<&SoldierMgr::OnAddNewSoldier>(this));
    f(SendType::FloorUnlock, Listener<&SoldierMgr::OnFloorUnlock>(this));
    f(SendType::WorldChange, Listener<&SoldierMgr::OnWorldChange>(this));
    f(SendType::FloorPrestigeUpgrade, Listener<&SoldierMgr::OnFloorPrestigeUpgrade>(this));
    f(SendType::AddSoldierOfflineExp, Listener<&SoldierMgr::OnAddSoldierOfflineExp>(this));
    f(SendType::TryChangeSortType, Listener<&SoldierMgr::OnTryChangeSortType>(this));
    f(SendType::SetChestData, Listener<&SoldierMgr::OnSetChestData>(this));
    f(SendType::TryAddSoldierInfo, Listener<&SoldierMgr::OnTryAddSoldierInfo>(this));
    f(SendType::TryAddSoldierInfoEXP, Listener<&SoldierMgr::OnTryAddSoldierInfoEXP>(this));
    f(SendType::TryOpenChest, Listener<&SoldierMgr::OnTryOpenChest>(this));
    f(SendType::TryRewardKey, Listener<&SoldierMgr::OnTryRewardKey>(this));
}

void SoldierMgr::InitMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void SoldierMgr::ClearMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

void SoldierMgr::Update() {
    const float dt = engine::Engine::current().clock().delta();
    // Runs over the whole table, so locked guardians get their frame update too.
    for (SoldierInfo* s : soldierInfoList) s->Update(dt);
}

// ---------------------------------------------------------------------------------------------------------------
// Properties and queries

void SoldierMgr::SetIsFirstUnlockSoldier(bool value) {
    m_isFirstUnlockSoldier = value;
    LocalSave::SetBool(IS_FIRST_UNLOCK_SOLDIER, value);
}

void SoldierMgr::SetSortTypeIndex(int value) {
    // An index past the end wraps to 0, which is what lets OnTryChangeSortType simply add one: 0,
    // 1, 2, then 3 becomes 0.
    if (value < 0 || value >= static_cast<int>(soldierSortTypeList.size())) value = 0;
    m_sortTypeIndex = value;
    LocalSave::SetInt(SOLDIER_SORTY_TYPE, value);
}

SoldierInfo* SoldierMgr::GetSoldier(int soldierID) const {
    for (const auto& [id, s] : soldierInfoDic)
        if (id == soldierID) return s;
    return nullptr;
}

// True when some guardian is unlocked but stands on no floor, since one that is put to use has the
// state Use instead.
bool SoldierMgr::IsWaitUseSoldier() const {
    return std::any_of(SoldierUseInfoList.begin(), SoldierUseInfoList.end(),
                       [](const SoldierInfo* s) { return s->soldierState == SoldierState::Unlock; });
}

bool SoldierMgr::IsCanUpgradeSoldier() const {
    return std::any_of(SoldierUseInfoList.begin(), SoldierUseInfoList.end(),
                       [](const SoldierInfo* s) { return s->IsCanUpgrade(); });
}

SoldierSortType SoldierMgr::GetCurSortType() const {
    if (m_sortTypeIndex < 0 || m_sortTypeIndex >= static_cast<int>(soldierSortTypeList.size()))
        return SoldierSortType::Rarity;
    return soldierSortTypeList[static_cast<size_t>(m_sortTypeIndex)];
}

std::vector<SoldierInfo*> SoldierMgr::GetSoldierUseList() {
    // Sorts the shared list itself and then returns a copy, so callers may keep or change their
    // result, but other readers of SoldierUseInfoList see the new order as well.
    Sort(GetCurSortType());
    return SoldierUseInfoList;
}

void SoldierMgr::Sort(SoldierSortType type) {
    auto star = [](const SoldierInfo* s) { return s->CurRefSoldier ? s->CurRefSoldier->StarLevel : 0; };
    switch (type) {
    case SoldierSortType::Rarity:
        std::stable_sort(SoldierUseInfoList.begin(), SoldierUseInfoList.end(),
                         [&](const SoldierInfo* a, const SoldierInfo* b) {
                             // More stars first; among equals the higher ID comes first.
                             if (star(a) != star(b)) return star(a) > star(b);
                             return a->ID() > b->ID();
                         });
        break;
    case SoldierSortType::Status:
        std::stable_sort(SoldierUseInfoList.begin(), SoldierUseInfoList.end(),
                         [](const SoldierInfo* a, const SoldierInfo* b) {
                             const bool ua = a->soldierState == SoldierState::Use;
                             const bool ub = b->soldierState == SoldierState::Use;
                             // Guardians in use come before the waiting ones, whatever their stars
                             // or level.
                             if (ua != ub) return ua;
                             return a->ID() > b->ID();
                         });
        break;
    case SoldierSortType::Level:
        std::stable_sort(SoldierUseInfoList.begin(), SoldierUseInfoList.end(),
                         [](const SoldierInfo* a, const SoldierInfo* b) {
                             if (a->SoldierLevel() != b->SoldierLevel()) return a->SoldierLevel() > b->SoldierLevel();
                             // EXP only decides between equal levels. If that matches too, the
                             // stable sort keeps the order the previous sort left.
                             return a->SoldierExp() > b->SoldierExp();
                         });
        break;
    }
}

// The guardians that spent time fighting in the current raid series and can still gain EXP; the
// test is the same as SoldierInfo::IsAddFailedExp.
std::vector<SoldierInfo*> SoldierMgr::GetFightSoldier() const {
    std::vector<SoldierInfo*> out;
    for (SoldierInfo* s : SoldierUseInfoList)
        if (s->curAttackTime > 0.0f && !s->IsMax()) out.push_back(s);
    return out;
}

std::vector<SoldierInfo*> SoldierMgr::GetCurrentUnlockSoldier() const {
    std::vector<SoldierInfo*> out;
    for (SoldierInfo* s : SoldierUseInfoList)
        if (!s->IsMax()) out.push_back(s);
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Giving guardians

SoldierInfo* SoldierMgr::AddNewSoldierInfo(SoldierInfo* soldierInfo) {
    if (!soldierInfo) {
        engine::logError("error SoldierMgr.AddNewSoldierInfo: null");
        return nullptr;
    }
    // A guardian the player already has cannot be unlocked again, so a duplicate adds 1 EXP
    // instead.
    if (soldierInfo->IsUnlock())
        soldierInfo->AddExp(1);
    else
        soldierInfo->Unlock();
    // Asked after the unlock, so the flag sent reflects the guardian just given.
    Send::SendMsg(SendType::AddSoldierInfoSuccess, MakeArgs(IsWaitUseSoldier()));
    return soldierInfo;
}

SoldierInfo* SoldierMgr::GetRewardSoldierInfo(bool isBoss) {
    if (m_isFirstUnlockSoldier) {
        // The flag is cleared and saved before anything is handed out, so this branch is taken
        // once per save. The first reward is not drawn: it is the first guardian in table order.
        SetIsFirstUnlockSoldier(false);
        Send::SendMsg(SendType::FirstSoldierReward);
        return soldierInfoList.empty() ? nullptr : soldierInfoList.front();
    }
    return GetRandomSoldier(isBoss);
}

namespace {
// The guardians of `from` that `keep` takes, each with its table weight (0 without a row), for a weighted draw.
template <class Keep>
void weighedBy(const std::vector<SoldierInfo*>& from, Keep keep, std::vector<SoldierInfo*>& list,
               std::vector<int>& weights) {
    // Both vectors grow together, so the weight at an index belongs to the guardian at the same
    // index, as the weighted draw needs.
    for (SoldierInfo* s : from) {
        if (!keep(s)) continue;
        list.push_back(s);
        weights.push_back(s->CurRefSoldier ? s->CurRefSoldier->Weight : 0);
    }
}
}  // namespace

SoldierInfo* SoldierMgr::GetRandomSoldier(bool isBoss) {
    // No random guardian before the first fixed one has been given; callers have to cope with
    // null.
    if (m_isFirstUnlockSoldier) return nullptr;
    const int floors = FactoryMgr::Instance().GetCurrentUnlockCount();
    // Seeding with the raid level makes the draw repeatable: asking again at the same level, with
    // the same guardians in the same order, starts from the same random sequence.
    engine::Engine::current().random().seed(
        static_cast<uint64_t>(static_cast<int64_t>(EnemyMgr::Instance().EnemyAttackLevel())));
    // A boss brings a new guardian while there are fewer guardians than unlocked floors: with 3
    // guardians and 5 floors one is drawn from the locked ones, with 5 and 5 the draw below picks
    // an unlocked one.
    if (isBoss && static_cast<int>(SoldierUseInfoList.size()) < floors) return GetNewSoldier();
    std::vector<SoldierInfo*> list;
    std::vector<int> weights;
    weighedBy(
        SoldierUseInfoList, [](const SoldierInfo* s) { return !s->IsMax(); }, list, weights);
    if (list.empty()) {
        engine::logWarning("All Use Soldier Is Max");
        // With every unlocked guardian at the level cap, the first in the current sort order is
        // returned; null remains only if none is unlocked.
        return SoldierUseInfoList.empty() ? nullptr : SoldierUseInfoList.front();
    }
    SoldierInfo* pick = ToolMgr::Instance().RandomWithWeight(list, weights);
    if (!pick) engine::logError("error SoldierMgr.GetRandomSoldier: no guardian has a weight");
    return pick;
}

SoldierInfo* SoldierMgr::GetNewSoldier() {
    std::vector<SoldierInfo*> list;
    std::vector<int> weights;
    weighedBy(
        soldierInfoList, [](const SoldierInfo* s) { return !s->IsUnlock(); }, list, weights);
    // Passing false matters: with true, GetRandomSoldier could call straight back here and the two
    // would never end.
    if (list.empty()) return GetRandomSoldier(false);
    SoldierInfo* pick = ToolMgr::Instance().RandomWithWeight(list, weights);
    if (!pick) engine::logError("error SoldierMgr.GetNewSoldier: no guardian has a weight");
    return pick;
}

SoldierInfo* SoldierMgr::GetChestBestSoldier() {
    std::vector<SoldierInfo*> list;
    std::vector<int> weights;
    weighedBy(
        soldierInfoList, [](const SoldierInfo* s) { return !s->IsUnlock(); }, list, weights);
    // Once no guardian is locked, the five-star ones take their place with equal weights, so each
    // is as likely as the next. Their level is not checked, so one at the cap can be drawn.
    if (list.empty()) {
        for (SoldierInfo* s : soldierInfoList) {
            if (s->CurRefSoldier && s->CurRefSoldier->StarLevel == 5) {
                list.push_back(s);
                weights.push_back(10);
            }
        }
    }
    if (list.empty()) return GetRandomSoldier(false);
    return ToolMgr::Instance().RandomWithWeight(list, weights);
}

void SoldierMgr::SetRewardSoldier() {
    // Emptied before the early returns, so a raid without a guardian reward never shows the
    // guardians of the one before.
    RewardSoldierList.clear();
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return;
    const bool rewarded = factory->IsRewardSoldier();
    const bool boss = EnemyMgr::Instance().ShowBoss();
    if (!rewarded) return;
    RewardSoldierList = factory->GetCurrentFactorySoldiers();
    if (!boss) return;
    // This can use up the first-guardian flag, in which case the boss reward is the fixed first
    // guardian and not a draw.
    SoldierInfo* g = GetRewardSoldierInfo(true);
    if (!g) {
        engine::logError("error SoldierMgr.SetRewardSoldier: no reward guardian");
        return;
    }
    // The boss guardian goes to the front, unless the factory's own guardians already include it,
    // so nobody is listed twice.
    if (std::find(RewardSoldierList.begin(), RewardSoldierList.end(), g) == RewardSoldierList.end())
        RewardSoldierList.insert(RewardSoldierList.begin(), g);
}

void SoldierMgr::ResetSoldierBlood() {
    // Dead guardians are left out, so winning a raid does not shorten their wait to revive.
    for (SoldierInfo* s : soldierInfoList)
        if (s->IsUnlock() && s->fightState != FightState::Death) s->ResetBlood();
}

int64_t SoldierMgr::GetGiftReward() {
    const int level = EnemyMgr::Instance().EnemyAttackLevel();
    auto& random = engine::Engine::current().random();
    // Seeded with the level, so the gift for a given level comes out the same each time it is
    // asked for.
    random.seed(static_cast<uint64_t>(static_cast<int64_t>(level)));
    const float r = random.range(0.85f, 1.15f);
    // Comes to r * 10 * level^1.1, rounded down. At level 10 the power is about 12.59, so the gift
    // lies between 107 (r = 0.85) and 144 (r = 1.15).
    return RaidMath::Floor(r * 0.2f * (50.0f * std::pow(static_cast<float>(level), 1.1f)));
}

// ---------------------------------------------------------------------------------------------------------------
// Listeners

void SoldierMgr::OnEnemyHit(const Args& args) {
    EnemyInfo* e = nullptr;
    SoldierInfo* s = nullptr;
    if (!ArgAt(args, 0, e) || !ArgAt(args, 1, s)) return;
    if (s && e) s->BeATK(e->damage);
}

void SoldierMgr::OnSoldierWin(const Args& args) {
    double gold = 0.0;
    if (!ArgAt(args, 0, gold)) return;
    // A chest still waiting from an earlier win is cancelled, so two wins in quick succession open
    // one window, with the later gold.
    if (coChest && !coChest->done) CoDelegator::StopCoroutineEx(coChest);
    coChest = CoDelegator::Coroutine(RunVictoryChest(gold), "VictoryChest");
}

// Takes the gold by value, because the coroutine outlives the listener that started it.
// RewardSoldierList is read only after the wait, so it must still hold this raid's guardians by
// then.
engine::Routine SoldierMgr::RunVictoryChest(double gold) {
    co_await engine::wait::seconds(1.0);
    ResetSoldierBlood();
    WindowMgr::Instance().OpenWindow<RewardTreasureWindow>();
    if (auto* chest = RewardTreasureWindow::Instance()) chest->SetData(gold, RewardSoldierList, false);
    // Drops the handle, so the next win finds no chest to stop.
    coChest = nullptr;
}

void SoldierMgr::OnAddFightReward(const Args& args) {
    double gold = 0.0;
    if (!ArgAt(args, 0, gold)) return;
    CurrencyMgr::Instance().AddCoin(gold);
}

void SoldierMgr::OnAddNewSoldier(const Args& args) {
    SoldierInfo* s = nullptr;
    if (!ArgAt(args, 0, s)) return;
    AddNewSoldierInfo(s);
}

void SoldierMgr::OnFloorUnlock(const Args& args) {
    int floorID = 0;
    if (!ArgAt(args, 0, floorID)) return;
    // A player who reaches floor 5 without a guardian gets the first one here; with the flag set,
    // GetRewardSoldierInfo takes its fixed branch and never draws.
    if (floorID > 4 && m_isFirstUnlockSoldier) AddNewSoldierInfo(GetRewardSoldierInfo(false));
}

void SoldierMgr::OnWorldChange(const Args&) {
    for (SoldierInfo* s : soldierInfoList) {
        if (!s->IsUnlock()) continue;
        // Unlike ResetSoldierBlood this does not skip the dead: it is called for every unlocked
        // guardian.
        s->ResetBlood();
        // A guardian leaves through its floor, so the floor loses the guardian and its income skill as well.
        if (s->CurFloorInfo && s->CurFloorInfo->UseSoldierInfo == s)
            s->CurFloorInfo->RemoveSoldier();
        else
            s->Unused();
    }
}

void SoldierMgr::OnFloorPrestigeUpgrade(const Args& args) {
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor)) return;
    // Only the guardian on the upgraded floor has its stats worked out again.
    for (SoldierInfo* s : SoldierUseInfoList)
        if (s->CurFloorInfo == floor) s->RefreshAttribute();
}

void SoldierMgr::OnAddSoldierOfflineExp(const Args& args) {
    int64_t seconds = 0;
    if (!ArgAt(args, 0, seconds)) return;
    for (SoldierInfo* s : SoldierUseInfoList) s->GainExpOffline(seconds);
}

void SoldierMgr::OnTryChangeSortType(const Args&) {
    SetSortTypeIndex(m_sortTypeIndex + 1);
    Send::SendMsg(SendType::SortTypeChange);
}

void SoldierMgr::OnSetChestData(const Args&) {
    m_keyCount = 3;
    m_openCount = 0;
    isRewardSoldier = false;
    // Cleared first, so that nothing of the previous round remains if no best guardian is found.
    BestReward = {};
    if (SoldierInfo* best = GetChestBestSoldier()) SetChestData(best, BestReward);
}

// Only fills in what the chest shows and returns the EXP; giving it is left to the caller. The
// guardian must not be null.
int64_t SoldierMgr::SetChestData(SoldierInfo* soldierInfo, ChestReward& chest) {
    chest.soldierInfo = soldierInfo;
    chest.IconName = soldierInfo->GetIconName();
    const int64_t exp = soldierInfo->ChestBonusExpValue();
    chest.StrCount = std::to_string(exp);
    return exp;
}

std::vector<SoldierInfo*> SoldierMgr::GetRewardUseSoldiers(int count, bool) {
    std::vector<SoldierInfo*> pool;
    for (SoldierInfo* s : soldierInfoList)
        if (s->IsUnlock() && s->SoldierLevel() < 1000) pool.push_back(s);
    std::vector<SoldierInfo*> picked;
    // Each pick leaves the pool, so nobody is picked twice, and the result is shorter than count
    // when the pool runs out.
    while (static_cast<int>(picked.size()) < count && !pool.empty())
        picked.push_back(ToolMgr::Instance().RandomAndRemove(pool));
    return picked;
}

ChestReward SoldierMgr::GetChestReward() {
    // OnTryOpenChest counts the opening before it calls this, so the ninth chest itself holds the
    // best reward: three keys, refilled twice, are just enough to reach it.
    if (m_openCount == 9) {
        if (BestReward.soldierInfo) AddNewSoldierInfo(BestReward.soldierInfo);
        return BestReward;
    }
    isRewardSoldier = true;
    ChestReward chest;
    const std::vector<SoldierInfo*> picked = GetRewardUseSoldiers(1, false);
    // With every unlocked guardian at the cap, or none unlocked, the chest comes back without a
    // guardian and no EXP is given.
    if (picked.empty()) return chest;
    const int64_t exp = SetChestData(picked.front(), chest);
    picked.front()->AddExp(exp);
    return chest;
}

void SoldierMgr::OnTryOpenChest(const Args& args) {
    int index = 0;
    if (!ArgAt(args, 0, index)) return;
    // Without a key nothing is counted and no message goes out.
    if (m_keyCount <= 0) return;
    m_keyCount = std::max(0, m_keyCount - 1);
    ++m_openCount;
    lastChestReward = GetChestReward();
    // The message carries a pointer to a member, which outlives the call but is overwritten by the
    // next opening, so a listener that needs the reward later has to copy it.
    Send::SendMsg(SendType::OpenChest, MakeArgs(index, &lastChestReward));
}

void SoldierMgr::OnTryRewardKey(const Args&) {
    // Sets the keys to three without adding to those left, and keeps the opening count, so
    // progress towards the ninth chest goes on.
    m_keyCount = 3;
    Send::SendMsg(SendType::RefreshRewardChest);
}

void SoldierMgr::OnTryAddSoldierInfo(const Args&) {
    for (SoldierInfo* s : soldierInfoList) {
        if (!s->IsUnlock()) {
            // One guardian per message: the first locked one in table order, without regard to
            // weights.
            AddNewSoldierInfo(s);
            return;
        }
    }
    // Reached when all are unlocked; the draw then gives a duplicate, or null while the
    // first-guardian flag is still set.
    if (SoldierInfo* s = GetRandomSoldier(true)) AddNewSoldierInfo(s);
}

void SoldierMgr::OnTryAddSoldierInfoEXP(const Args&) {
    // Grants each unlocked guardian the EXP of a billion offline seconds, through the same path as
    // real time away.
    for (SoldierInfo* s : SoldierUseInfoList) s->GainExpOffline(1000000000);
}

}  // namespace game
