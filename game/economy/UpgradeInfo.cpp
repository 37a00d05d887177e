#include "game/economy/UpgradeInfo.h"

#include <cmath>

#include "engine/text/Text.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/UpgradeMgr.h"

namespace game {

namespace {

// The price of the next level of a common line whose world row is `world`. Every step the cost is built from
// stays in single precision until the powers of ten, as the research table was balanced that way.
double CommonCost(const RefUpgrade& row, int lv, const RefWorld& world) {
    // A later world's research starts one power of ten higher per floor of the factories before it.
    const int e = FloorInfo::MAX_FLOOR_COUNT * (world.StartFactory - 1);
    const float x = 2.0f * (0.43f * static_cast<float>(lv + 1) * row.GrindRate);
    const int n = static_cast<int>(x);
    const float f = std::fmod(x, 1.0f);
    // Not clamped: the research table keeps the discounts below 1 in sum (a rule the shipped data obeys).
    const float discount = 1.0f - UpgradeMgr::Instance().GetProfit(ProfitType::ResearchCost);
    return std::pow(10.0, n) * std::pow(10.0, e) * row.BaseCost * (1.0f + f) * discount;
}

}  // namespace

UpgradeInfo::UpgradeInfo(RefUpgrade* row) : refUpgrade(row) { m_Lv = LocalSave::GetInt(LvKey(), 0); }

std::string UpgradeInfo::LvKey() const { return std::to_string(refUpgrade->Index) + "_UpgradeLv"; }

void UpgradeInfo::SetLv(int value) {
    m_Lv = value;
    LocalSave::SetInt(LvKey(), value);
}

float UpgradeInfo::GetLvProgress() const { return static_cast<float>(m_Lv) / static_cast<float>(refUpgrade->Max); }

bool UpgradeInfo::IsUnLock() const {
    return refUpgrade->WorldID == 0 || refUpgrade->WorldID == FactoryMgr::Instance().CurWorldID();
}

double UpgradeInfo::GetCost() const {
    switch (refUpgrade->UpgradeType) {
    case UpgradeType::Epic:
        return static_cast<double>(static_cast<float>(refUpgrade->BaseCost) +
                                   refUpgrade->GrindRate * static_cast<float>(m_Lv));
    case UpgradeType::Common: {
        // A line of a world without a row has no price (the lookup logs the missing key).
        const RefWorld* world = RefWorld::GetRef(refUpgrade->WorldID);
        return world ? CommonCost(*refUpgrade, m_Lv, *world) : 0.0;
    }
    }
    return 0.0;
}

bool UpgradeInfo::CanUpgrade() const {
    if (IsMax()) return false;
    switch (refUpgrade->UpgradeType) {
    case UpgradeType::Epic: return GetCost() <= CurrencyMgr::Instance().Diamond();
    case UpgradeType::Common: {
        // Without its world row the line is not for sale.
        const RefWorld* world = RefWorld::GetRef(refUpgrade->WorldID);
        return world && CommonCost(*refUpgrade, m_Lv, *world) <= CurrencyMgr::Instance().Gold();
    }
    }
    return false;
}

int UpgradeInfo::CanFreeUpgradeCount() const {
    if (!IsUnLock() || IsMax()) return 0;
    if (refUpgrade->UpgradeType == UpgradeType::Common && !RefWorld::GetRef(refUpgrade->WorldID)) return 0;
    return CanUpgrade() ? 0 : 1;
}

void UpgradeInfo::Upgrade(bool isFree) {
    if (!isFree) {
        const double cost = GetCost();
        if (refUpgrade->UpgradeType == UpgradeType::Epic)
            CurrencyMgr::Instance().AddDiamond(-cost);
        else if (refUpgrade->UpgradeType == UpgradeType::Common)
            CurrencyMgr::Instance().AddCoin(-cost);
    }
    SetLv(m_Lv + 1);
    Send::SendMsg(SendType::ResearchRefresh);
}

float UpgradeInfo::GetProfit(int _lv) const { return refUpgrade->Profit * static_cast<float>(_lv == 0 ? m_Lv : _lv); }

std::string UpgradeInfo::GetProfitStr(int _lv) const {
    const float v = GetProfit(_lv);
    switch (static_cast<int>(refUpgrade->ProfitType)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
    case 8: return "+" + engine::text::formatNumber(v, "0%");
    case 4:
    case 5: return "+" + engine::text::toText(v) + " " + RefLanguage::GetValue("min");
    case 6: return "-" + engine::text::formatNumber(v, "0%");
    default: return "";
    }
}

void UpgradeInfo::Reset() { SetLv(0); }

void UpgradeInfo::ResetAll() { m_Lv = LocalSave::GetInt(LvKey(), 0); }

}  // namespace game
