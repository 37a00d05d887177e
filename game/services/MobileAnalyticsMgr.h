#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/services/MobileAnalytics.h"
#include "game/core/Singleton.h"
#include "game/services/AdInfo.h"
#include "game/services/AppEventsMgr.h"

namespace game::ZarnGames::Bundles::Internal {

// The mobile analytics service wrapper. Its service starts with a dependency check that may answer on another
// thread; the answer is handed to the main thread, so the queues below are only touched there.
class MobileAnalyticsMgr : public ::game::Singleton<MobileAnalyticsMgr> {
public:
    static constexpr const char* LAST_AD_REVENUE_KEY = "AD_REVENUE_001";

    bool isInit = false;
    std::vector<std::string> storedEvent;
    std::vector<std::pair<std::string, EventDict>> storedComplexEvent;

    float LastADRevenue() const { return m_lastADRevenue; }
    void SetLastADRevenue(float value);

    void Init();
    // The dependency check's answer, on the main thread.
    void OnDependencies(bool available, const std::string& result);
    void Log_Event(const std::string& eventName, const std::string& param, const std::string& obj);
    void Log_Event(const std::string& eventName, const std::vector<engine::MobileAnalyticsService::Parameter>& ps);
    void TrackEvent(const std::string& eventName, const EventDict* dict);
    void TrackStoredEvent();
    // Revenue paid by a rewarded or an interstitial ad.
    void OnPaidEvent(const std::string& adUnitId, const AdInfo& info);

private:
    float m_lastADRevenue = 0.0f;
};

}  // namespace game::ZarnGames::Bundles::Internal
