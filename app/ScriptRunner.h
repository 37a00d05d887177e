#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptParser.h"
#include "engine/log/Log.h"
#include "game/core/GameApp.h"

// Runs a scenario file against the headless game, one command per line ('#' starts a comment). The commands
// are the entries of ScriptCommand::Table (strata --help lists them); each names its handler here.
//   profile FILE restarts the game with the saved keys of FILE (relative to the script) written into its
//   store, after the running game has quit and saved, so a scenario can start from a prepared player.
//   Each line of FILE is "KEY int|float|string VALUE"; '#' starts a comment.
// The whole file is checked by ScriptParser before the first game starts.
class ScriptRunner {
public:
    using MakeApp = std::function<std::unique_ptr<game::GameApp>(int64_t clockOffsetMs)>;
    // `prefsPath` is the store the games of this run use (empty: none, and `profile` fails). When `stop` turns
    // true (a signal), the running command ends at the next frame and the run takes the quit sequence.
    ScriptRunner(MakeApp make, double frameStep, std::string prefsPath = {}, const std::atomic<bool>* stop = nullptr);
    // Reads and checks the script; 0 when it can run, else the exit code, after printing one line per problem.
    int load(const std::string& path);
    // Runs the loaded script; returns the process exit code: 0 when every expectation held.
    int run();

private:
    // The command table names the handlers below.
    friend struct ScriptCommand;

    // Runs one command through its table entry's handler.
    bool step(const ScriptCommand& command, std::string& error);
    // The handlers, one per command of the table: false with `error` when the line fails.
    bool runFrames(const ScriptCommand& c, std::string& error);
    bool runWait(const ScriptCommand& c, std::string& error);
    bool runClock(const ScriptCommand& c, std::string& error);
    bool runFocus(const ScriptCommand& c, std::string& error);
    bool runRestart(const ScriptCommand& c, std::string& error);
    bool runRepeat(const ScriptCommand& c, std::string& error);
    bool runProfile(const ScriptCommand& c, std::string& error);
    bool runQuit(const ScriptCommand& c, std::string& error);
    bool runExpectLog(const ScriptCommand& c, std::string& error);
    bool runExpectNoLog(const ScriptCommand& c, std::string& error);
    bool runExpectPref(const ScriptCommand& c, std::string& error);
    bool runExpectActive(const ScriptCommand& c, std::string& error);  // expect-active and expect-inactive
    bool runExpectText(const ScriptCommand& c, std::string& error);
    bool runScreenshot(const ScriptCommand& c, std::string& error);
    bool runClick(const ScriptCommand& c, std::string& error);
    bool runTap(const ScriptCommand& c, std::string& error);
    bool runColliderClick(engine::SceneObject* target, std::string& error);
    bool runWaitFor(const ScriptCommand& c, std::string& error);
    // Where a press reaches `target` now (screen pixels), or an empty optional with `error` saying why not.
    std::optional<glm::vec2> pressPoint(engine::SceneObject* target, std::string& error);
    bool runDrag(const ScriptCommand& c, std::string& error);
    bool runKey(const ScriptCommand& c, std::string& error);
    bool runBuy(const ScriptCommand& c, std::string& error);
    bool runCall(const ScriptCommand& c, std::string& error);
    bool runAd(const ScriptCommand& c, std::string& error);
    // One frame, unless a stop was asked for; false then. The game steps every frame; the picture is drawn for
    // every kDrawEvery-th frame of the run, and for the last frame of each command (a screenshot, or a person
    // watching, sees the game as the command left it).
    bool frame();
    void drawIfSkipped();
    // Drawing costs a software rasterizer far more than the game's step, and nothing but the picture depends on
    // it; five pictures a second still draw what a command passes through (tweens, particles, windows coming and
    // going).
    static constexpr long kDrawEvery = 12;
    bool startApp(std::string& error);
    bool loadProfile(const std::string& file, std::string& error);
    MakeApp make_;
    double frameStep_;
    std::string prefsPath_;
    const std::atomic<bool>* stop_;
    std::string path_;
    std::string scriptDir_;
    std::vector<ScriptParser::Line> lines_;
    std::unique_ptr<game::GameApp> app_;
    int64_t clockOffsetMs_ = 0;
    engine::LogCapture logs_;
    bool quit_ = false;
    bool stopped_ = false;
    bool lastDrawn_ = true;
    long framesRun_ = 0;
};
