#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view levelName(LogLevel level);

// One destination of log lines. Sinks receive the text verbatim, without prefixes.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// The process log: thread-safe, levelled, fan-out to sinks. Texts are UTF-8 and kept exactly as given,
// because tests and players read the game's own lines.
class Log {
public:
    static Log& instance();

    void write(LogLevel level, std::string_view text);
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);

    // The stderr sink prints lines at or above this level (tests raise it to keep output quiet).
    void setConsoleLevel(LogLevel level);
    // Turns the stderr sink off entirely (the test binary does, unless STRATA_TEST_LOG is set).
    void setConsoleEnabled(bool enabled);
    LogLevel consoleLevel() const;
    // Replaces the log file (one per run, in the data dir). An empty path closes it.
    void openFile(const std::string& path);
    // Frame number stamped on captured lines; set by the engine each frame.
    void setFrame(long long frame) { frame_ = frame; }
    long long frame() const { return frame_; }

private:
    Log();
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    long long frame_ = 0;
};

void log(LogLevel level, std::string_view text);
inline void logDebug(std::string_view text) { log(LogLevel::Debug, text); }
inline void logInfo(std::string_view text) { log(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { log(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log(LogLevel::Error, text); }

struct CapturedLine {
    LogLevel level;
    std::string text;
    long long frame;
};

// Records every line written while it lives (tests, and the scenario runner's expect-log).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether some line contains `text` (at `level` when given).
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    // Lines that contain `text`.
    int count(std::string_view text) const;
    std::vector<CapturedLine> lines() const;
    void clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
