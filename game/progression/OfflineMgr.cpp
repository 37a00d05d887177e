#include "game/progression/OfflineMgr.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/log/Log.h"
#include "game/config/RefEnums.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/FloorCardWindow.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/CEOMgr.h"
#include "game/progression/GuideMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

void OfflineMgr::Init() {
    const std::string text = LocalSave::GetString(OFFLINE_DATE_KEY, "0");
    int64_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, value);
    if (ec != std::errc() || end != last || text.empty()) {
        // Unreadable: as if the player never left, so nothing is paid and start-up goes on.
        engine::logError(std::string(OFFLINE_DATE_KEY) + " parse error: " + text);
        value = 0;
    }
    m_offlineDate = value;
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(int64_t value) {
    m_offlineDate = value;
    LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}

void OfflineMgr::OnPause(bool pause) {
    if (pause)
        ++pauses;
    else
        ++resumes;
    if (!hasInit) return;
    if (pause)
        SetOfflineDate(TimeMgr::GetTimeStamp(true));
    else
        Resume();
}

void OfflineMgr::Resume() {
    // A skipped return leaves the leave time alone; the next leave overwrites it anyway.
    if (FloorCardWindow::IsOpen() || !GuideMgr::Instance().IsGuideOpen(GuideType::Collect)) return;
    const int64_t t = CountOffTime();
    engine::logInfo("OffTime :" + std::to_string(t));
    SetOfflineDate(TimeMgr::GetTimeStamp(true));
    Send::SendMsg(SendType::OfflineTimeGain, MakeArgs(t));
    if (t >= showWindowTime) {
        windowOffTime = t;
        windowReward = FactoryMgr::Instance().FactorysPerSecondIncome * static_cast<double>(t);
        // Nothing to offer, no window.
        if (windowReward > 0.0) WindowMgr::Instance().OpenWindow("OfflineWindow");
        Send::SendMsg(SendType::AddSoldierOfflineExp, MakeArgs(t));
    }
}

int64_t OfflineMgr::CountOffTime() const {
    const int64_t elapsed = m_offlineDate == 0 ? 0 : TimeMgr::GetTimeStamp(true) - m_offlineDate;
    // One minute more per point of the CEOs' AwayTime total, in single precision, truncated.
    const float awayTime = CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayTime);
    const float cap = static_cast<float>(maxOffTime) + 60.0f * awayTime;
    return std::min(elapsed, static_cast<int64_t>(cap));
}

float OfflineMgr::GetOffTimeRewardMul() const {
    return rewardMul * (1.0f + CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayProfit));
}

double OfflineMgr::CountBoostReward(double income, int64_t time) const {
    const auto boosts = BoostMgr::Instance().GetUseTimeDic();
    if (boosts.empty()) return income * static_cast<double>(time);
    // Every boost counts down from the leave, so boost i ends r(i) seconds after it; between two ends the
    // boosts not yet ended add up.
    double total = 0.0;
    int64_t start = 0;
    for (size_t i = 0; i < boosts.size(); ++i) {
        double sum = 0.0;
        for (size_t j = i; j < boosts.size(); ++j) sum += boosts[j].first;
        const int64_t end = boosts[i].second;
        if (time - start < end - start) return total + income * sum * static_cast<double>(time - start);
        total += income * sum * static_cast<double>(end - start);
        start = end;
    }
    if (time - start >= 1) total += income * static_cast<double>(time - start);
    return total;
}

}  // namespace game
