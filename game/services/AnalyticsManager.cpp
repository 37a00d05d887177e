/*
 * Starts the game's analytics and turns named events into design events of the engine's analytics
 * service. Initialize keeps the settings and starts the two event wrappers, while
 * InstantiateAnalytics starts the design-event service from the settings passed to it. Custom
 * events are flattened to text and leave through TrackDesignEvent.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/Engine.h"
#include "game/services/MobileAnalyticsMgr.h"
#include "game/services/ZarnLog.h"

namespace game::ZarnGames::Bundles::Internal {

namespace {
// The settings of the run, kept by the engine's own lifetime: a test's fresh engine starts without them.
struct Kept {
    engine::Engine* engine = nullptr;
    std::shared_ptr<const SDKBundleSettings> settings;
};
Kept& kept() {
    static Kept k;
    // A changed engine pointer drops the old settings, so Settings() gives null until Initialize
    // runs for the new engine.
    if (k.engine != engine::Engine::currentOrNull()) k = {engine::Engine::currentOrNull(), nullptr};
    return k;
}
}  // namespace

const SDKBundleSettings* AnalyticsManager::Settings() { return kept().settings.get(); }

void AnalyticsManager::Initialize(std::shared_ptr<const SDKBundleSettings> settings, bool) {
    kept().settings = std::move(settings);
    MobileAnalyticsMgr::Instance().Init();
    AppEventsMgr::Instance().Init();
    ZarnLog::Log("ZarnSDKBundle", "Initializing AnalyticsManager");
}

void AnalyticsManager::OnApplicationResume() {
    // isInit is set by the start-up callback; before that a start may still be running and must
    // not be begun a second time.
    if (AppEventsMgr::Instance().isInit) AppEventsMgr::Instance().Init();
}

void AnalyticsManager::InstantiateAnalytics(const SDKBundleSettings& settings) {
    auto& scene = engine::Engine::current().scene();
    if (!scene.find(kServiceObjectName)) scene.createObject(kServiceObjectName);
    engine::Engine::current().analytics().initialize(settings.analyticsAndroidGameKey,
                                                     settings.analyticsAndroidSecretKey);
    ZarnLog::Log(TAG, "analytics service started");
}

void AnalyticsManager::TrackDesignEvent(const std::string& eventId) {
    engine::Engine::current().analytics().designEvent(eventId);
}

void AnalyticsManager::TrackCustomEvent(const std::string& eventName, const EventDict* eventProperties) {
    if (!eventProperties) {
        TrackDesignEvent(eventName);
        return;
    }
    // Each pair becomes an event of its own: "shop" with {item, sword} and {count, 2} sends
    // "shop:item:sword" and "shop:count:2". An empty dictionary sends nothing.
    for (const auto& [key, value] : *eventProperties) TrackDesignEvent(eventName + ":" + key + ":" + value);
}

}  // namespace game::ZarnGames::Bundles::Internal
