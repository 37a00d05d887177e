/*
 * Brings up the bundle's services once and, if the settings ask for it, shows a frame-rate label.
 * onCreate() does the work in a fixed order and gives up early when the object has a parent, the
 * settings are missing or another instance is already registered. Only a completed start-up sets
 * started_, which onPause() checks before passing a resume to the analytics, and only then can the
 * label that onFrame() updates exist.
 */
#include "game/services/ZarnSDKBundleBehaviour.h"

#include <typeindex>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
    // A second copy, for example after the first scene is loaded again, removes its whole object
    // and leaves the registered one running. It must return here, before it replaces the singleton
    // or starts the services twice.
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
    // Tracking permission is requested before any of the services below is started.
    if (!services.trackingAllowed()) services.requestTracking();
    // The log level is set first so that the messages of the following steps already obey it.
    ZarnLog::Initialize(zarnLogLevel);
    AnalyticsManager::Initialize(settings_, true);
    ZarnLog::Log(TAG, "Initializing Analytics");
    // Attribution and ads are optional and depend on their settings. The ad manager may also be
    // absent, in which case its start is skipped and the rest goes on.
    if (settings_->enableAttribution) AttributionMgr::Instance().Init();
    if (settings_->enableAdMediation)
        if (auto* ads = AdManager::Instance()) ads->Init();
    ZarnLog::Log(TAG, "Initializing Ad");
    AnalyticsManager::InstantiateAnalytics(*settings_);
    if (settings_->enableFPS) MakeFpsLabel();
    started_ = true;
}

void ZarnSDKBundleBehaviour::MakeFpsLabel() {
    // Its own canvas above every window, in screen pixels: 100 x 20 at 40 from the left of the top edge.
    auto& scene = engine::Engine::current().scene();
    engine::SceneObject* root = scene.createObject("FpsCanvas");
    auto* canvas = root->add<engine::ui::Canvas>();
    canvas->scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    canvas->sortingOrder = 10000;
    engine::SceneObject* label = scene.createObject("FpsLabel", root);
    auto* rt = label->add<engine::ui::RectTransform>();
    // Anchors and pivot all sit at the top left corner, so the position below is the offset of the
    // label's own top left corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f, 1.0f);
    rt->anchoredPosition = glm::vec2(40.0f, 0.0f);
    rt->sizeDelta = glm::vec2(100.0f, 20.0f);
    fpsLabel_ = label->add<engine::ui::Text>();
    fpsLabel_->fontSize = 30;
    fpsLabel_->wrap = false;
    // The label ignores pointer hits, so it does not take taps meant for the windows under its
    // canvas.
    fpsLabel_->raycastTarget = false;
}

void ZarnSDKBundleBehaviour::onFrame(float dt) {
    if (!fpsLabel_) return;
    const double now = engine::Engine::current().clock().realTime();
    const double gap = now - lastUpdate;
    // The rate comes from the latest frame alone, measured in real time: a gap of 0.02 seconds
    // gives 50. A zero gap gives 0 instead of a division by zero.
    fps = gap > 0.0 ? static_cast<float>(1.0 / gap) : 0.0f;
    lastUpdate = now;
    curTime += dt;
    // The rate is computed every frame, but the text changes only about twice a second so that it
    // stays readable.
    if (curTime >= 0.5f) {
        curTime = 0.0f;
        fpsText = "FPS: " + engine::text::formatNumber(fps, "0.0");
        fpsLabel_->text = fpsText;
    }
}

void ZarnSDKBundleBehaviour::onPause(bool paused) {
    // A resume is passed on only after a completed start-up; a copy that gave up in onCreate()
    // stays silent.
    if (started_ && !paused) AnalyticsManager::OnApplicationResume();
}

}  // namespace game::ZarnGames::Bundles::Internal
