/*
 * Keeps the level of one upgrade track of a farm site, saves it on every change and sells the next
 * level for diamonds. A purchase takes the price, stores the new level and announces it by
 * message. The visual effect waits behind a flag until CheckUpgradeEffect is called, so several
 * purchases in between give one effect.
 */
#include "game/farm/FarmUpgradeInfo.h"

#include <algorithm>

#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/farm/FarmFactoryInfo.h"

namespace game {

namespace {

int maxLevelOf(const RefFarmAnimal* ref, FactoryUpgradeType type) {
    // Without a row the maximum is 0, so IsMax holds at level 0 and nothing can be bought.
    if (!ref) return 0;
    switch (type) {
    case FactoryUpgradeType::Drill: return ref->MaxDrillLv;
    case FactoryUpgradeType::Factory: return ref->MaxFactoryLevel;
    case FactoryUpgradeType::Car: return ref->MaxCarLevel;
    }
    return 0;
}

}  // namespace

FarmUpgradeInfo::FarmUpgradeInfo(const RefFarmAnimal* ref, FactoryUpgradeType type, FarmFactoryInfo* site)
    : RefAnimal(ref), Type(type), Site(site), MaxLevel(maxLevelOf(ref, type)) {
    m_Level = LocalSave::GetInt(SaveKey(ref ? ref->Index : 0, type), 0);
    // A table with no levels for the track still leaves the level at 0, never below; a level below 0 cannot
    // come from play and would make the next one pay diamonds out.
    if (m_Level >= MaxLevel) SetLevel(std::max(MaxLevel - 1, 0));
    if (m_Level < 0) SetLevel(0);
}

std::string FarmUpgradeInfo::SaveKey(int index, FactoryUpgradeType type) {
    return std::string(LEVEL_KEY) + "_" + std::to_string(index) + "_" + engine::enumText(type);
}

void FarmUpgradeInfo::SetLevel(int value) {
    m_Level = value;
    LocalSave::SetInt(SaveKey(RefAnimal ? RefAnimal->Index : 0, Type), value);
}

int FarmUpgradeInfo::GetCost() const {
    const float rate = RefAnimal ? RefAnimal->GrindRate : 0.0f;
    return static_cast<int>(static_cast<float>(m_Level + 1) * 2.0f * rate);
}

bool FarmUpgradeInfo::IsCanUpgrade() const { return !IsMax() && CurrencyMgr::Instance().Diamond() >= GetCost(); }

void FarmUpgradeInfo::TryUpgrade() {
    if (!IsCanUpgrade()) return;
    // The price is worked out from m_Level, so it must be taken before the level rises: at a
    // GrindRate of 1, level 0 pays 2 and level 1 pays 4.
    CurrencyMgr::Instance().MinusDiamond(GetCost());
    SetLevel(m_Level + 1);
    isShowUpgradeEffect = true;
    Send::SendMsg(SendType::RefreshFarmUpgradeLevel, MakeArgs(Site, Type));
}

void FarmUpgradeInfo::CheckUpgradeEffect() {
    if (!isShowUpgradeEffect) return;
    // Cleared before sending, so a listener that calls back here does not send again.
    isShowUpgradeEffect = false;
    Send::SendMsg(SendType::ShowUpgradeEffect, MakeArgs(Site, this));
}

}  // namespace game
