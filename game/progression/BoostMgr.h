#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/progression/BoostInfo.h"
#include "game/progression/BoostTimer.h"

namespace game {

// Timed income boosts (the owned items and one running clock per boost type) and the 60-second clock of the
// flying reward. Running boosts add up: x2 and x4 together give x6.
class BoostMgr : public Singleton<BoostMgr> {
public:
    static constexpr float MAX_SHOW_FLY_TIME = 60.0f;

    // Builds the item list (table order) and one timer per boost type, computes the multiplier and listens to
    // SaveGame and HideFlyReward.
    void Init();
    // Stops listening.
    void Clear();
    // Frame step: the timers' one-second ticks and the flying-reward clock.
    void Update();

    // The current income multiplier: the sum of the running boosts' multiples, 1.0 when none runs.
    float GetTotalMul() const { return m_totalMul > 0.0f ? m_totalMul : 1.0f; }
    float TotalMul() const { return m_totalMul; }
    // Recomputes the multiplier; sends TotalBoostMulChange when it changed.
    void SetTotalMul();

    bool IsShowFly() const { return m_isShowFly; }
    void SetIsShowFly(bool value) { m_isShowFly = value; }

    // Lengthens the timer of `type` by `time` seconds (nothing for a type without timer).
    void AddTime(BoostType type, int64_t time);
    // One more item of the kind with that table index, used at once if `use`; nothing for an unknown index.
    void AddBoost(int index, bool use, bool showTip);
    BoostInfo* GetInfo(int index) const;
    BoostTimer* GetTimer(BoostType type) const;

    // The boosts that were running at the last save: (multiple, seconds left then), ascending by seconds left
    // (equal times in timer order), at most one per type.
    std::vector<std::pair<float, int64_t>> GetUseTimeDic() const;
    // "x<multiplier>" while above 1, else empty.
    std::string GetBoostMulDes() const;

    std::vector<std::unique_ptr<BoostInfo>> infoList;
    std::vector<std::unique_ptr<BoostTimer>> timerList;
    // Seconds counted towards the next flying reward.
    float curShowFlyTime = 0.0f;

private:
    bool FlyClockRuns() const;
    void OnSaveGame(const Args& args);
    void OnHideFlyReward(const Args& args);

    float m_totalMul = 0.0f;
    bool m_isShowFly = false;
};

}  // namespace game
