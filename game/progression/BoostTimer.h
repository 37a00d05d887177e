#pragma once

#include <cstdint>
#include <string>

#include "game/config/RefEnums.h"

namespace game {

// The running clock of one boost type. The end is kept as whole Unix seconds, so a boost keeps counting down
// while the game is closed.
class BoostTimer {
public:
    static constexpr const char* TOTAL_TIME_KEY = "BoostTotalTime_";
    static constexpr const char* LAST_TIME_KEY = "BoostLastTime_";

    // Takes multiple and icon from the first "boost" row of the type (multiple 1 without one), reads the saved
    // end and last-seen times and runs CountTime once (so a boost whose end lies ahead runs at once).
    explicit BoostTimer(BoostType type);

    int64_t TotalTime() const { return m_totalTime; }
    // False for a boost never used: its end is still the saved default 0, which is no end time. It never runs,
    // whatever the device clock says.
    bool Used() const { return m_totalTime != 0; }
    // Stores and saves at once under "BoostTotalTime_<type name>" as decimal text.
    void SetTotalTime(int64_t value);
    int64_t LastTime() const { return m_lastTime; }
    // Stores and saves at once under "BoostLastTime_<type name>" as decimal text.
    void SetLastTime(int64_t value);

    // Adds `addTime` seconds to what is left, or counts them from now when nothing is left; the timer runs and
    // the total multiplier rises at once.
    void AddTime(int64_t addTime);
    // Frame step: a one-second tick while running.
    void Update();
    // Notices expiry (and lowers the multiplier), refreshes OffestTime and sends BoostTime.
    void CountTime();
    // Last-seen time = now.
    void QuitGame();
    // End minus last-seen time while that lies before the end, else 0.
    int64_t GetChange() const;

    BoostType type;
    std::string iconStr;
    // Seconds left: end minus now (negative once expired).
    int64_t OffestTime = 0;
    float multiple = 1.0f;
    float curTime = 0.0f;
    float refreshTime = 1.0f;
    bool inUse = false;

private:
    int64_t m_totalTime = 0;
    int64_t m_lastTime = 0;
};

}  // namespace game
