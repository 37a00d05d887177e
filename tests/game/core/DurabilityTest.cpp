#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<GameApp> openApp(const std::string& dataDir) {
    GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.dataDir = dataDir;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 1;
    return std::make_unique<GameApp>(std::move(o));
}

void runToMain(GameApp& app) {
    for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) app.frame(1.0 / 60.0);
}

// A balance written during play survives a killed process once the frame that wrote it has ended; a write
// after the last frame end may be lost, but never corrupts the store.
TEST(Durability, KilledProcessKeepsEveryFinishedFrame) {
    engine::Log::instance().setConsoleLevel(engine::LogLevel::Error);
    fs::path dir = fs::temp_directory_path() / ("strata-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto app = openApp(dir.string());
        runToMain(*app);
        CurrencyMgr::Instance().AddCoin(500);
        app->frame(1.0 / 60.0);                 // the frame ends: its writes are committed
        CurrencyMgr::Instance().AddDiamond(9);  // not yet committed when the process dies
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    {
        auto app = openApp(dir.string());
        ASSERT_TRUE(app->ok());
        runToMain(*app);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 500.0);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 0.0);
    }
    fs::remove_all(dir);
}

}  // namespace
