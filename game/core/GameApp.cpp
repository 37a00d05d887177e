#include "game/core/GameApp.h"

#include <sys/stat.h>
#include <chrono>
#include <string>

#include "engine/audio/SdlMixerAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/DesktopNotifier.h"
#include "game/core/Launch.h"
#include "game/services/CrashCallBack.h"
#include "game/services/NotificationsMgr.h"
#include "game/services/ZarnSDKBundleBehaviour.h"

namespace game {

GameApp::GameApp(Options options) {
    engine::Engine::Options opt;
    opt.assetsRoot = options.assetsRoot;
    if (!options.dataDir.empty()) {
        ::mkdir(options.dataDir.c_str(), 0755);
        opt.prefsPath = PrefsPath(options.dataDir);
        engine::Log::instance().openFile(options.dataDir + "/strata.log");
    }
    opt.wallClock = std::move(options.wallClock);
    opt.seed = options.seed ? options.seed
                            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // A run seeded from the clock can only be replayed if the seed is known.
    if (!options.seed) engine::logInfo("[app] random seed " + std::to_string(opt.seed) + " (replay with --seed)");
    engine_ = std::make_unique<engine::Engine>(std::move(opt));
    if (!engine_->ok()) return;
    engine_->device().apiLevel = options.apiLevel;
    auto& services = engine_->services();
    services.reachability().forcedOffline = options.offline;
    if (!options.dataDir.empty()) {
        services.eventLog().open(options.dataDir + "/" + kEventFileName);
        std::string storeError;
        if (!services.store().open(options.dataDir + "/" + kServicesFolder, &storeError))
            engine::logError("[store] " + storeError + ": purchases are kept in memory for this run");
        services.crashReportOfLastRun = engine::CrashReporter::takeReportOfLastRun(options.dataDir);
        // An uncaught exception reaches the crash bridge as the catcher's CarshHandle, synchronously.
        engine::CrashReporter::install(options.dataDir, [] {
            if (auto* e = engine::Engine::currentOrNull())
                if (auto* bridge = e->scene().firstLive<CrashCallBack>()) bridge->CarshHandle();
        });
        crashReporter_ = true;
    }
    if (options.display != Options::Display::None) {
        engine::platform::Display::Options d;
        d.offscreen = options.display == Options::Display::Offscreen;
        d.assetsRoot = options.assetsRoot;
        std::string error;
        display_ = engine::platform::Display::create(*engine_, d, &error);
        if (!display_) engine::logError("No display (" + error + "): running headless");
    }
    // An ad plays for its length on a display; with none its events come in consecutive frames.
    const double adSeconds = options.adSeconds >= 0.0 ? options.adSeconds : display_ ? kDefaultAdSeconds : 0.0;
    services.ads().rewardedSeconds = adSeconds;
    services.ads().interstitialSeconds = adSeconds > 0.0 ? kInterstitialSeconds : 0.0;
    // Sound only in a window: headless and offscreen runs (tests, CI) stay silent.
    if (display_ && options.display == Options::Display::Window)
        engine_->setAudioDevice(
            engine::SdlMixerAudioDevice::open(engine::SdlMixerAudioDevice::assetsResolver(options.assetsRoot)));
    // Only a desktop session shows due reminders on the desktop; headless runs only log them.
    services.notifications().desktopAllowed =
        display_ && options.display == Options::Display::Window && engine::DesktopNotifier::sessionAvailable();
    context_ = std::make_unique<GameContext>();
    // The first scene, in creation order: the bundle's root, the notifications and the crash bridge, then the
    // start-up object. The bundle starts the outside services before the game's own start-up.
    engine_->scene().createObject("ZarnSDKBundle")->add<ZarnGames::Bundles::Internal::ZarnSDKBundleBehaviour>();
    engine_->scene().createObject("NotificationsMgr")->add<NotificationsMgr>();
    engine_->scene().createObject("CrashCallBack")->add<CrashCallBack>();
    auto* obj = engine_->scene().createObject("Launch");
    launch_ = obj->add<Launch>();
}

bool GameApp::startFailed() const { return ok() && launch_ && launch_->StartFailed(); }

std::string GameApp::startError() const { return startFailed() ? launch_->StartError() : std::string(); }

void GameApp::frame(double dt, bool draw) {
    if (display_) display_->pump(*engine_, quitRequested_);
    engine_->frame(dt);
    if (display_ && draw) display_->present(*engine_);
}

void GameApp::redraw() {
    if (display_) display_->present(*engine_);
}

bool GameApp::screenshot(const std::string& path) { return display_ && display_->screenshot(path); }

void GameApp::quit() {
    if (engine_ && engine_->ok()) engine_->quit();
}

GameApp::~GameApp() {
    quit();
    // The scene goes before the game context: components unregister from the bus as they are destroyed.
    display_.reset();
    engine_.reset();
    context_.reset();
    engine::Log::instance().openFile("");
    if (crashReporter_) engine::CrashReporter::uninstall();
}

}  // namespace game
