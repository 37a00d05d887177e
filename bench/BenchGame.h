// Games the benchmarks measure: the shipped assets, a fixed clock and seed, run until play has started.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"

namespace bench {

// A frame at 60 frames a second.
constexpr double kStep = 1.0 / 60.0;

using Profile = std::vector<std::pair<std::string, engine::Prefs::Value>>;

// The options of a new game on the shipped assets, its preferences in memory; also silences the console log.
inline game::GameApp::Options gameOptions(
    game::GameApp::Options::Display display = game::GameApp::Options::Display::None) {
    engine::Log::instance().setConsoleEnabled(false);
    game::GameApp::Options o;
    o.assetsRoot = STRATA_ASSETS_DIR;
    o.wallClock = std::make_unique<engine::FakeWallClock>(1741608000000LL, 0);
    o.seed = 1;
    o.display = display;
    return o;
}

// A saved player from a file of "KEY int|float|string VALUE" lines (# starts a comment). Sets error and returns
// what was read so far when a line is malformed or the file cannot be read.
inline Profile readProfile(const std::string& path, std::string& error) {
    Profile values;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return values;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view trimmed = engine::text::trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        std::istringstream words{std::string(trimmed)};
        std::string key, type, value;
        words >> key >> type;
        std::getline(words, value);
        value = std::string(engine::text::trim(value));
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (type == "int") {
            auto v = engine::text::parseLong(value);
            if (!v) return error = where + "expected a whole number", values;
            values.emplace_back(key, static_cast<int64_t>(*v));
        } else if (type == "float") {
            auto v = engine::text::parseDouble(value);
            if (!v) return error = where + "expected a number", values;
            values.emplace_back(key, static_cast<float>(*v));
        } else if (type == "string") {
            values.emplace_back(key, value);
        } else {
            return error = where + "expected KEY int|float|string VALUE", values;
        }
    }
    return values;
}

// A game started on the given saved keys (written to its in-memory store before the first frame, so every
// manager reads them as a returning player's), stepped until the main screen is up (the table load spans frames).
inline std::unique_ptr<game::GameApp> startGame(
    game::GameApp::Options::Display display = game::GameApp::Options::Display::None, const Profile& profile = {}) {
    auto app = std::make_unique<game::GameApp>(gameOptions(display));
    for (const auto& [key, value] : profile) app->engine().prefs().set(key, value);
    for (int i = 0; i < 200 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i) app->frame(kStep);
    return app;
}

}  // namespace bench
