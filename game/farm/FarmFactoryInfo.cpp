/*
 * Keeps one farm site's state in step with its saved value and answers questions about its three
 * upgrade tracks. State changes in play go through SetState, which saves first and then tells
 * listeners; loading uses SetStateValue and stays silent. The tracks belong to the site and point
 * back to it, and the checks over them simply ask each one.
 */
#include "game/farm/FarmFactoryInfo.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/farm/FarmMgr.h"

namespace game {

FarmFactoryInfo::FarmFactoryInfo(int id, const RefFarmAnimal* ref) : ID(id), RefAnimal(ref) {
    const int saved = LocalSave::GetInt(SaveKey(id), static_cast<int>(FarmFactoryState::Lock));
    // A value that is no state (an edited store) reads as locked rather than as a state nothing handles.
    SetStateValue(engine::enumIsMember<FarmFactoryState>(saved) ? static_cast<FarmFactoryState>(saved)
                                                                : FarmFactoryState::Lock);
    // The track's enum value is its slot, so these three values must stay within 0 to 2, the
    // bounds of UpgradeDic.
    for (FactoryUpgradeType t : {FactoryUpgradeType::Drill, FactoryUpgradeType::Factory, FactoryUpgradeType::Car})
        UpgradeDic[static_cast<size_t>(t)] = std::make_unique<FarmUpgradeInfo>(ref, t, this);
}

std::string FarmFactoryInfo::SaveKey(int index) { return std::string(STATE_KEY) + "_" + std::to_string(index); }

void FarmFactoryInfo::SetStateValue(FarmFactoryState value) {
    m_state = value;
    LocalSave::SetInt(SaveKey(ID), static_cast<int>(value));
}

void FarmFactoryInfo::SetState(FarmFactoryState s) {
    if (s == m_state) return;
    SetStateValue(s);
    // Sent after the store, so a listener that reads State() sees the new value.
    Send::SendMsg(SendType::FarmFactoryStateChange, MakeArgs(this));
}

bool FarmFactoryInfo::TryUnlcok() {
    const int cost = GetUnlockCost();
    if (CurrencyMgr::Instance().Diamond() < cost) return false;
    CurrencyMgr::Instance().MinusDiamond(cost);
    SetState(FarmFactoryState::Unlcok);
    // FarmMgr::Update runs its diamond clock only while this flag is set, so the first unlock
    // starts it without waiting for the next Init.
    FarmMgr::Instance().IsUnlockFarmFactory = true;
    return true;
}

// A GrindRate of 2.75 gives 5.5 and so costs 5; a site without a table row costs 0.
int FarmFactoryInfo::GetUnlockCost() const { return RefAnimal ? static_cast<int>(RefAnimal->GrindRate * 2.0f) : 0; }

bool FarmFactoryInfo::CanUnlock() const {
    return RefAnimal && FactoryMgr::Instance().GetProductTypeCount(RefAnimal->FactoryType) > 0;
}

bool FarmFactoryInfo::IsCanUnlock() const {
    return m_state == FarmFactoryState::CanUnlock && CurrencyMgr::Instance().Diamond() >= GetUnlockCost();
}

bool FarmFactoryInfo::IsCanUpgrade() const {
    return std::any_of(UpgradeDic.begin(), UpgradeDic.end(), [](auto& u) { return u && u->IsCanUpgrade(); });
}

bool FarmFactoryInfo::IsAllComplete() const {
    // An empty slot counts as complete here, while IsCanUpgrade counts it as nothing to buy.
    return std::all_of(UpgradeDic.begin(), UpgradeDic.end(), [](auto& u) { return !u || u->IsMax(); });
}

FarmUpgradeInfo* FarmFactoryInfo::GetUpgradeInfo(FactoryUpgradeType type) const {
    const auto i = static_cast<size_t>(type);
    return i < UpgradeDic.size() ? UpgradeDic[i].get() : nullptr;
}

int FarmFactoryInfo::GetUpgradeLevel(FactoryUpgradeType type) const {
    if (auto* u = GetUpgradeInfo(type)) return u->Level();
    engine::logError("UpgradeInfo is null!");
    return 0;
}

int FarmFactoryInfo::GetCarryCount() const {
    const int sum = GetUpgradeLevel(FactoryUpgradeType::Drill) + GetUpgradeLevel(FactoryUpgradeType::Factory) +
                    GetUpgradeLevel(FactoryUpgradeType::Car);
    // Levels 4, 3 and 2 sum to 9 and give 9 / 3 + 1 = 4; from a sum of 12 on the result stays at
    // 5.
    return std::min(sum / 3 + 1, maxCarryCount);
}

void FarmFactoryInfo::CheckUpgradeInfo() {
    for (auto& u : UpgradeDic)
        if (u) u->CheckUpgradeEffect();
}

}  // namespace game
