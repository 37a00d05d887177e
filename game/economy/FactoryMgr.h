#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/config/RefMap.h"
#include "game/config/RefWorld.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/economy/FactoryInfo.h"

namespace game {

// The worlds and factories of the economy: the current world, factory and floor (saved), every factory of every
// world, the factories of the current world that advance each frame, the x3 production boost and auto-collect
// timers, and the total income per second.
class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr const char* CURRENT_FACTORY_ID_KEY = "CURRENT_FACTORY_ID_KEY";
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr const char* CURRENT_FLOOR = "CURRENT_FLOOR";
    static constexpr float MAX_BOOST_TIME = 300.0f;
    static constexpr float MAX_COLLEC_TIME = 600.0f;
    static constexpr int MAX_TURN_KEY = 75;

    // factory id -> factory, all worlds, in order of first appearance in the floor table.
    using FactoryDicType = std::vector<std::pair<int, game::FactoryInfo*>>;

    FactoryMgr();
    ~FactoryMgr() override;

    void Init();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // The per-frame step.
    void Update();
    // World reset.
    void Reset();

    // --- saved properties ---
    int CurFactoryID() const { return m_curFactoryID; }
    // Saves and sends FactoryChange.
    void SetCurFactoryID(int value);
    int CurWorldID() const { return m_curWorldID; }
    void SetCurWorldID(int value);
    int CurrentFloor() const { return m_currentFloor; }
    void SetCurrentFloor(int value);

    // --- current objects ---
    game::FactoryInfo* GetCurrentFactory() const;
    game::FactoryInfo* GetFacotryInfoFromID(int id) const;
    game::FloorInfo* GetFloorInfoFromID(int facotryID, int floorID) const;
    const game::RefMap* GetCurrentMap() const;
    const game::RefMap* GetMapFromID(int id) const;
    int GetWorldID(int factoryID) const;

    // --- navigation ---
    int GetNextFactoryID(bool isNext) const;
    game::FactoryInfo* GetNextFactory(bool isNext) const;
    bool IsShowNextWorld() const;
    bool IsShowPreWorld() const;
    bool IShowPortalworld() const;
    void EnterNextWorld();
    void EnterResetWorld();
    int GetPointCount() const;
    bool IsFactoryInfoComplete(int index) const;
    bool IsFactoryInfoFinish(int index) const;

    // --- completion ---
    bool CheckAllComplete();
    void WorldLvUp();

    // --- income ---
    void RefreshTotalPerSecondIncome();
    bool HasIncome() const;

    // --- timers ---
    float GetBoostSpeedMul() const;
    int GetBoostTime() const;
    int GetCollectTime() const;

    // --- counts ---
    int CheckUnlockFloorCount(int factoryKey) const;
    int GetUnlcokFloorCount() const;
    int GetCurrentUnlockCount() const;
    int GetProductTypeCount(game::FactoryType type) const;
    bool IsLastFloorCanUnlock() const;
    int GetLasterUnlockFloorID() const;
    bool IsCurrntChooseFactory(int factoryID) const { return factoryID == m_curFactoryID; }

    // --- entries the game does not reach yet ---
    int GetTurnStart() const;
    std::vector<game::FactoryInfo*> GetCurrnetUnlockFactory() const;
    std::vector<game::FactoryInfo*> GetCurrnetUnlockFactory(int level) const;
    int GetPortalID() const;
    bool IsCanPortal() const;
    void UnlockAll();
    void UnlockCurrentAll();
    void CheatMax();

    const FactoryDicType& FactoryDic() const { return factoryDic; }
    const std::vector<game::FactoryInfo*>& CurrentFactoryInfoList() const { return currentFactoryInfoList; }
    const std::vector<std::pair<int, const game::RefWorld*>>& RefWorldDic() const { return refWorldDic; }
    int MaxWorldID() const { return maxWorldID; }
    float ExtraAutoTime() const { return extraAutoTime; }
    float ExtraBoostTime() const { return extraBoostTime; }
    float BoostTimeElapsed() const { return boostTime; }
    float CollectTimeElapsed() const { return collectTime; }

    bool InPortal = false;
    float BoostMul = 3.0f;
    bool BoostOpen = false;
    bool AutoCollect = false;
    const game::RefWorld* RefWorld = nullptr;
    // Total income per second of the factories of all worlds; 0 while nothing produces.
    double FactorysPerSecondIncome = 0.0;

private:
    // The current factory, world and floor from their keys.
    void LoadSaved();
    void RefreshProfit();
    void SetCurrentWorldFactory();
    void TotalCollect();

    void OnSaveGame(const Args& args);
    void OnOpenBoost(const Args& args);
    void OnCEOUpgrade(const Args& args);
    void OnUpgradeRefresh(const Args& args);
    void OnOfflineTimeGain(const Args& args);
    void OnOpenAutoCollect(const Args& args);
    void OnAchievementProfitChange(const Args& args);
    void OnTrySetTotalSecondIncome(const Args& args);
    void OnAddOilEarn(const Args& args);

    int m_curFactoryID = 1;
    int m_curWorldID = 100;
    int m_currentFloor = 1;
    float collectTime = 0.0f;
    float lastCollectTime = 0.0f;
    float offsetCollectTime = 1.0f;
    float DefaultMul = 1.0f;
    float boostTime = 0.0f;
    int maxWorldID = 0;
    float extraAutoTime = 0.0f;
    float extraBoostTime = 0.0f;
    std::vector<std::pair<int, const game::RefWorld*>> refWorldDic;
    std::vector<std::unique_ptr<game::FactoryInfo>> factories;  // owns the factories
    FactoryDicType factoryDic;
    std::vector<game::FactoryInfo*> currentFactoryInfoList;
    std::vector<std::pair<int, int>> turnStartDic;
};

}  // namespace game
