#pragma once

#include <memory>
#include <vector>

#include "game/progression/AchievementData.h"

namespace game {

// The achievements of one world and the profit bonus its claimed ones give.
class AchievementInfo {
public:
    explicit AchievementInfo(int worldID) : worldID(worldID) {}

    // Appends the row's achievement (with its saved count and state); a claimed one adds its Profit at once.
    AchievementData* AddData(const RefAchievement* ref);
    // Re-sums the Profit of the Complete achievements; when the sum changed, stores it and sends
    // AchievementProfitChange.
    void CheckProfit();
    // World reset of every achievement of the world; the bonus drops to 0 without a message.
    void Reset();

    float TotalProfit() const { return m_totalProfit; }
    const std::vector<std::unique_ptr<AchievementData>>& DataList() const { return dataList; }

    int worldID = 0;

private:
    float SumProfit() const;

    std::vector<std::unique_ptr<AchievementData>> dataList;  // table order
    float m_totalProfit = 0.0f;
};

}  // namespace game
