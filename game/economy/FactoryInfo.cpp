/*
 * Keeps the state of one factory: its floors, uncollected coin, product pool and a cached income
 * per second. The constructor builds the floors from table rows, and two lists of plain pointers
 * show the same floors in the same order. Gains enter through AddCoin, which applies the boosts,
 * and SetCoin, which rounds; CollectCoin then moves the sum to the wallet. FloorsPerSecondIncome
 * is a stored sum, so RefreshSecondIncome must run after floor levels or incomes change. Most
 * queries walk the floors in table order, and several stop at the first match.
 */
#include "game/economy/FactoryInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Numeric.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveReader.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/OfflineMgr.h"

namespace game {

FactoryInfo::FactoryInfo(int factoryID, const std::vector<const game::RefFloor*>& refFloors) : FactoryID(factoryID) {
    refMap = RefMap::GetRef(factoryID);
    // The save key of the coin, for factory 3 "Factory_FACTORY_COIN_KEY3". Changing its form would
    // orphan the coin in existing saves.
    coinKey = std::string("Factory_") + FACTORY_COIN_KEY + std::to_string(factoryID);
    factoryIDArgs = MakeArgs(factoryID);
    // While a world reset waits, the old coin is worthless and is not read.
    if (!ResetWorldMgr::Instance().IsReset) m_coin = SaveReader::Money(coinKey);
    floors.reserve(refFloors.size());
    floorDic.reserve(refFloors.size());
    usefloorInfoList.reserve(refFloors.size());
    for (const game::RefFloor* row : refFloors) {
        // A null row is skipped, so the factory can have fewer floors than the table list has
        // entries.
        if (!row) continue;
        floors.push_back(std::make_unique<game::FloorInfo>(this, row));
        game::FloorInfo* floor = floors.back().get();
        floorDic.emplace_back(row->FloorID, floor);
        usefloorInfoList.push_back(floor);
    }
    // Must follow the loop, since it sums over the list filled there.
    RefreshSecondIncome();
}

FactoryInfo::~FactoryInfo() = default;

// ---------------------------------------------------------------------------------------------------------------
// Coin

void FactoryInfo::SetCoin(double value) {
    // Fractions are not carried over: 10 plus 0.5 rounds back to 10, while 11 plus 0.5 becomes 12.
    m_coin = engine::roundHalfEven(value);
    if (IsCurrntChooseFactory()) Send::SendMsg(SendType::FactoryCoinChange, factoryIDArgs);
}

// INT_MAX wraps to 0, so the m_sid + 1 in GetProductInfo cannot overflow.
void FactoryInfo::SetSID(int value) { m_sid = value == INT_MAX ? 0 : value; }

// Only the gain is multiplied, not the coin already held: 100 held, a gain of 30 and a multiple of
// 2 give 160.
void FactoryInfo::AddCoin(double gain) { SetCoin(m_coin + BoostMgr::Instance().GetTotalMul() * gain); }

// The coin is paid as it stands, because AddCoin applied the boosts when it was earned. The wallet
// is credited before the coin is zeroed.
void FactoryInfo::CollectCoin() {
    CurrencyMgr::Instance().AddCoin(m_coin);
    SetCoin(0.0);
    // Written now, not with the next save: the wallet was written at once, and both go out in this frame's
    // commit, so a crash can no longer bring the collected coin back.
    SaveData();
}

void FactoryInfo::SaveData() { LocalSave::SetString(coinKey, engine::text::formatNumber(m_coin, "0")); }

// Away time that is zero or negative pays nothing. The reward joins the uncollected coin, not the
// wallet, and passes through AddCoin like other gains.
void FactoryInfo::OffTimeGain(int64_t offTime) {
    if (offTime <= 0 || FloorsPerSecondIncome <= 0.0) return;
    auto& offline = OfflineMgr::Instance();
    AddCoin(offline.CountBoostReward(FloorsPerSecondIncome, offTime) * offline.GetOffTimeRewardMul());
}

// ---------------------------------------------------------------------------------------------------------------
// Frame step and refreshes

void FactoryInfo::Update(float speedMul) {
    for (game::FloorInfo* floor : usefloorInfoList) floor->Update(speedMul);
}

// Sums afresh each time, so repeated calls cannot drift. The total in FactoryMgr is a separate sum
// and needs its own refresh.
void FactoryInfo::RefreshSecondIncome() {
    double sum = 0.0;
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->Level() > 0) sum += floor->GetPerSecondIncome();
    FloorsPerSecondIncome = sum;
}

void FactoryInfo::RefreshProfit() {
    for (game::FloorInfo* floor : usefloorInfoList) floor->RefreshProfit();
}

void FactoryInfo::RefreshFloorData() {
    for (game::FloorInfo* floor : usefloorInfoList) floor->RefreshData();
}

void FactoryInfo::Reset() {
    SetCoin(0.0);
    // Saved at once, in the same commit as the emptied wallet: the old run's coin must not survive a crash.
    SaveData();
    for (game::FloorInfo* floor : usefloorInfoList) floor->Reset();
    // Comes after the floors are reset, because the sum reads their levels and incomes.
    RefreshSecondIncome();
}

// ---------------------------------------------------------------------------------------------------------------
// Products

game::ProductInfo* FactoryInfo::GetProductInfo() {
    // The State of the product is not changed here: as long as it stays None, a later call hands
    // out the same product again.
    for (auto& product : totalProductList)
        if (product->State == ItemState::None) return product.get();
    // The pool grows only when no product is free and does not shrink here. Names come from the
    // serial number: Product_0, Product_1 and so on. Growth leaves earlier pointers valid, since
    // each product is its own heap object.
    totalProductList.push_back(std::make_unique<game::ProductInfo>("Product_" + std::to_string(m_sid)));
    SetSID(m_sid + 1);
    return totalProductList.back().get();
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

game::FloorInfo* FactoryInfo::GetFirstFloor() const {
    return usefloorInfoList.empty() ? nullptr : usefloorInfoList.front();
}

game::FloorInfo* FactoryInfo::GetFloorInfoFromID(int floorID) const {
    for (const auto& [id, floor] : floorDic)
        if (id == floorID) return floor;
    return nullptr;
}

// The flag picks between two questions. With states Unlock, Unlock, Lock, Lock, true gives the
// second floor, the last one built, and false gives the third, the first one not built. Either can
// be null.
game::FloorInfo* FactoryInfo::GetLastFloor(bool isUnlock) const {
    if (isUnlock) {
        game::FloorInfo* last = nullptr;
        for (game::FloorInfo* floor : usefloorInfoList)
            if (floor->State == FloorState::Unlock) last = floor;
        return last;
    }
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->State != FloorState::Unlock) return floor;
    return nullptr;
}

int FactoryInfo::GetUnlockFloorCount() const {
    int count = 0;
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->State == FloorState::Unlock) ++count;
    return count;
}

// The first floor in table order decides for the whole factory.
bool FactoryInfo::IsUnlock() const {
    if (floorDic.empty()) {
        engine::logError("floorDic count is Error!");
        return false;
    }
    return floorDic.front().second->Level() > 0;
}

bool FactoryInfo::IsCurrntChooseFactory() const { return FactoryID == FactoryMgr::Instance().CurFactoryID(); }

// Every floor must have been bought; IsFinished below asks for the top level and top prestige as
// well.
bool FactoryInfo::IsCompleted() const {
    return std::all_of(usefloorInfoList.begin(), usefloorInfoList.end(),
                       [](const game::FloorInfo* f) { return f->Level() > 0; });
}

bool FactoryInfo::IsFinished() const {
    return std::all_of(usefloorInfoList.begin(), usefloorInfoList.end(),
                       [](const game::FloorInfo* f) { return f->IsMax() && f->IsPrestigeMax(); });
}

int FactoryInfo::GetCanUpgradeCount() const {
    // Counts a floor whose unlock price is affordable even when it is built.
    int count = 0;
    for (game::FloorInfo* floor : usefloorInfoList)
        if (!floor->IsMax() && (floor->CanUnlock() || floor->CanUpgrade())) ++count;
    return count;
}

int FactoryInfo::GetProductTypeCount(game::FactoryType type) const {
    if (!refMap || refMap->FactoryType != type) return 0;
    int count = 0;
    for (game::FloorInfo* floor : usefloorInfoList) {
        // Counting stops at the first unbought floor: levels 5, 3, 0, 2 give 2.
        if (floor->Level() <= 0) break;
        ++count;
    }
    return count;
}

double FactoryInfo::GetSecondRewardGold(int second) const { return FloorsPerSecondIncome * second; }

// Factory 1 needs at least five built floors; other factories qualify at once.
bool FactoryInfo::IsRewardSoldier() const { return FactoryID != 1 || GetUnlockFloorCount() > 4; }

// ---------------------------------------------------------------------------------------------------------------
// Raid queries

game::FloorInfo* FactoryInfo::GetCanFightFloor() const {
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->Level() > 0 && floor->GetFloorFightState() != FloorFightState::Occupy) return floor;
    return nullptr;
}

game::FloorInfo* FactoryInfo::GetCurrentFightFloor() const {
    game::FloorInfo* best = nullptr;
    for (game::FloorInfo* floor : usefloorInfoList) {
        if (floor->GetFloorFightState() == FloorFightState::None) continue;
        // The strict comparison keeps the earlier floor on a tie: with rates 2, 5, 5 the second
        // floor is returned.
        if (!best || floor->RefFloor->GrindRate > best->RefFloor->GrindRate) best = floor;
    }
    return best;
}

std::vector<game::SoldierInfo*> FactoryInfo::GetCurrentFactorySoldiers() const {
    std::vector<game::SoldierInfo*> soldiers;
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->UseSoldierInfo) soldiers.push_back(floor->UseSoldierInfo);
    return soldiers;
}

void FactoryInfo::ResetFightFloor() {
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->GetFloorFightState() != FloorFightState::None) floor->ResetFightState();
}

// ---------------------------------------------------------------------------------------------------------------
// Commands

void FactoryInfo::UnlockAll() {
    // Only floors at level 0 or below are raised, so running it again leaves bought floors alone.
    // The message goes out even when nothing changed.
    for (game::FloorInfo* floor : usefloorInfoList)
        if (floor->Level() <= 0) floor->UpgradeSuccess();
    Send::SendMsg(SendType::UnlockAllView);
}

// Picks a random built floor that does not already hold the given antique. Floors without an
// antique are preferred; null means no floor qualifies.
game::FloorInfo* FactoryInfo::GetReplaceFloor(int currentAntiqueIndex) {
    if (usefloorInfoList.empty()) return nullptr;
    std::vector<game::FloorInfo*> withAntique;
    std::vector<game::FloorInfo*> without;
    for (game::FloorInfo* floor : usefloorInfoList) {
        if (floor->State != FloorState::Unlock || floor->FloorAntique() == currentAntiqueIndex) continue;
        (floor->FloorAntique() > 0 ? withAntique : without).push_back(floor);
    }
    // Do not offer the same antique floor twice running, unless it is the only candidate.
    if (withAntique.size() > 1 || !without.empty())
        withAntique.erase(std::remove(withAntique.begin(), withAntique.end(), lastFloorInfo), withAntique.end());

    auto& random = engine::Engine::current().random();
    // The list must not be empty, which the branches below check first. The range's upper bound
    // has to be exclusive, or the index could run past the end.
    auto pick = [&random](const std::vector<game::FloorInfo*>& list) {
        return list[static_cast<size_t>(random.range(0, static_cast<int>(list.size())))];
    };
    game::FloorInfo* chosen = nullptr;
    if (!without.empty()) {
        // A draw below 30 out of 100 takes a floor that has an antique even though free floors
        // exist. Without antique candidates the draw is skipped.
        if (!withAntique.empty() && random.range(0, 100) < 30)
            chosen = pick(withAntique);
        else
            chosen = pick(without);
    } else if (!withAntique.empty()) {
        chosen = pick(withAntique);
    } else {
        return nullptr;
    }
    // Remembered even if the floor has no antique now, since it may hold one by the next call. The
    // null return above leaves the old memory in place.
    lastFloorInfo = chosen;
    return chosen;
}

}  // namespace game
