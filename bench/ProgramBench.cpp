// The whole program on the late-game profile: the built `strata` run as a child process, headless, on a fresh data
// dir, with everything a real run pays for (loading the program and its libraries, the store on disk, the scenario
// runner, the quit sequence). Reports x_real_time: game seconds played per wall second of the whole process. And
// the same whole process timed from its start to the first frame in Main.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kProfile =
    STRATA_SOURCE_DIR "/tests/scenarios/offscreen/profiles/last_world_one_level_short.prefs";
// Game time played after the start: an hour, as a player who leaves the game running.
constexpr int kGameSeconds = 3600;

// A data dir of its own under the system's temp folder, removed with this object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "strata-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct ChildRun {
    bool ok = false;
    double wallSeconds = 0.0;
    double markSeconds = -1.0;  // when the first output line holding the mark arrived; -1 if none did
    std::string error;          // why it failed: the program's own last words when it said any
};

// Runs the program on `script` with a fresh data dir inside `dir`. Its output is read through a pipe as it
// comes, so the moment a line holding `mark` is written can be timed; the lines that are not plain information
// are kept to tell why a run failed.
ChildRun runProgram(const std::string& dir, const std::string& script, const std::string& mark = {}) {
    ChildRun run;
    const std::string scriptPath = dir + "/script.txt";
    const std::string dataDir = dir + "/data";
    std::ofstream(scriptPath) << script;
    std::error_code ec;
    fs::remove_all(dataDir, ec);

    std::vector<std::string> args = {STRATA_BINARY, "--headless", "--script", scriptPath,
                                     "--data-dir",  dataDir,      "--fresh"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        run.error = "no pipe for the program's output";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        run.error = std::string("cannot start ") + STRATA_BINARY;
        return run;
    }
    std::string pending, last;
    std::array<char, 4096> buf{};
    for (;;) {
        const ssize_t got = ::read(out[0], buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buf.data(), static_cast<size_t>(got));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            const std::string_view line(pending.data(), nl);
            if (run.markSeconds < 0 && !mark.empty() && line.find(mark) != std::string_view::npos)
                run.markSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!line.empty() && line.find("[info]") == std::string_view::npos && line.find("[debug]") == line.npos)
                last = line;
        }
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) {
        std::ostringstream why;
        why << "the program failed (" << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed")
            << ")" << (last.empty() ? "" : ": " + last);
        run.error = why.str();
    }
    return run;
}

// The late-game player (the last world, its 40 floors built and prestiged) loaded through the scenario command,
// checked, then `seconds` of game time; a script whose profile did not load fails instead of timing another game.
std::string lateGameScript(int seconds) {
    std::ostringstream s;
    s << "profile " << kProfile << "\n"
      << "frames 1\n"
      << "expect-pref CUR_WORLD_ID_KEY == 104\n"
      << "expect-pref FLOOR_LEVEL_200_20 == 25\n";
    if (seconds > 0) s << "wait " << seconds << "\n";
    s << "quit\n";
    return s.str();
}

// Whether the program is built and `dir` was made; if not, the benchmark is skipped with the reason.
bool readyToRun(benchmark::State& state, const TempDir& dir) {
    if (!fs::is_regular_file(STRATA_BINARY)) {
        state.SkipWithError("the program is not built (" STRATA_BINARY "): build the target strata first");
        return false;
    }
    if (dir.path().empty()) {
        state.SkipWithError("no temp dir for the data");
        return false;
    }
    return true;
}

void BM_LateGameProgramHeadless(benchmark::State& state) {
    TempDir dir;
    if (!readyToRun(state, dir)) return;
    // The start alone: the same run without the hour of play, so the start-up's share is shown apart.
    const ChildRun start = runProgram(dir.path(), lateGameScript(0));
    if (!start.ok) {
        state.SkipWithError(start.error.c_str());
        return;
    }
    double wall = 0.0;
    for (auto _ : state) {
        const ChildRun run = runProgram(dir.path(), lateGameScript(kGameSeconds));
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        wall += run.wallSeconds;
    }
    const double perRun = wall / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = kGameSeconds / perRun;
    state.counters["startup_ms"] = start.wallSeconds * 1000.0;
    // The hour of play without the start and the quit: the rate a long session settles at.
    if (perRun > start.wallSeconds) state.counters["x_real_time_play"] = kGameSeconds / (perRun - start.wallSeconds);
}
BENCHMARK(BM_LateGameProgramHeadless)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// The whole process from its start to the end of its first frame in Main: a new player's first launch (a
// fresh data dir), headless. Loading runs over 25 frames, so the 26th is the first in Main; the script then
// quits, and the quit sequence's first log line marks the end of that frame. The script checks it got to Main,
// so a start that stalls in Loading fails instead of being timed. Reports the median run (a single slow start
// on a busy machine moves the mean far more than what a player sees) and the whole run with the quit sequence.
void BM_ProcessStartToFirstMainFrame(benchmark::State& state) {
    TempDir dir;
    if (!readyToRun(state, dir)) return;
    const std::string script = "frames 26\nexpect-log SwitchState Main\nquit\n";
    std::vector<double> ms;
    double wholeMs = 0.0;
    for (auto _ : state) {
        const ChildRun run = runProgram(dir.path(), script, "[engine] quit");
        if (!run.ok || run.markSeconds < 0) {
            state.SkipWithError(run.ok ? "the quit sequence did not log its start" : run.error.c_str());
            return;
        }
        state.SetIterationTime(run.markSeconds);
        ms.push_back(run.markSeconds * 1000.0);
        wholeMs += run.wallSeconds * 1000.0;
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["min_ms"] = ms.front();
    state.counters["whole_run_ms"] = wholeMs / static_cast<double>(ms.size());
}
BENCHMARK(BM_ProcessStartToFirstMainFrame)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

}  // namespace
