#include "game/services/ZarnSDKBundleBehaviour.h"

#include <typeindex>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "game/core/GameContext.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionMgr.h"
#include "game/services/SDKBundle.h"
#include "game/services/ZarnSDKTime.h"

namespace game::ZarnGames::Bundles::Internal {

STRATA_REGISTER_COMPONENT(ZarnSDKBundleBehaviour);

ZarnSDKBundleBehaviour* ZarnSDKBundleBehaviour::Current() {
    auto* ctx = GameContext::currentOrNull();
    if (!ctx) return nullptr;
    return static_cast<ZarnSDKBundleBehaviour*>(ctx->sceneSingleton(std::type_index(typeid(ZarnSDKBundleBehaviour))));
}

void ZarnSDKBundleBehaviour::onCreate() {
    if (object()->parent()) {
        engine::logError("ZarnSDKBundle prefab HAS to be at the ROOT level!");
        return;
    }
    auto settings = SDKBundleSettings::Load();
    if (!settings) {
        engine::logError("Can't find ZarnSDKBundle Settings file.");
        return;
    }
    if (Current()) {
        engine::Engine::current().scene().destroy(object());
        return;
    }
    GameContext::current().setSceneSingleton(std::type_index(typeid(ZarnSDKBundleBehaviour)), this);
    settings_ = settings;
    // The game's routine runner lives on the start-up object (a second one would take its object down), and
    // nothing of the bundle runs routines of its own: only the tracker is added here.
    object()->addMissing<ZarnSDKTime>();
    auto& services = engine::Engine::current().services();
    if (!services.trackingAllowed()) services.requestTracking();
    ZarnLog::Initialize(zarnLogLevel);
    AnalyticsManager::Initialize(settings_, true);
    ZarnLog::Log(TAG, "Initializing Analytics");
    if (settings_->enableAttribution) AttributionMgr::Instance().Init();
    if (settings_->enableAdMediation)
        if (auto* ads = AdManager::Instance()) ads->Init();
    ZarnLog::Log(TAG, "Initializing Ad");
    AnalyticsManager::InstantiateAnalytics(*settings_);
    started_ = true;
}

void ZarnSDKBundleBehaviour::onPause(bool paused) {
    if (started_ && !paused) AnalyticsManager::OnApplicationResume();
}

}  // namespace game::ZarnGames::Bundles::Internal
