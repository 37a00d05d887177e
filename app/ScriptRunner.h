#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/core/GameApp.h"

// Runs a scenario file against the headless game, one command per line ('#' starts a comment):
//   frames N | wait SECONDS | clock +S | clock -S | focus lost | focus back | restart [+S|-S] | quit
//   expect-log TEXT | expect-no-log TEXT | expect-pref KEY OP VALUE | call ACTION ARGS...
//   click PATH | drag X1 Y1 X2 Y2 [FRAMES] | key NAME | screenshot FILE (with --offscreen)
//   repeat N COMMAND...: the command N times, stopping at the first that fails
//   profile FILE: restarts the game with the saved keys of FILE (relative to the script) written into its
//   store, after the running game has quit and saved, so a scenario can start from a prepared player.
//   Each line of FILE is "KEY int|float|string VALUE"; '#' starts a comment.
class ScriptRunner {
public:
    using MakeApp = std::function<std::unique_ptr<game::GameApp>(int64_t clockOffsetMs)>;
    // `prefsPath` is the store the games of this run use (empty: none, and `profile` fails).
    ScriptRunner(MakeApp make, double frameStep, std::string prefsPath = {});
    // Returns the process exit code: 0 when every expectation held.
    int run(const std::string& path);

private:
    bool step(const std::string& command, const std::vector<std::string>& args, const std::string& rest,
              std::string& error);
    bool loadProfile(const std::string& file, std::string& error);
    MakeApp make_;
    double frameStep_;
    std::string prefsPath_;
    std::string scriptDir_;
    std::unique_ptr<game::GameApp> app_;
    int64_t clockOffsetMs_ = 0;
    engine::LogCapture logs_;
    bool quit_ = false;
};
