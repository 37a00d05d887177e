/*
 * Keeps one world's profit bonus as a running sum that AddData starts, CheckProfit recomputes and
 * Reset clears.
 */
#include "game/progression/AchievementInfo.h"

#include "game/core/Send.h"

namespace game {

AchievementData* AchievementInfo::AddData(const RefAchievement* ref) {
    auto data = std::make_unique<AchievementData>(this, ref);
    if (ref && data->State() == AchievementState::Complete) m_totalProfit += ref->Profit;
    dataList.push_back(std::move(data));
    return dataList.back().get();
}

float AchievementInfo::SumProfit() const {
    float sum = 0.0f;
    for (auto& data : dataList)
        if (data->State() == AchievementState::Complete && data->refAchievement) sum += data->refAchievement->Profit;
    return sum;
}

void AchievementInfo::CheckProfit() {
    float sum = SumProfit();
    // Exact comparison works on these floats because both sums add the same Profit values in
    // dataList order, so an unchanged set of claims gives an equal sum.
    if (sum == m_totalProfit) return;
    m_totalProfit = sum;
    Send::SendMsg(SendType::AchievementProfitChange);
}

void AchievementInfo::Reset() {
    for (auto& data : dataList) data->Reset();
    m_totalProfit = 0.0f;
}

}  // namespace game
