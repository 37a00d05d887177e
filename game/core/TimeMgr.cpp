#include "game/core/TimeMgr.h"

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/text/DateTime.h"
#include "game/config/RefEnums.h"
#include "game/core/BattleMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/services/AdManager.h"

namespace game {

namespace {

constexpr int64_t kMsPerSecond = 1000;

engine::WallClock& wall() { return engine::Engine::current().wallClock(); }

}  // namespace

TimeMgr::TimeMgr() : COUNT_MINUTE_KEY("CountMinute"), COUNT_DAY_KEY("CountDay") {
    // Today until Init reads the saved day, so a check made before Init finds no day change.
    if (auto* e = engine::Engine::currentOrNull()) m_lastDateTime = e->wallClock().localToday();
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const int64_t ms = wall().utcNowMs();
    if (!bflag) return ms;
    // Whole seconds by integer arithmetic, so an exact half is recognised without floating-point error.
    int64_t q = ms / kMsPerSecond;
    int64_t r = ms % kMsPerSecond;
    if (r < 0) {
        r += kMsPerSecond;
        --q;
    }
    if (r > kMsPerSecond / 2 || (r == kMsPerSecond / 2 && q % 2 != 0)) ++q;
    return q;
}

engine::CivilTime TimeMgr::TimeSpanToDateTime(int64_t span) { return engine::fromWallMillis(span * kMsPerSecond); }

std::string TimeMgr::GetTimeDesc() { return engine::text::formatDateTimeUS(wall().localNow()); }

void TimeMgr::SetCountMinute(int v) {
    m_countMinute = v;
    LocalSave::SetInt(COUNT_MINUTE_KEY, v);
}

void TimeMgr::SetCountDay(int v) {
    m_countDay = v;
    LocalSave::SetInt(COUNT_DAY_KEY, v);
}

void TimeMgr::SetLastDateTime(const engine::CivilTime& t) {
    m_lastDateTime = t;
    LocalSave::SetString(LAST_DATE_TIME_KEY, engine::text::formatDateTimeUS(t));
}

void TimeMgr::SetIsNewPlayer(bool v) {
    m_isNewPlayer = v;
    LocalSave::SetBool(IS_NEW_PLAYER_KEY, v);
}

void TimeMgr::Init() {
    m_isNewPlayer = LocalSave::GetBool(IS_NEW_PLAYER_KEY, true);
    m_countDay = LocalSave::GetInt(COUNT_DAY_KEY, 0);
    m_countMinute = LocalSave::GetInt(COUNT_MINUTE_KEY, 0);

    const engine::CivilTime today = wall().localToday();
    const std::string text = LocalSave::GetString(LAST_DATE_TIME_KEY, engine::text::formatDateTimeUS(today));
    if (auto parsed = engine::text::parseDateTimeUS(text)) {
        m_lastDateTime = *parsed;
    } else {
        // A damaged text must not stop the start-up: count from today and repair the key at once.
        engine::logError(std::string(LAST_DATE_TIME_KEY) + " parse error: " + text);
        SetLastDateTime(today);
    }

    if (m_isNewPlayer) {
        LocalSave::SetString(LAST_DATE_TIME_KEY, engine::text::formatDateTimeUS(m_lastDateTime));
        BattleMgr::Instance().IsShowWorldTip = true;
        SetIsNewPlayer(false);
    }
}

void TimeMgr::StartBattle() { CheckDayInterval(); }

bool TimeMgr::CheckDayInterval() {
    // Calendar dates, not elapsed time: a 23-hour spring-forward day still counts as one day.
    const engine::CivilTime today = wall().localToday();
    dayInterval = static_cast<int>(engine::wholeDaysBetween(m_lastDateTime, today));
    if (dayInterval > 0) {
        Send::SendMsg(SendType::RefreshDaily);
        SetLastDateTime(today);
        dayInterval = 0;
        ZarnGames::AdManager::Instance()->ResetRewardPlusCount();
        return true;
    }
    return false;
}

std::string TimeMgr::GetNexDayIntervalDes() {
    if (dayInterval < 1 && !CheckDayInterval()) {
        // Wall-clock difference, so the countdown reads the same on days with a daylight-saving change.
        const int64_t next = engine::wallMillis(engine::addDays(m_lastDateTime, 1));
        return engine::text::formatTimeSpanHMS(next - engine::wallMillis(wall().localNow()));
    }
    return "00:00:00";
}

void TimeMgr::Update() {
    if (FactoryMgr::Instance().FactorysPerSecondIncome == 0) return;
    const float dt = engine::Engine::current().clock().delta();

    secondTime += dt;
    if (secondTime >= 1.0f) {
        secondTime = 0;
        Send::SendMsg(SendType::RefreshRewardPlusTime, MakeArgs(GetNexDayIntervalDes()));
    }

    countTime += dt;
    if (countTime >= 60.0f) {
        countTime = 0;
        SetCountMinute(m_countMinute + 1);
        Send::SendMsg(SendType::MissionValueAdd, MakeArgs(MissionType::PlayTime, 1.0, 0));
    }
}

}  // namespace game
