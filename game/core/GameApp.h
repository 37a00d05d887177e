#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Display.h"
#include "game/core/GameContext.h"

namespace game {

class Launch;

// One run of the game on a data dir: the platform, the game context and the start-up object. Destroying it
// ends the run (after the quit sequence); building another on the same data dir starts afresh, as a new
// process would.
class GameApp {
public:
    struct Options {
        std::string assetsRoot;
        std::string dataDir;  // empty: preferences in memory, no log file
        std::unique_ptr<engine::WallClock> wallClock;
        uint64_t seed = 0;     // 0: from the clock
        int apiLevel = 30;     // the simulated Android API level
        bool offline = false;  // the network counts as gone whatever the machine says
        // Seconds a rewarded ad plays before its reward; negative: 15 on a display, 0 without one.
        double adSeconds = -1.0;
        // Where the frames go: nowhere (headless), a window, or an offscreen GL surface (screenshots in CI).
        enum class Display { None, Window, Offscreen } display = Display::None;
    };

    explicit GameApp(Options options);
    static constexpr double kDefaultAdSeconds = 15.0;
    static constexpr double kInterstitialSeconds = 2.0;
    // The player's saved keys in a data dir.
    static std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.db"; }
    // The local record of every event the game reports, one JSON line each (rotated: ".1" to ".3").
    static constexpr const char* kEventFileName = "analytics.jsonl";
    // The outside services' own files (the store's ledger and receipt key).
    static constexpr const char* kServicesFolder = "services";
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False when the data dir is in use by another run.
    bool ok() const { return engine_ && engine_->ok(); }
    // True once start-up has stopped for good (a table the game cannot run without is missing or has no rows):
    // the game will never reach Main, so the caller ends the run (the program with exit status 2). The reason
    // has been logged; startError() repeats it.
    bool startFailed() const;
    std::string startError() const;
    engine::Engine& engine() { return *engine_; }
    // Window events, one frame, and (when `draw`) the picture when there is a display.
    void frame(double dt, bool draw = true);
    // The picture of the game as it stands, without a step (a frame whose picture was skipped).
    void redraw();
    bool hasDisplay() const { return display_ != nullptr; }
    // The window was closed.
    bool quitRequested() const { return quitRequested_; }
    // Writes the last frame as a PNG; false when there is no display or the file cannot be written.
    bool screenshot(const std::string& path);
    void setBackground(bool background) { engine_->setBackground(background); }
    // The quit sequence (focus-lost steps, SaveGame, durable commit). Idempotent.
    void quit();

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::platform::Display> display_;
    bool quitRequested_ = false;
    bool crashReporter_ = false;
    std::unique_ptr<GameContext> context_;
    Launch* launch_ = nullptr;  // owned by the scene
};

}  // namespace game
