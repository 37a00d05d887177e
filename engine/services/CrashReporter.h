#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes a crash report when the process dies of a fatal signal: the signal and a backtrace, into
// "crash-report.txt" next to the log. The handler does only async-signal-safe work (open, write, close,
// backtrace_symbols_fd after a warm-up at install); the preferences store is never touched there, since its
// per-frame commit already bounds what a crash loses. The next start finds the report, moves it aside to
// "crash-report.last.txt" and hands it on.
class CrashReporter {
public:
    static constexpr const char* kReportName = "crash-report.txt";
    static constexpr const char* kLastReportName = "crash-report.last.txt";

    // Handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT writing into `dir`. A second install replaces the
    // folder. `onTerminate` runs when the program ends on an uncaught exception, before the abort that writes the
    // report.
    static void install(const std::string& dir, std::function<void()> onTerminate = {});
    // Puts the previous handlers back.
    static void uninstall();
    // The report a crashed run left in `dir`, moved aside to its "last" name; the moved file's path, or empty
    // when the last run did not crash.
    static std::string takeReportOfLastRun(const std::string& dir);
};

}  // namespace engine
