#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Enum.h"

namespace game {

// A drill: locked, in its 24-hour wait, or obtained.
// clang-format off
#define STRATA_DRILL_STATES(X) X(Lock, 0) X(WaitUnlock, 1) X(Unlock, 2)
// clang-format on
STRATA_DEFINE_ENUM(DrillState, STRATA_DRILL_STATES)

// One drill of the rig. Drill 0 is owned from the start; drill 1 is obtained after a 24-hour wait measured in
// saved Unix seconds (so it runs on while the game is closed) or at once by a rewarded ad, and then has to be
// claimed before the scene shows it.
class DrillInfo {
public:
    // The key keeps its historical spelling (two lower-case l).
    static constexpr const char* DRILL_UNLOCK_TIME = "DRIll_UNLOCK_TIME";
    static constexpr const char* DRILL_UNLOCK = "DRILL_UNLOCK";

    // Loads the saved wait and claim; drill 0 is claimed (and saved so) and Unlock.
    explicit DrillInfo(int index);
    DrillInfo(const DrillInfo&) = delete;
    DrillInfo& operator=(const DrillInfo&) = delete;

    // Once a second of frame time while waiting: Unlock and UnlockNewDrill once the wait is over, else
    // DrillUnlockTimeChange.
    void Update();
    // 0 without a wait; else the elapsed part of the 24 hours, clamped to 0..1.
    float GetUnlockTimeProgress() const;
    // At most 5 hours of the wait left (also when it is over): the window offers the ad then.
    bool IsShowUnlockButton() const;
    // The wait left as "hh:mm:ss"; hours are not capped (a clock moved back shows more than 24).
    std::string GetUnlockTimeDes() const;
    // Starts the wait now.
    void TryUnlock();
    // The rewarded ad was watched: obtained and claimed at once.
    void TryADUnlock();

    // Unix second the wait started at, 0 = none; written at once as decimal text.
    int64_t UnlockTime() const { return m_unlockTime; }
    void SetUnlockTime(int64_t value);
    // Claimed (or drill 0); written at once.
    bool DrillUnlock() const { return m_drillUnlock; }
    void SetDrillUnlock(bool value);

    const int Index;
    DrillState State = DrillState::Lock;

private:
    // Seconds of the wait still to run; negative once it is over.
    int64_t RemainingSeconds() const;
    std::string Key(const char* name) const { return std::string(name) + "_" + std::to_string(Index); }

    int64_t m_unlockTime = 0;
    bool m_drillUnlock = false;
    // The one-second tick of the wait check.
    float curTime = 0.0f;
};

}  // namespace game
