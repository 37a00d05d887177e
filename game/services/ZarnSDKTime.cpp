/*
 * Counts minutes of play and reports each one as a design event, keeping the counts in the local
 * save so that they continue across runs. onFirstFrame() restores the saved state or starts a new
 * one, and onFrame() does nothing until that is done. Two separate timers then run: one for total
 * minutes up to the limit, one for minutes without an ad on the early floors. The day number since
 * the first launch decides which minute events are sent.
 */
#include "game/services/ZarnSDKTime.h"

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/text/DateTime.h"
#include "game/core/LocalSave.h"
#include "game/economy/FactoryMgr.h"
#include "game/services/AdManager.h"
#include "game/services/SDKBundle.h"

namespace game::ZarnGames::Bundles::Internal {

STRATA_REGISTER_COMPONENT(ZarnSDKTime);

namespace {
// Dates are taken in UTC and cut to midnight, so a change of time zone on the device does not
// shift the day count.
engine::CivilTime utcToday() {
    return engine::dateOnly(engine::fromWallMillis(engine::Engine::current().wallClock().utcNowMs()));
}
}  // namespace

// The setters write the save together with the member, so at most the unfinished minute is lost
// when the game stops.
void ZarnSDKTime::SetCountMinutes(int v) {
    m_countMinutes = v;
    LocalSave::SetInt(COUNT_MINUTE_KEY, v);
}

void ZarnSDKTime::SetNoAdCountMinutes(int v) {
    m_noAdCountMinutes = v;
    LocalSave::SetInt(COUNT_NO_AD_MINUTE_KEY, v);
}

void ZarnSDKTime::SetCountDayKey(int v) {
    m_countDayKey = v;
    LocalSave::SetInt(COUNT_DAY_KEY, v);
}

void ZarnSDKTime::SetFirstTime(const engine::CivilTime& t) {
    m_firstTime = t;
    LocalSave::SetString(FIRST_ZarnSDK_TIME_KEY, engine::text::formatDateTimeUS(t));
}

// Calendar days since the first launch: a first date of 1 March gives 0 on that day and 3 on 4
// March.
int ZarnSDKTime::DayIndex() const { return static_cast<int>(engine::wholeDaysBetween(m_firstTime, utcToday())); }

void ZarnSDKTime::onFirstFrame() {
    m_countDayKey = LocalSave::GetInt(COUNT_DAY_KEY, 0);
    m_countMinutes = LocalSave::GetInt(COUNT_MINUTE_KEY, -1);
    m_noAdCountMinutes = LocalSave::GetInt(COUNT_NO_AD_MINUTE_KEY, -1);
    // A saved count is never negative here, so the default of -1 marks a first launch. The day key
    // must already be read, because MinuteEvents() tests it when it reports minute 0.
    if (m_countMinutes < 0) {
        SetFirstTime(utcToday());
        SetCountMinutes(0);
        SetNoAdCountMinutes(0);
        MinuteEvents();
    } else {
        const std::string text =
            LocalSave::GetString(FIRST_ZarnSDK_TIME_KEY, engine::text::formatDateTimeUS(utcToday()));
        if (auto parsed = engine::text::parseDateTimeUS(text)) {
            m_firstTime = *parsed;
            // The date was saved as a UTC day, so its offset is set to zero before it is compared
            // with utcToday().
            m_firstTime.offsetMinutes = 0;
        } else {
            // An unreadable date restarts the day count from today rather than stopping the tracker.
            engine::logError(std::string(FIRST_ZarnSDK_TIME_KEY) + " parse error: " + text);
            SetFirstTime(utcToday());
        }
    }
    // The key stays 0 throughout the first day and is computed again until it reaches 1. After
    // that it is fixed: a player who returns on day 3 keeps 3.
    if (m_countDayKey < 1) SetCountDayKey(DayIndex());
    started_ = true;
}

void ZarnSDKTime::onFrame(float dt) {
    if (!started_) return;
    // Minute 300 is still counted and reported; after it this timer stands still for good.
    if (m_countMinutes < TIME_LIMIT) {
        countTime += dt;
        if (countTime >= 60.0f) {
            countTime = 0;
            SetCountMinutes(m_countMinutes + 1);
            // The event goes out before the day key is refreshed, so the minute in which the UTC
            // date changes still counts as part of the first day.
            MinuteEvents();
            if (m_countDayKey < 1) SetCountDayKey(DayIndex());
        }
    }
    auto* ads = AdManager::Instance();
    // While an ad plays the timer pauses and keeps its partial minute. Without an ad manager, no
    // ad is assumed to be playing.
    if (FactoryMgr::Instance().CurrentFloor() < kNoAdFloorLimit && !(ads && ads->IsPlayingAD)) {
        noAdCountTime += dt;
        if (noAdCountTime >= 60.0f) {
            noAdCountTime = 0;
            SetNoAdCountMinutes(m_noAdCountMinutes + 1);
            engine::Engine::current().analytics().designEvent("Floor_Time_Event:" +
                                                              std::to_string(FactoryMgr::Instance().CurrentFloor()));
        }
    }
}

void ZarnSDKTime::MinuteEvents() {
    SDKBundle::TrackCustomEvent(THOUSAND_MINUTES_EVENT, {static_cast<int64_t>(m_countMinutes)});
    // Minute 12 of the first day sends both "minutes_thousand:12" and "minutes:12"; minute 51, or
    // any minute once the day key is 1, sends only the first.
    if (m_countDayKey <= 0 && m_countMinutes <= 50)
        SDKBundle::TrackCustomEvent(MINUTES_EVENT, {static_cast<int64_t>(m_countMinutes)});
}

}  // namespace game::ZarnGames::Bundles::Internal
