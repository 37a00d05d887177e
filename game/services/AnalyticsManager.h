#pragma once

#include <memory>
#include <string>

#include "game/services/AppEventsMgr.h"
#include "game/services/SDKBundleSettings.h"

namespace game::ZarnGames::Bundles::Internal {

// Routes the game's events to the analytics service and starts the two wrappers whose services start late.
class AnalyticsManager {
public:
    static constexpr const char* TAG = "ZarnGamesAnalytics";
    static constexpr const char* kServiceObjectName = "AnalyticsService";

    static void Initialize(std::shared_ptr<const SDKBundleSettings> settings, bool consent);
    static void OnApplicationResume();
    static void InstantiateAnalytics(const SDKBundleSettings& settings);

    static void TrackCustomEvent(const std::string& eventName, const EventDict* eventProperties);
    static void TrackDesignEvent(const std::string& eventId);
    static const SDKBundleSettings* Settings();
};

}  // namespace game::ZarnGames::Bundles::Internal
