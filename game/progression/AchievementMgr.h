#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/progression/AchievementData.h"
#include "game/progression/AchievementInfo.h"

namespace game {

// The achievements of every world: counts the products the current world makes, answers each world's profit
// bonus, and writes the counts when the game saves.
class AchievementMgr : public Singleton<AchievementMgr> {
public:
    // The last world whose list also shows the achievements of the worlds after it.
    static constexpr int SHOW_AHEAD_WORLD_LIMIT = 103;

    using InfoDicType = std::vector<std::pair<int, std::unique_ptr<AchievementInfo>>>;

    // Builds the worlds from the achievement table and the save, then listens to SaveGame, WorldChange and
    // AddAchievement.
    void Init();
    // Stops listening.
    void Clear();

    // That world's total profit, 0 for a world without achievements.
    float GetProfit(int worldID) const;
    // The achievements to list, in world then table order: every world from the current one on, but past the
    // current one only while the current world is below 103.
    std::vector<AchievementData*> GetDataList() const;
    // How many achievements of the current world wait to be claimed.
    int GetCanCompleteCount() const;
    // World reset: every count 0, every state Doing, every bonus 0; no message.
    void Reset();

    AchievementInfo* GetInfo(int worldID) const;
    // world id -> world, in order of first appearance in the table.
    const InfoDicType& InfoDic() const { return infoDic; }

private:
    void InitDic();
    void OnSaveGame(const Args& args);
    void OnWorldChange(const Args& args);
    void OnAddAchievement(const Args& args);

    InfoDicType infoDic;
};

}  // namespace game
