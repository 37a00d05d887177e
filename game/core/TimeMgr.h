#pragma once

#include <cstdint>
#include <string>

#include "engine/time/Civil.h"
#include "game/core/Singleton.h"

namespace game {

// The game's clock service: whole Unix seconds for every saved timer, minutes of play for the missions, the
// change of the local calendar day (which resets the daily ad reward caps), the new-player mark, and the
// countdown text to the next day.
class TimeMgr : public Singleton<TimeMgr> {
public:
    TimeMgr();

    const std::string COUNT_MINUTE_KEY;
    const std::string COUNT_DAY_KEY;
    static constexpr const char* LAST_DATE_TIME_KEY = "LAST_DATE_TIME";
    static constexpr const char* IS_NEW_PLAYER_KEY = "IS_NEW_PLAYER";

    // Device UTC time since 1970-01-01 in seconds (`bflag`) or milliseconds, rounded half to even.
    static int64_t GetTimeStamp(bool bflag);
    // 1970-01-01 00:00:00 plus `span` seconds, without any zone conversion.
    static engine::CivilTime TimeSpanToDateTime(int64_t span);
    // The local date and time as en-US text.
    static std::string GetTimeDesc();
    // "hh:mm:ss" until the next local day, or "00:00:00" when a day change was just made or is pending.
    std::string GetNexDayIntervalDes();

    void Init();
    void StartBattle();
    // Frame step (from the first frame on): counts only while the factories earn something.
    void Update();
    void Clear() {}

    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int v);
    int CountDay() const { return m_countDay; }
    void SetCountDay(int v);
    const engine::CivilTime& LastDateTime() const { return m_lastDateTime; }
    void SetLastDateTime(const engine::CivilTime& t);
    bool IsNewPlayer() const { return m_isNewPlayer; }
    void SetIsNewPlayer(bool v);

    int DayInterval() const { return dayInterval; }

private:
    // Sends RefreshDaily and resets the daily caps when today's local date is past the counted day.
    bool CheckDayInterval();

    int m_countMinute = 0;
    int m_countDay = 0;
    engine::CivilTime m_lastDateTime;
    bool m_isNewPlayer = true;
    float countTime = 0.0f;
    // Starts full so the first one-second tick comes on the first counted frame.
    float secondTime = 1.0f;
    int dayInterval = 0;
};

}  // namespace game
