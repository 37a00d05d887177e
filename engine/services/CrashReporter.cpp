/*
 * Leaves a report on disk when a fatal signal ends the process, and hands it over at the next
 * start. `install` prepares the path, the stack and the unwinder, so that `onFatalSignal` only has
 * to write. An uncaught exception takes the same road: `onTerminate` runs the hook, then aborts,
 * and SIGABRT reaches the signal handler. The state is global to the process because a signal
 * handler gets no object to work on.
 */
#include "engine/services/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handler reads is prepared before it can run: it must not allocate.
char g_reportPath[4096] = {};
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
// A stack of the handler's own: after a stack overflow the normal one has no room left to run it.
alignas(16) char g_altStack[1 << 16];
std::function<void()> g_onTerminate;
std::terminate_handler g_previousTerminate = nullptr;

void writeText(int fd, const char* s) {
    size_t n = std::strlen(s);
    // A write may take only part of the text, so go on from where it stopped; on an error the rest
    // is dropped.
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

void writeNumber(int fd, long long v) {
    char buf[24];
    int i = sizeof(buf) - 1;
    buf[i] = '\0';
    const bool negative = v < 0;
    // Negated as unsigned, since the most negative value has no positive counterpart in a signed
    // type.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Digits are filled in from the end, and the body runs at least once so that 0 prints as "0".
    // For 11 both passes store '1', and the text starts two places before the terminator.
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0 && i > 1);
    if (negative) buf[--i] = '-';
    writeText(fd, buf + i);
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void onFatalSignal(int sig) {
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeText(fd, "strata crash report\nsignal ");
        writeNumber(fd, sig);
        writeText(fd, " (");
        writeText(fd, signalName(sig));
        writeText(fd, ")\ntime ");
        writeNumber(fd, static_cast<long long>(::time(nullptr)));
        writeText(fd, "\nbacktrace:\n");
        void* frames[64];
        const int n = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, n, fd);
        ::close(fd);
    }
    // The default action ends the process with the same signal, so the parent sees how it died.
    struct sigaction dfl {};
    // The signal stays blocked while its handler runs, so the raise below takes effect once the
    // handler returns.
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

void onTerminate() {
    if (g_onTerminate) {
        // An exception from the hook is swallowed, so the abort and its report still follow.
        try {
            g_onTerminate();
        } catch (...) {
        }
    }
    std::abort();
}

}  // namespace

void CrashReporter::install(const std::string& dir, std::function<void()> onTerminateHook) {
    const std::string path = (std::filesystem::path(dir) / kReportName).string();
    // The terminator needs a place too: 4095 characters fit, 4096 do not.
    if (path.size() >= sizeof(g_reportPath)) {
        logWarning("[engine] crash reports off: the data dir's path is too long");
        return;
    }
    std::memcpy(g_reportPath, path.c_str(), path.size() + 1);
    g_onTerminate = std::move(onTerminateHook);
    // Registering twice would save our own handlers as the previous ones, and `uninstall` could
    // never restore the real ones.
    if (g_installed) return;
    // The first call loads the unwinder; in the handler it must already be there.
    void* warm[2];
    ::backtrace(warm, 2);
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    ::sigaltstack(&ss, nullptr);
    for (size_t i = 0; i < kSignalCount; ++i) {
        struct sigaction sa {};
        sa.sa_handler = onFatalSignal;
        ::sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
        ::sigaction(kSignals[i], &sa, &g_previous[i]);
    }
    g_previousTerminate = std::set_terminate(onTerminate);
    g_installed = true;
}

void CrashReporter::uninstall() {
    if (!g_installed) return;
    for (size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    g_onTerminate = nullptr;
    g_installed = false;
}

std::string CrashReporter::takeReportOfLastRun(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path report = fs::path(dir) / kReportName;
    const auto st = fs::symlink_status(report, ec);
    // The link itself is examined, not its target, so a symbolic link under the report's name is
    // not taken.
    if (ec || !fs::is_regular_file(st)) return {};
    const fs::path last = fs::path(dir) / kLastReportName;
    fs::rename(report, last, ec);
    if (ec) {
        logWarning("[engine] cannot move the crash report aside: " + ec.message());
        // The report is still where the crash left it, so the caller gets that path instead.
        return report.string();
    }
    return last.string();
}

}  // namespace engine
