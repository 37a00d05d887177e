/*
 * Fans each log line out to a list of sinks while holding one mutex. The stderr and file sinks are
 * also kept in function-local statics, through which the level, enable and file calls reach them.
 * LogCapture registers a sink of its own for its lifetime and answers searches from the lines that
 * sink stored.
 */
#include "engine/log/Log.h"

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace engine {

std::string_view levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

namespace {

std::string timeStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // "HH:MM:SS" needs 9 bytes with its terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

class ConsoleSink : public LogSink {
public:
    LogLevel minLevel = LogLevel::Info;
    bool enabled = true;
    // Descriptor 2 is stderr: escape codes are used when it is a terminal, not when it is
    // redirected to a file or pipe.
    bool colour = isatty(2) != 0;
    void write(LogLevel level, std::string_view text) override {
        if (!enabled || level < minLevel) return;
        const char* on = "";
        const char* off = "";
        if (colour) {
            off = "\033[0m";
            on = level == LogLevel::Error ? "\033[31m" : level == LogLevel::Warning ? "\033[33m" : "";
            // Levels without a colour need no reset code either.
            if (!*on) off = "";
        }
        std::string line = timeStamp() + " [" + std::string(levelName(level)) + "] ";
        // A string_view need not end in a null, so its length is passed along with the pointer.
        std::fprintf(stderr, "%s%s%.*s%s\n", on, line.c_str(), static_cast<int>(text.size()), text.data(), off);
    }
};

class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path) : out(path, std::ios::trunc) {}
    std::ofstream out;
    void write(LogLevel level, std::string_view text) override {
        // A file that failed to open, or a write that failed, leaves the stream in an error state;
        // later lines are then dropped silently.
        if (!out) return;
        out << timeStamp() << " [" << levelName(level) << "] " << text << '\n';
        // Flushing per line hands the text to the system at once, so the last lines survive if the
        // process crashes.
        out.flush();
    }
};

// Built on first use, so logging during another file's static initialisation still finds the sink.
std::shared_ptr<ConsoleSink>& consoleSink() {
    static auto sink = std::make_shared<ConsoleSink>();
    return sink;
}
std::shared_ptr<FileSink>& fileSink() {
    static std::shared_ptr<FileSink> sink;
    return sink;
}

}  // namespace

Log::Log() { sinks_.push_back(consoleSink()); }

Log& Log::instance() {
    static Log log;
    return log;
}

// The mutex is not recursive and stays held while the sinks run, so a sink's write() must not log
// or add and remove sinks.
void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    for (auto& sink : sinks_) sink->write(level, text);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void Log::setConsoleLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    // Taken under the same mutex as write(), because the sink reads this field while printing.
    consoleSink()->minLevel = level;
}

void Log::setConsoleEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    consoleSink()->enabled = enabled;
}

LogLevel Log::consoleLevel() const {
    std::lock_guard lock(mutex_);
    return consoleSink()->minLevel;
}

void Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto& file = fileSink();
    if (file) {
        // Both references must go, the list's and the static one, for the old stream to close
        // before a new one opens, possibly on the same path.
        sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), std::static_pointer_cast<LogSink>(file)), sinks_.end());
        file.reset();
    }
    if (path.empty()) return;
    file = std::make_shared<FileSink>(path);
    sinks_.push_back(file);
}

void log(LogLevel level, std::string_view text) { Log::instance().write(level, text); }

class LogCapture::Sink : public LogSink {
public:
    // Readers of a capture do not hold the log's mutex, so the lines need their own. Writers take
    // the log's mutex first, then this one; code holding this one must not call into the log's
    // locking methods.
    mutable std::mutex mutex;
    std::vector<CapturedLine> lines;
    void write(LogLevel level, std::string_view text) override {
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(text), Log::instance().frame()});
    }
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log::instance().addSink(sink_); }
LogCapture::~LogCapture() { Log::instance().removeSink(sink_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    for (auto& l : sink_->lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line containing the text twice adds one.
int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(sink_->mutex);
    int n = 0;
    for (auto& l : sink_->lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<CapturedLine> LogCapture::lines() const {
    std::lock_guard lock(sink_->mutex);
    return sink_->lines;
}

void LogCapture::clear() {
    std::lock_guard lock(sink_->mutex);
    sink_->lines.clear();
}

}  // namespace engine
