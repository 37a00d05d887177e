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
//   click PATH | screenshot FILE (with --offscreen)
class ScriptRunner {
public:
    using MakeApp = std::function<std::unique_ptr<game::GameApp>(int64_t clockOffsetMs)>;
    ScriptRunner(MakeApp make, double frameStep);
    // Returns the process exit code: 0 when every expectation held.
    int run(const std::string& path);

private:
    bool step(const std::string& command, const std::vector<std::string>& args, const std::string& rest,
              std::string& error);
    MakeApp make_;
    double frameStep_;
    std::unique_ptr<game::GameApp> app_;
    int64_t clockOffsetMs_ = 0;
    engine::LogCapture logs_;
    bool quit_ = false;
};
