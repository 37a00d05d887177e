/*
 * Forwards game events to the analytics, app-events, mobile analytics and attribution services,
 * and answers questions about the bundle's settings. The event calls hold no state: they turn
 * names and values into strings and pass them to the matching manager or straight to the engine's
 * analytics service. The getters all go through settingsOrDefaults(), which reads a cache filled
 * on first use and tied to the current engine, so they give usable values even when the resource
 * is missing.
 */
#include "game/services/SDKBundle.h"

#include "engine/Engine.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionMgr.h"
#include "game/services/MobileAnalyticsMgr.h"
#include "game/services/ZarnLog.h"

namespace game::ZarnGames {

using namespace Bundles::Internal;

namespace {

// The engine pointer is the cache key. The loaded flag is separate from the settings pointer so
// that a failed load, which leaves the pointer null, is still remembered as done.
struct CachedSettings {
    engine::Engine* engine = nullptr;
    bool loaded = false;
    std::shared_ptr<const SDKBundleSettings> settings;
};

// Cached per engine, so a test's fresh engine reads the resource again.
CachedSettings& cache() {
    static CachedSettings c;
    // Replacing the entry releases the cache's hold on the previous settings, so a raw pointer
    // obtained from SDKSettings() must not be kept across a change of engine.
    if (c.engine != engine::Engine::currentOrNull()) c = {engine::Engine::currentOrNull(), false, nullptr};
    return c;
}

// The fallback is a default-built settings object that lives for the whole process, so the
// returned reference is valid in both cases. With no resource, ads are off and the interstitial
// interval is 15 seconds.
const SDKBundleSettings& settingsOrDefaults() {
    static const SDKBundleSettings defaults;
    const auto* s = SDKBundle::SDKSettings();
    return s ? *s : defaults;
}

}  // namespace

void SDKBundle::TrackCustomEvent(std::string_view eventName, std::initializer_list<engine::text::Arg> _objs) {
    if (_objs.size() > static_cast<size_t>(maxEventCount))
        ZarnLog::LogE("Event Error",
                      "More than  " + std::to_string(maxEventCount) + " events count, please use other methods!");
    std::string id(eventName);
    // Values are appended in list order, so the name "raid" with 3 and 7 gives "raid:3:7".
    for (const auto& v : _objs) id += ":" + engine::text::toText(v);
    AnalyticsManager::TrackDesignEvent(id);
    ZarnLog::Log(AnalyticsManager::TAG, "custom event sent: " + id);
}

void SDKBundle::TrackCustomEvent(std::string_view eventName, const EventDict& eventProperties) {
    // An empty dictionary is passed on as null, which is how the manager is told that the event
    // has no properties.
    AnalyticsManager::TrackCustomEvent(std::string(eventName), eventProperties.empty() ? nullptr : &eventProperties);
}

void SDKBundle::TrackAppEventsCustomEvent(std::string_view eventName, std::string_view param,
                                          const engine::text::Arg& obj) {
    AppEventsMgr::Instance().Log_Event(std::string(eventName), std::string(param), engine::text::toText(obj));
}

void SDKBundle::TrackAppEventsCustomEvent(std::string_view eventName, const EventDict& eventProperties) {
    // The two cases take different routes: without properties the event goes to TrackEvent with a
    // null dictionary, otherwise to Log_Event with the dictionary itself.
    if (eventProperties.empty())
        AppEventsMgr::Instance().TrackEvent(std::string(eventName), nullptr);
    else
        AppEventsMgr::Instance().Log_Event(std::string(eventName), eventProperties);
}

void SDKBundle::TrackMobileAnalyticsCustomEvent(std::string_view eventName, std::string_view param,
                                                const engine::text::Arg& obj) {
    MobileAnalyticsMgr::Instance().Log_Event(std::string(eventName), std::string(param), engine::text::toText(obj));
}

void SDKBundle::TrackAttributionCustomEvent(std::string_view eventName, const EventDict& eventProperties) {
    if (eventProperties.empty())
        AttributionMgr::Instance().LogEvent(std::string(eventName));
    else
        AttributionMgr::Instance().LogEvent(std::string(eventName), eventProperties);
}

// A start is reported with the level alone; the score is added only by the two calls that end the
// level.
void SDKBundle::OnGameStarted(const std::string& level) {
    engine::Engine::current().analytics().progressionEvent(engine::AnalyticsService::Progression::Start, level);
}

void SDKBundle::GameSuccess(const std::string& level, int score) {
    engine::Engine::current().analytics().progressionEvent(engine::AnalyticsService::Progression::Complete, level,
                                                           score);
}

void SDKBundle::GameFailed(const std::string& level, int score) {
    engine::Engine::current().analytics().progressionEvent(engine::AnalyticsService::Progression::Fail, level, score);
}

// The numbers are joined with underscores, not colons, so world 2 and level 5 form the single name
// "level_2_5".
void SDKBundle::GameLevelEvent(int worldID, int level) {
    AnalyticsManager::TrackDesignEvent("level_" + std::to_string(worldID) + "_" + std::to_string(level));
}

void SDKBundle::GameProductionEvent(int worldID, int index) {
    AnalyticsManager::TrackDesignEvent("production_" + std::to_string(worldID) + "_" + std::to_string(index));
}

const SDKBundleSettings* SDKBundle::SDKSettings() {
    auto& c = cache();
    // Without an engine nothing is loaded or marked as loaded, so a call made too early does not
    // block a later one. With an engine, one attempt is made and its result kept, null included; a
    // missing resource is not looked up again on every getter call.
    if (!c.loaded && c.engine) {
        c.settings = SDKBundleSettings::Load();
        c.loaded = true;
    }
    return c.settings.get();
}

float SDKBundle::GetInterIntervalTime() { return settingsOrDefaults().interstitialIntervalTime; }
bool SDKBundle::IsEnableAd() { return settingsOrDefaults().enableAdMediation; }
bool SDKBundle::IsEnableDevMode() { return settingsOrDefaults().enableDevMode; }
bool SDKBundle::IsEnableAdReview() { return settingsOrDefaults().enableAdReview; }
bool SDKBundle::IsEnableBannerAd() { return settingsOrDefaults().enableBanner; }
std::string SDKBundle::GetSDKKey() { return settingsOrDefaults().adMediationSDKKey; }
// The unit ids returned here and below are the Android ones; the iOS fields of the settings are
// not consulted.
std::string SDKBundle::GetRewardUnitID() { return settingsOrDefaults().androidRewardAdUnitID; }
std::string SDKBundle::GetInterUnitID() { return settingsOrDefaults().androidInterstitialAdUnitID; }
std::string SDKBundle::GetBannerUnitID() { return settingsOrDefaults().androidBannerAdUnitID; }
std::string SDKBundle::GetAppEventsID() { return settingsOrDefaults().appEventsAppId; }
std::string SDKBundle::GetAttributionAPIKey() { return settingsOrDefaults().attributionAPIkey; }
std::string SDKBundle::GetAttributionSecretkey() { return settingsOrDefaults().attributionSecretkey; }

}  // namespace game::ZarnGames
