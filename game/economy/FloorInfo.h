#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/config/RefFloor.h"
#include "game/core/Send.h"
#include "game/economy/EconomyEnums.h"

namespace game {

class EnemyMgr;
class FactoryInfo;
class FloorCardInfo;
class ProductInfo;
class SoldierInfo;

// The runtime state of one floor (one production line) of a factory: level, unlock countdown, prestige, antique,
// guardian and card, the cached gain per product and product time, and the products now on it. Every persisted
// value is written the moment it changes.
class FloorInfo {
public:
    static constexpr int MAX_FLOOR_COUNT = 10;
    static constexpr float BASE_SPEED = 0.55f;
    static constexpr float DISTANCE = 2.0f;
    static constexpr float BASE_GAIN = 10.0f;
    static constexpr float BASE_LEVEL_GAIN = 7.0f;
    static constexpr double BASE_DATA_MUL = 2.0;
    static constexpr int STEP_MUL = 5;
    static constexpr int LAST_STEP = 15;
    static constexpr double INCOME_BOOST_MUL = 3.0;
    static constexpr double INCOME_NORMAL_MUL = 1.0;
    static constexpr float REFRESH_TIME = 1.0f;

    static constexpr const char* FLOOR_LEVEL = "FLOOR_LEVEL";
    static constexpr const char* FLOOR_UNLOCK_TIME = "FLOOR_UNLOCK_TIME";
    static constexpr const char* FLOOR_PRESTIGE_LEVEL = "FLOOR_PRESTIGE_LEVEL";
    static constexpr const char* FLOOR_ANTIQUE = "FLOOR_ANTIQUE";

    FloorInfo(game::FactoryInfo* factoryInfo, const game::RefFloor* refFloor);
    FloorInfo(const FloorInfo&) = delete;
    FloorInfo& operator=(const FloorInfo&) = delete;

    // --- persisted properties (setters save at once) ---
    int Level() const { return m_level; }
    void SetLevel(int value);
    int64_t UnlockTime() const { return m_unlockTime; }
    void SetUnlockTime(int64_t value);
    int PrestigeLv() const { return m_prestigeLv; }
    void SetPrestigeLv(int value);
    int FloorAntique() const { return m_floorAntique; }
    void SetFloorAntique(int value);
    // Every assignment sends FloorFightStateChange [FactoryID, FloorID].
    game::FloorFightState GetFloorFightState() const { return m_floorFightState; }
    void SetFloorFightState(game::FloorFightState value);

    // --- per-frame step and refreshes ---
    void Update(float speedMul);
    void RefreshProfit();
    void RefreshData();
    // World reset of this floor.
    void Reset();

    // --- unlock ---
    bool CanUnlock() const;
    double GetUnlockCost() const;
    bool IsFreeCost() const;
    bool TryUnlock(bool skipTime, bool _isAdUnlock);
    float GetUnlockTimeProgress() const;
    bool CanSkipUnlockTime() const;
    double GetSkipUnlockTimeCost() const;
    bool TrySkipUnlockTime(game::UnLockType unLockType);
    // The unlock wait in minutes from the table and the CEO bonus.
    float GetUnlockTime() const;

    // --- levels ---
    bool CanUpgrade() const;
    double GetUpgradeCost() const;
    bool TryUpgrade();
    void UpgradeSuccess();
    bool IsMax() const;
    float GetStepProgress() const;
    int GetShowStep() const;

    // --- prestige ---
    bool IsPrestigeMax() const;
    // 2^lv; lv 0 means the floor's own prestige level.
    double GetPrestigeProfit(int _lv) const;
    double GetPrestigeSoldier(int _lv) const { return static_cast<double>(_lv); }
    void PrestigeUpgrade();

    // --- income and products ---
    double GetGain() const;
    void GetSpeed();
    float GetSpeedMul() const;
    double GetPerSecondIncome() const;
    int GetProductID() const;
    void SetAntique(int index);
    void Produce();
    void RemoveProductInfo(game::ProductInfo* productInfo);
    // A product arrived: the gain goes to the factory.
    void AddCoin();
    float ProductMoveTime() const { return 3.0f; }
    const std::vector<game::ProductInfo*>& ProductInfoList() const { return productInfoList; }

    // --- guardian and raid ---
    void AddSoldier(game::SoldierInfo* soldierInfo);
    void RemoveSoldier();
    int GetTapDamage() const;
    bool IsShowSoldierClick() const;
    void BeWaitOccupied();
    void BeOccupied();
    void Defensed();
    void ResetFightState();

    // --- small queries ---
    int GetFloorIndex() const;
    int GetFloorIndexFromAll() const;
    bool IsFreeFloor() const;
    std::string GetFloorName() const;
    std::string GetPos() const;
    // Sets prestige and level to their maxima (saved).
    void CheatMax();

    // The cached results of the last refresh.
    double Gain() const { return gain; }
    float ProductTime() const { return productTime; }
    float CurTime() const { return curTime; }
    float ProductPriceMul() const { return productPriceMul; }
    float EfficiencyMul() const { return efficiencyMul; }
    float RevenueMul() const { return revenueMul; }
    float AchieveProfit() const { return achieveProfit; }
    double FixedPow() const { return fixedPow; }

    const game::RefFloor* RefFloor = nullptr;
    game::FactoryInfo* FactoryInfo = nullptr;
    int CurStepLevel = 1;
    FloorState State = FloorState::Lock;
    game::FactoryType FactoryType{};
    float TotalUnlockTime = 0.0f;
    bool IsAdUnlock = false;
    game::SoldierInfo* UseSoldierInfo = nullptr;
    game::FloorCardInfo* CardInfo = nullptr;
    double CurPrestigeProfit = 1.0;
    double CurAntiqueProfit = 1.0;
    float ConveyorSpeedMul = 1.0f;

private:
    std::string Key(const char* name) const;
    bool IsCurrentFactory() const;
    void CheckUnlockTime();

    int m_level = 0;
    int64_t m_unlockTime = 0;
    int m_prestigeLv = 0;
    int m_floorAntique = 0;
    game::FloorFightState m_floorFightState = game::FloorFightState::None;
    std::vector<game::ProductInfo*> productInfoList;
    // The products advanced this frame: a copy, as an arriving product leaves productInfoList while it is
    // walked. Kept so the frame step reuses its storage.
    std::vector<game::ProductInfo*> movingProducts;
    // The raid manager of this game, looked up once: the frame step reads its phase for every floor.
    game::EnemyMgr* enemyMgr = nullptr;
    // Payloads of the messages sent while producing, built once so the frame step does not allocate them.
    game::Args floorIDArgs;      // [FloorID]
    game::Args achievementArgs;  // [AchievementType.Product, product id, 1]
    double fixedPow = 1.0;
    double gain = 0.0;
    float productTime = 0.0f;
    float minuteToSecond = 60.0f;
    int baseCost = 10;
    int baseCostMul = 2;
    float curTime = 0.0f;
    float productPriceMul = 1.0f;
    float efficiencyMul = 1.0f;
    float revenueMul = 1.0f;
    float achieveProfit = 1.0f;
    // Save keys, built once.
    std::string levelKey, unlockTimeKey, prestigeKey, antiqueKey;
};

}  // namespace game
