#include "game/core/GameApp.h"

#include <chrono>
#include <sys/stat.h>

#include "engine/log/Log.h"
#include "game/core/Launch.h"

namespace game {

GameApp::GameApp(Options options) {
    engine::Engine::Options opt;
    opt.assetsRoot = options.assetsRoot;
    if (!options.dataDir.empty()) {
        ::mkdir(options.dataDir.c_str(), 0755);
        opt.prefsPath = options.dataDir + "/prefs.db";
        engine::Log::instance().openFile(options.dataDir + "/strata.log");
    }
    opt.wallClock = std::move(options.wallClock);
    opt.seed = options.seed ? options.seed
                            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine_ = std::make_unique<engine::Engine>(std::move(opt));
    if (!engine_->ok()) return;
    context_ = std::make_unique<GameContext>();
    auto* obj = engine_->scene().createObject("Launch");
    obj->add<Launch>();
}

void GameApp::quit() {
    if (engine_ && engine_->ok()) engine_->quit();
}

GameApp::~GameApp() {
    quit();
    // The scene goes before the game context: components unregister from the bus as they are destroyed.
    engine_.reset();
    context_.reset();
    engine::Log::instance().openFile("");
}

}  // namespace game
