#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/config/RefFloor.h"
#include "game/config/RefMap.h"
#include "game/core/Send.h"
#include "game/economy/EconomyEnums.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/ProductInfo.h"

namespace game {

class SoldierInfo;

// The runtime state of one factory (one mine): its floors, its uncollected coin, its income per second and the
// pool of products travelling on its floors.
class FactoryInfo {
public:
    static constexpr int MAX_FLOOR_LEVEL = 25;
    static constexpr const char* FACTORY_COIN_KEY = "FACTORY_COIN_KEY";

    // FloorID -> floor, in floor-table order.
    using FloorDicType = std::vector<std::pair<int, game::FloorInfo*>>;

    FactoryInfo(int factoryID, const std::vector<const game::RefFloor*>& refFloors);
    FactoryInfo(const FactoryInfo&) = delete;
    FactoryInfo& operator=(const FactoryInfo&) = delete;
    ~FactoryInfo();

    // The uncollected coin; the setter rounds half to even and, for the current factory, sends
    // FactoryCoinChange [FactoryID].
    double Coin() const { return m_coin; }
    void SetCoin(double value);
    int SID() const { return m_sid; }
    void SetSID(int value);
    int MaxFloorLevel() const { return MAX_FLOOR_LEVEL; }
    int MaxFloorCount() const { return FloorInfo::MAX_FLOOR_COUNT; }

    // Adds a gain times the running boosts' multiple.
    void AddCoin(double gain);
    // Pays the uncollected coin into the wallet.
    void CollectCoin();
    void Update(float speedMul);
    void RefreshSecondIncome();
    void RefreshProfit();
    void RefreshFloorData();
    void Reset();
    // Writes the uncollected coin (only on SaveGame).
    void SaveData();
    void OffTimeGain(int64_t offTime);
    // A free product from the pool, created when none is free.
    game::ProductInfo* GetProductInfo();

    game::FloorInfo* GetFirstFloor() const;
    game::FloorInfo* GetFloorInfoFromID(int floorID) const;
    game::FloorInfo* GetLastFloor(bool isUnlock) const;
    int GetUnlockFloorCount() const;
    bool IsUnlock() const;
    bool IsCurrntChooseFactory() const;
    bool IsCompleted() const;
    bool IsFinished() const;
    int GetCanUpgradeCount() const;
    int GetProductTypeCount(game::FactoryType type) const;
    double GetSecondRewardGold(int second) const;
    bool IsRewardSoldier() const;

    game::FloorInfo* GetCanFightFloor() const;
    game::FloorInfo* GetCurrentFightFloor() const;
    std::vector<game::SoldierInfo*> GetCurrentFactorySoldiers() const;
    void ResetFightFloor();

    void UnlockAll();
    game::FloorInfo* GetReplaceFloor(int currentAntiqueIndex);

    const FloorDicType& FloorDic() const { return floorDic; }
    const std::vector<game::FloorInfo*>& UseFloorInfoList() const { return usefloorInfoList; }
    const std::vector<std::unique_ptr<game::ProductInfo>>& TotalProductList() const { return totalProductList; }
    const game::RefMap* GetRefMap() const { return refMap; }
    game::FloorInfo* LastFloorInfo() const { return lastFloorInfo; }

    const int FactoryID;
    ItemState State = ItemState::None;
    double FloorsPerSecondIncome = 0.0;

private:
    double m_coin = 0.0;
    int m_sid = 0;
    std::vector<std::unique_ptr<game::FloorInfo>> floors;  // owns the floors
    FloorDicType floorDic;
    std::vector<game::FloorInfo*> usefloorInfoList;
    const game::RefMap* refMap = nullptr;
    std::vector<std::unique_ptr<game::ProductInfo>> totalProductList;
    game::FloorInfo* lastFloorInfo = nullptr;
    std::string coinKey;
    game::Args factoryIDArgs;  // [FactoryID], built once: the coin changes with every product
};

}  // namespace game
