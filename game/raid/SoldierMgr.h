#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/routine/Routine.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class SoldierInfo;

// clang-format off
#define STRATA_SOLDIER_SORT_TYPES(X) X(Rarity, 0) X(Status, 1) X(Level, 2)
// clang-format on
STRATA_DEFINE_ENUM(SoldierSortType, STRATA_SOLDIER_SORT_TYPES)

// A chest of the key game: the guardian it holds and its EXP as text.
struct ChestReward {
    std::string IconName;
    std::string StrCount;
    SoldierInfo* soldierInfo = nullptr;
};

// The guardian roster: one guardian per table row, stepped each frame, with the unlocked list and its sort
// order, the first guardian, the seeded reward draw of boss raids, the victory chest, offline and gift EXP.
class SoldierMgr : public Singleton<SoldierMgr> {
public:
    static constexpr const char* SOLDIER_SPIN_COUNT = "SOLDIER_SPIN_COUNT";
    static constexpr const char* SOLDIER_SORTY_TYPE = "SOLDIER_SORTY_TYPE";
    static constexpr const char* IS_FIRST_UNLOCK_SOLDIER = "IS_FIRST_UNLOCK_SOLDIER";

    SoldierMgr();
    ~SoldierMgr();

    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void Update();

    // Some unlocked guardian stands on no floor.
    bool IsWaitUseSoldier() const;
    bool IsCanUpgradeSoldier() const;
    std::vector<SoldierInfo*> GetSoldierUseList();
    SoldierSortType GetCurSortType() const;
    void Sort(SoldierSortType type);
    std::vector<SoldierInfo*> GetFightSoldier() const;
    std::vector<SoldierInfo*> GetCurrentUnlockSoldier() const;
    SoldierInfo* AddNewSoldierInfo(SoldierInfo* soldierInfo);
    SoldierInfo* GetRewardSoldierInfo(bool isBoss);
    SoldierInfo* GetRandomSoldier(bool isBoss);
    SoldierInfo* GetNewSoldier();
    void SetRewardSoldier();
    void ResetSoldierBlood();
    int64_t GetGiftReward();
    int GetSoldierCount() const { return static_cast<int>(soldierInfoList.size()); }
    SoldierInfo* GetSoldier(int soldierID) const;

    bool IsFirstUnlockSoldier() const { return m_isFirstUnlockSoldier; }
    void SetIsFirstUnlockSoldier(bool value);
    int SortTypeIndex() const { return m_sortTypeIndex; }
    void SetSortTypeIndex(int value);

    std::vector<std::unique_ptr<SoldierInfo>> soldiers;  // owns the guardians, table order
    std::vector<std::pair<int, SoldierInfo*>> soldierInfoDic;
    std::vector<SoldierInfo*> soldierInfoList;
    std::vector<int> weightList;
    std::vector<SoldierInfo*> SoldierUseInfoList;
    std::vector<SoldierSortType> soldierSortTypeList;
    std::vector<std::string> QualityColorsList;
    std::vector<SoldierInfo*> RewardSoldierList;
    bool m_isFirstUnlockSoldier = true;
    int m_sortTypeIndex = 0;
    int m_spinCount = 0;
    // The key game (its window is never opened).
    int m_keyCount = 0;
    int m_openCount = 0;
    bool isRewardSoldier = false;
    ChestReward BestReward;
    // The chest last opened: the OpenChest message carries it.
    ChestReward lastChestReward;

    // The chest data of `soldierInfo` (icon, and its chest EXP as text); returns that EXP.
    int64_t SetChestData(SoldierInfo* soldierInfo, ChestReward& chest);
    // Up to `count` distinct unlocked guardians below the level cap, drawn without weights.
    std::vector<SoldierInfo*> GetRewardUseSoldiers(int count, bool isWeight);
    // The ninth open gives the best reward; any other gives chest EXP to a random guardian.
    ChestReward GetChestReward();

private:
    engine::Routine RunVictoryChest(double gold);

    void OnEnemyHit(const Args& args);
    void OnSoldierWin(const Args& args);
    void OnAddFightReward(const Args& args);
    void OnAddNewSoldier(const Args& args);
    void OnFloorUnlock(const Args& args);
    void OnWorldChange(const Args& args);
    void OnFloorPrestigeUpgrade(const Args& args);
    void OnAddSoldierOfflineExp(const Args& args);
    void OnTryChangeSortType(const Args& args);
    void OnSetChestData(const Args& args);
    void OnTryAddSoldierInfo(const Args& args);
    void OnTryAddSoldierInfoEXP(const Args& args);
    void OnTryOpenChest(const Args& args);
    void OnTryRewardKey(const Args& args);
    template <class F>
    void EachMsg(F&& f);

    SoldierInfo* GetChestBestSoldier();
    engine::RoutineHandle coChest;
};

}  // namespace game
