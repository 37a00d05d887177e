#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "game/core/GameContext.h"

namespace game {

// One run of the game on a data dir: the platform, the game context and the start-up object. Destroying it
// ends the run (after the quit sequence); building another on the same data dir starts afresh, as a new
// process would.
class GameApp {
public:
    struct Options {
        std::string assetsRoot;
        std::string dataDir;  // empty: preferences in memory, no log file
        std::unique_ptr<engine::WallClock> wallClock;
        uint64_t seed = 0;  // 0: from the clock
    };

    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False when the data dir is in use by another run.
    bool ok() const { return engine_ && engine_->ok(); }
    engine::Engine& engine() { return *engine_; }
    void frame(double dt) { engine_->frame(dt); }
    void setBackground(bool background) { engine_->setBackground(background); }
    // The quit sequence (focus-lost steps, SaveGame, durable commit). Idempotent.
    void quit();

private:
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<GameContext> context_;
};

}  // namespace game
