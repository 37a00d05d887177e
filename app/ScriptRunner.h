#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptParser.h"
#include "engine/log/Log.h"
#include "game/core/GameApp.h"

// Runs a scenario file against the headless game, one command per line ('#' starts a comment):
//   frames N | wait SECONDS | clock +S | clock -S | focus lost | focus back | restart [+S|-S] | quit
//   expect-log TEXT | expect-no-log TEXT | expect-pref KEY OP VALUE | call ACTION ARGS...
//   expect-active PATH | expect-inactive PATH | expect-text PATH TEXT
//   click PATH | drag X1 Y1 X2 Y2 [FRAMES] | key NAME | screenshot FILE (with --offscreen)
//   repeat N COMMAND...: the command N times, stopping at the first that fails
//   profile FILE: restarts the game with the saved keys of FILE (relative to the script) written into its
//   store, after the running game has quit and saved, so a scenario can start from a prepared player.
//   Each line of FILE is "KEY int|float|string VALUE"; '#' starts a comment.
// The whole file is checked by ScriptParser before the first game starts.
class ScriptRunner {
public:
    using MakeApp = std::function<std::unique_ptr<game::GameApp>(int64_t clockOffsetMs)>;
    // `prefsPath` is the store the games of this run use (empty: none, and `profile` fails). When `stop` turns
    // true (a signal), the running command ends at the next frame and the run takes the quit sequence.
    ScriptRunner(MakeApp make, double frameStep, std::string prefsPath = {},
                 const std::atomic<bool>* stop = nullptr);
    // Reads and checks the script; 0 when it can run, else the exit code, after printing one line per problem.
    int load(const std::string& path);
    // Runs the loaded script; returns the process exit code: 0 when every expectation held.
    int run();

private:
    bool step(const ScriptCommand& command, std::string& error);
    // One frame, unless a stop was asked for; false then.
    bool frame();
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
};
