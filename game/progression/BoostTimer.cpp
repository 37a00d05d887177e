#include "game/progression/BoostTimer.h"

#include <charconv>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/log/Log.h"
#include "game/config/RefBoost.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/progression/BoostMgr.h"

namespace game {

namespace {

int64_t Now() { return TimeMgr::GetTimeStamp(true); }

// A saved long as decimal text; text that does not parse is logged and counts as 0, so start-up goes on
// with the timer idle.
int64_t ReadLong(const std::string& key) {
    const std::string text = LocalSave::GetString(key, "0");
    int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || text.empty()) {
        engine::logError(key + " parse error: " + text);
        return 0;
    }
    return value;
}

}  // namespace

BoostTimer::BoostTimer(BoostType t) : type(t) {
    refreshTime = 1.0f;
    multiple = 1.0f;
    for (auto [key, row] : RefBoost::cacheMap()) {
        (void)key;
        if (row.BoostType == type) {
            multiple = row.Multiple;
            iconStr = row.IconStr;
            break;
        }
    }
    const std::string name = engine::enumText(type);
    m_totalTime = ReadLong(TOTAL_TIME_KEY + name);
    m_lastTime = ReadLong(LAST_TIME_KEY + name);
    CountTime();
}

void BoostTimer::SetTotalTime(int64_t value) {
    m_totalTime = value;
    LocalSave::SetString(TOTAL_TIME_KEY + engine::enumText(type), std::to_string(value));
}

void BoostTimer::SetLastTime(int64_t value) {
    m_lastTime = value;
    LocalSave::SetString(LAST_TIME_KEY + engine::enumText(type), std::to_string(value));
}

void BoostTimer::AddTime(int64_t addTime) {
    const int64_t now = Now();
    if (!Used() || now >= m_totalTime) {
        SetTotalTime(now);
        SetLastTime(now);
    }
    SetTotalTime(m_totalTime + addTime);
    inUse = true;
    BoostMgr::Instance().SetTotalMul();
}

void BoostTimer::Update() {
    if (!inUse) return;
    curTime += engine::Engine::current().clock().delta();
    if (curTime >= refreshTime) {
        curTime = 0.0f;
        CountTime();
    }
}

void BoostTimer::CountTime() {
    const int64_t now = Now();
    // A boost never used has no end at all: with a device clock before 1970 its 0 would lie in the future.
    if (!Used() || now >= m_totalTime) {
        if (inUse) {
            inUse = false;
            BoostMgr::Instance().SetTotalMul();
        }
    } else {
        inUse = true;
    }
    // The device clock is trusted: set back, it lengthens what is left of a running boost.
    OffestTime = m_totalTime - now;
    Send::SendMsg(SendType::BoostTime, MakeArgs(type, OffestTime, multiple));
}

void BoostTimer::QuitGame() { SetLastTime(Now()); }

int64_t BoostTimer::GetChange() const {
    if (Used() && m_lastTime != 0 && m_lastTime < m_totalTime) return m_totalTime - m_lastTime;
    return 0;
}

}  // namespace game
