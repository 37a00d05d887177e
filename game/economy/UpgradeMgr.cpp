/*
 * Owns the research lines and answers questions about them for the world the player is in: the
 * summed bonus of one profit kind, how many lines are affordable, and which lines to list. Levels
 * and prices live in the UpgradeInfo objects; this code filters them by world and adds them up.
 * The two meet in a loop, as a common line's price calls back into GetProfit for the research
 * discount.
 */
#include "game/economy/UpgradeMgr.h"

#include "game/config/RefUpgrade.h"
#include "game/economy/FactoryMgr.h"

namespace game {

namespace {
// Common research of the first three worlds is listed ahead of time, from the world the player is in.
constexpr int kLastPreviewWorld = 102;
}  // namespace

void UpgradeMgr::Init() {
    // Destroys the previous lines, so pointers obtained earlier from GetTypeList end here.
    upgradeDic.clear();
    for (auto [index, row] : RefUpgrade::cacheMap()) {
        (void)index;
        upgradeDic[row.UpgradeType].push_back(std::make_unique<UpgradeInfo>(&row));
    }
}

float UpgradeMgr::GetProfit(ProfitType type) const {
    const int world = FactoryMgr::Instance().CurWorldID();
    float sum = 0.0f;
    for (const auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (const auto& info : list) {
            const RefUpgrade& row = *info->refUpgrade;
            // Lines of other worlds keep their levels but add nothing. A matching line with Profit
            // 0.05 at level 3 adds 0.15.
            if ((row.WorldID == 0 || row.WorldID == world) && row.ProfitType == type)
                sum += row.Profit * static_cast<float>(info->Lv());
        }
    }
    return sum;
}

int UpgradeMgr::GetCanUpgradeCount() const {
    const int world = FactoryMgr::Instance().CurWorldID();
    int count = 0;
    for (const auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (const auto& info : list) {
            const int lineWorld = info->refUpgrade->WorldID;
            if ((lineWorld == 0 || lineWorld == world) && info->CanUpgrade()) ++count;
        }
    }
    return count;
}

std::vector<UpgradeInfo*> UpgradeMgr::GetTypeList(UpgradeType type) const {
    std::vector<UpgradeInfo*> result;
    auto it = upgradeDic.find(type);
    if (it == upgradeDic.end()) return result;
    const int world = FactoryMgr::Instance().CurWorldID();
    for (const auto& info : it->second) {
        if (type == UpgradeType::Epic) {
            result.push_back(info.get());
        } else if (type == UpgradeType::Common) {
            const int lineWorld = info->refUpgrade->WorldID;
            // In world 101 this lists the lines of 101 and 102; in world 104 just its own, as
            // later worlds stop at the preview limit.
            if (lineWorld == world || (lineWorld > world && lineWorld <= kLastPreviewWorld))
                result.push_back(info.get());
        }
    }
    return result;
}

void UpgradeMgr::Reset() {
    for (auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (auto& info : list) info->Reset();
    }
}

// Reads the levels again from the save and writes nothing, unlike Reset, which stores zeros.
void UpgradeMgr::ResetAll() {
    for (auto& [kind, list] : upgradeDic) {
        (void)kind;
        for (auto& info : list) info->ResetAll();
    }
}

}  // namespace game
