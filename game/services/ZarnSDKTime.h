#pragma once

#include "engine/core/Component.h"
#include "engine/time/Civil.h"

namespace game::ZarnGames::Bundles::Internal {

// Counts minutes of play (up to 300) and, early in the game, minutes without an ad on screen, and reports them.
class ZarnSDKTime : public engine::Component {
    STRATA_COMPONENT(ZarnSDKTime)
public:
    static constexpr int TIME_LIMIT = 300;
    static constexpr const char* MINUTES_EVENT = "minutes";
    static constexpr const char* THOUSAND_MINUTES_EVENT = "minutes_thousand";
    static constexpr const char* COUNT_MINUTE_KEY = "ZarnSDK_COUNT_MINUTE_KEY";
    static constexpr const char* COUNT_NO_AD_MINUTE_KEY = "COUNT_NO_AD_MINUTE_KEY";
    static constexpr const char* FIRST_ZarnSDK_TIME_KEY = "ZarnSDK_FIRST_TIME_KEY";
    static constexpr const char* COUNT_DAY_KEY = "ZarnSDK_COUNT_DAY_KEY";
    // The floor progress from which ad-free minutes are no longer counted.
    static constexpr int kNoAdFloorLimit = 21;

    void onFirstFrame() override;
    void onFrame(float dt) override;

    int CountMinutes() const { return m_countMinutes; }
    void SetCountMinutes(int v);
    int NoAdCountMinutes() const { return m_noAdCountMinutes; }
    void SetNoAdCountMinutes(int v);
    int CountDayKey() const { return m_countDayKey; }
    void SetCountDayKey(int v);
    const engine::CivilTime& FirstTime() const { return m_firstTime; }
    void SetFirstTime(const engine::CivilTime& t);

private:
    int DayIndex() const;
    void MinuteEvents();

    int m_countMinutes = -1;
    int m_noAdCountMinutes = -1;
    int m_countDayKey = 0;
    engine::CivilTime m_firstTime;
    float countTime = 0;
    float noAdCountTime = 0;
    bool started_ = false;
};

}  // namespace game::ZarnGames::Bundles::Internal
