// strata: the game's entry point. Picks the data dir, builds the game and runs its frames.
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/DataDir.h"
#include "app/ScriptCommand.h"
#include "app/ScriptRunner.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "engine/text/Text.h"
#include "engine/time/WallClock.h"
#include "game/core/GameApp.h"
#include "game/core/PlayerActions.h"

#ifndef STRATA_ASSETS_DIR
// Fallback for a build that does not set the path; being relative, it is looked up in the current
// folder.
#define STRATA_ASSETS_DIR "assets"
#endif
#ifndef STRATA_INSTALLED_ASSETS
// Relative to the folder of the program, not to the current one: /usr/bin/strata leads to
// /usr/share/strata/assets.
#define STRATA_INSTALLED_ASSETS "../share/strata/assets"
#endif
#ifndef STRATA_VERSION
#define STRATA_VERSION "dev"
#endif

namespace {

// The one thing the signal handler touches. The frame loop in main() and the script runner, which
// gets a pointer to it, poll the flag and leave through the normal quit path, as little else may
// be done inside a handler.
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

constexpr double kFrameStep = 1.0 / 60.0;

void usage() {
    std::printf(
        "Usage: strata [options]\n"
        "  --headless          no window; fixed frame step of 1/60 s\n"
        "  --offscreen         render with no display (GL offscreen); fixed frame step; scripts can take screenshots\n"
        "  --frames N          run N frames, then quit through the normal quit sequence\n"
        "  --seconds S         run S seconds of frames, then quit\n"
        "  --data-dir DIR      the player's data (default $XDG_DATA_HOME/strata, else ~/.local/share/strata)\n"
        "  --assets DIR        the packaged resources (default: share/strata/assets beside the installed\n"
        "                      program, else the source tree's assets/)\n"
        "  --script FILE       run a scenario file (see README) and exit with its result\n"
        "  --fresh             start from an empty data dir: removes the game's own files, and refuses (removing\n"
        "                      nothing) a dir that holds anything else or that another run is using\n"
        "  --seed N            seed of the game's random generator\n"
        "  --api-level N       the simulated Android API level (default 30)\n"
        "  --offline           the network counts as gone (the machine's own state is not asked)\n"
        "  --ad-seconds N      how long a rewarded ad plays before its reward (default 15 on screen, 0 headless)\n"
        "  --verbose           print debug lines\n"
        "  --help, --version\n"
        "Scenario commands (--script FILE: one a line, '#' starts a comment):\n");
    // Printed from the same table that the parser and runner use, so a new command appears here
    // without a change to this text.
    for (const ScriptCommand::Entry& c : ScriptCommand::Table()) {
        std::string line = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
        // The description is a string_view, which need not end in a zero byte, so its length is
        // passed along.
        std::printf("  %-34s %.*s\n", line.c_str(), static_cast<int>(c.description.size()), c.description.data());
    }
    std::printf("Scenario actions (call NAME ARGS):\n");
    for (auto& a : game::PlayerActions::List()) std::printf("  %s\n", a.c_str());
}

// An installed program finds its assets where the install put them, relative to itself (bin/strata and
// share/strata/assets); one run from its build tree falls back to the source tree it was built from.
std::string defaultAssetsDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = (exe.parent_path() / STRATA_INSTALLED_ASSETS).lexically_normal();
        // Looks for the refdata folder inside, not just for the assets folder, before accepting
        // the place. A failed link read or test is no error and leads to the fallback.
        if (std::filesystem::is_directory(installed / "refdata", ec)) return installed.string();
    }
    return STRATA_ASSETS_DIR;
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/strata";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/strata";
    return ".strata";
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    bool offscreen = false;
    // Negative means no limit; --frames and --seconds both write here, so the later one wins.
    long frames = -1;
    std::string dataDir = defaultDataDir();
    std::string assets;
    std::string script;
    bool fresh = false;
    uint64_t seed = 0;
    int apiLevel = 30;
    bool offline = false;
    // Negative stands for "not given", which no accepted --ad-seconds value can be.
    double adSeconds = -1.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the shared loop index on, so the value is not read again as an option. It takes
        // the next argument whatever it looks like: in "--script --fresh" the file is "--fresh".
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "strata: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--version") {
            std::printf("strata %s\n", STRATA_VERSION);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--offscreen") {
            offscreen = true;
        } else if (a == "--frames") {
            auto n = engine::text::parseLong(value("a number"));
            // Zero is allowed: the game starts, runs no frame and quits.
            if (!n || *n < 0) return std::fprintf(stderr, "strata: bad --frames\n"), 2;
            frames = *n;
        } else if (a == "--seconds") {
            auto s = engine::text::parseDouble(value("a number"));
            if (!s || *s < 0 || *s > 1e9) return std::fprintf(stderr, "strata: bad --seconds\n"), 2;
            // Adding a half rounds to the nearest frame: 1 s gives 60, and 0.02 s is 1.2 frames
            // and gives 1.
            frames = static_cast<long>(*s / kFrameStep + 0.5);
        } else if (a == "--data-dir") {
            dataDir = value("a folder");
        } else if (a == "--assets") {
            assets = value("a folder");
        } else if (a == "--script") {
            script = value("a file");
        } else if (a == "--fresh") {
            fresh = true;
        } else if (a == "--seed") {
            auto n = engine::text::parseLong(value("a number"));
            if (!n) return std::fprintf(stderr, "strata: bad --seed\n"), 2;
            // A negative seed is accepted and wraps: -1 becomes the largest 64-bit value.
            seed = static_cast<uint64_t>(*n);
        } else if (a == "--api-level") {
            auto n = engine::text::parseInt(value("a number"));
            if (!n || *n < 1) return std::fprintf(stderr, "strata: bad --api-level\n"), 2;
            apiLevel = *n;
        } else if (a == "--offline") {
            offline = true;
        } else if (a == "--ad-seconds") {
            auto s = engine::text::parseDouble(value("a number"));
            // isfinite is needed because NaN passes both range tests, every comparison with it
            // being false.
            if (!s || !std::isfinite(*s) || *s < 0 || *s > 3600)
                return std::fprintf(stderr, "strata: bad --ad-seconds\n"), 2;
            adSeconds = *s;
        } else if (a == "--verbose") {
            engine::Log::instance().setConsoleLevel(engine::LogLevel::Debug);
        } else {
            std::fprintf(stderr, "strata: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }

    if (assets.empty()) assets = defaultAssetsDir();
    if (std::error_code ec; !std::filesystem::is_directory(assets, ec)) {
        std::fprintf(stderr, "strata: no game assets at %s (give the folder with --assets DIR)\n", assets.c_str());
        return 2;
    }

    // A script is read and checked whole before the data dir is touched: a broken one changes nothing.
    std::unique_ptr<ScriptRunner> runner;
    // Called again for each restart in a script, so it builds fresh options and a new clock with
    // the given offset each time. It captures main's variables by reference; they are declared
    // before the runner and so outlive it.
    auto makeApp = [&](int64_t clockOffsetMs) {
        game::GameApp::Options opt;
        opt.assetsRoot = assets;
        opt.dataDir = dataDir;
        opt.wallClock = std::make_unique<engine::OffsetWallClock>(clockOffsetMs);
        opt.seed = seed;
        opt.apiLevel = apiLevel;
        opt.offline = offline;
        opt.adSeconds = adSeconds;
        using D = game::GameApp::Options::Display;
        // Offscreen wins over the other choices. A script without it runs with no display at all,
        // even when --headless was not given.
        opt.display = offscreen ? D::Offscreen : (headless || !script.empty()) ? D::None : D::Window;
        return std::make_unique<game::GameApp>(std::move(opt));
    };
    if (!script.empty()) {
        runner = std::make_unique<ScriptRunner>(makeApp, kFrameStep, game::GameApp::PrefsPath(dataDir), &g_stop);
        if (int rc = runner->load(script); rc != 0) return rc;
    }

    // This is where --fresh takes effect, after options, assets and script have passed their
    // checks, so a mistake in those removes no data.
    if (std::string error = DataDir::Prepare(dataDir, assets, fresh); !error.empty()) {
        std::fprintf(stderr, "strata: %s\n", error.c_str());
        return 2;
    }

    // Installed only now: a signal during the checks above still ends the process in the default
    // way.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // A script sets its own length, so --frames and --seconds have no effect on it.
    if (runner) return runner->run();

    auto app = makeApp(0);
    if (!app->ok()) {
        const auto& why = engine::SqlitePrefsBackend::lastOpenFailure();
        if (why.inUse)
            std::fprintf(stderr, "strata: the data dir %s is in use by another run\n", dataDir.c_str());
        else
            std::fprintf(stderr, "strata: cannot open the store in %s: %s\n", dataDir.c_str(), why.reason.c_str());
        return 2;
    }
    // A window measures real time (capped by the clock); headless and offscreen runs take fixed steps.
    const bool realTime = !headless && !offscreen;
    if (realTime && !app->hasDisplay()) engine::logInfo("Running headless in real time (Ctrl-C to quit)");
    auto last = std::chrono::steady_clock::now();
    auto next = last;
    for (long n = 0; !g_stop && !app->quitRequested() && (frames < 0 || n < frames); ++n) {
        double dt = kFrameStep;
        if (realTime) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // Almost no time has passed since `last` was set just before the loop, so the first
            // frame takes the nominal step instead of a near-zero one.
            if (n == 0) dt = kFrameStep;
        }
        app->frame(dt);
        // A table the game cannot run without is missing or empty: the reason is already on stderr.
        if (app->startFailed()) return 2;
        // A run with fixed steps and a frame limit skips the sleep and goes as fast as it can; one
        // without a limit is paced at about 60 frames a second. The deadline advances from the
        // previous deadline, not from the current time, so small delays do not add up.
        if (realTime || frames < 0) {
            next += std::chrono::microseconds(16667);
            auto now = std::chrono::steady_clock::now();
            if (next < now) next = now;  // never try to catch up after a hitch
            std::this_thread::sleep_until(next);
        }
    }
    // Window close, a signal and the end of a headless run all take the quit path.
    app->quit();
    app.reset();
    return 0;
}
