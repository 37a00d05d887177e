#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/Text.h"
#include "game/services/AppEventsMgr.h"
#include "game/services/SDKBundleSettings.h"

namespace game::ZarnGames {

using Bundles::Internal::EventDict;

// The game's facade to the outside services and to the bundle's settings.
class SDKBundle {
public:
    static constexpr const char* Version = "1.1.2";
    static constexpr int maxEventCount = 4;

    // One analytics design event: the name, then ":" and the text of each value in order (archeology:show).
    // More than four values is logged as an error, and still sent.
    static void TrackCustomEvent(std::string_view eventName, std::initializer_list<engine::text::Arg> _objs);
    // One design event "name:key:value" per entry; the bare name when there is none.
    static void TrackCustomEvent(std::string_view eventName, const EventDict& eventProperties);
    static void TrackAppEventsCustomEvent(std::string_view eventName, std::string_view param,
                                          const engine::text::Arg& obj);
    static void TrackAppEventsCustomEvent(std::string_view eventName, const EventDict& eventProperties);
    static void TrackMobileAnalyticsCustomEvent(std::string_view eventName, std::string_view param,
                                                const engine::text::Arg& obj);
    static void TrackAttributionCustomEvent(std::string_view eventName, const EventDict& eventProperties);

    // Progression of a raid.
    static void OnGameStarted(const std::string& level);
    static void GameSuccess(const std::string& level, int score);
    static void GameFailed(const std::string& level, int score);
    static void GameLevelEvent(int worldID, int level);
    static void GameProductionEvent(int worldID, int index);

    // The bundle settings, loaded on first use and kept for the run; null when the resource is missing.
    static const Bundles::Internal::SDKBundleSettings* SDKSettings();
    static float GetInterIntervalTime();
    static bool IsEnableAd();
    static bool IsEnableDevMode();
    static bool IsEnableAdReview();
    static bool IsEnableBannerAd();
    static std::string GetSDKKey();
    static std::string GetRewardUnitID();
    static std::string GetInterUnitID();
    static std::string GetBannerUnitID();
    static std::string GetAppEventsID();
    static std::string GetAttributionAPIKey();
    static std::string GetAttributionSecretkey();
};

}  // namespace game::ZarnGames
