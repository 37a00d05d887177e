#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/services/ServiceEvent.h"

namespace engine {

// The file the service stand-ins write their records to: one JSON object per line, every text JSON-escaped,
// so standard tools read it. The file is bounded: past `maxBytes` it is rotated to "<path>.1" (the older
// ones move up to "<path>.<keep>", the oldest is dropped). Nothing is sent anywhere.
class EventLog {
public:
    static constexpr int64_t kDefaultMaxBytes = 1 << 20;
    static constexpr int kDefaultKeep = 3;

    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends to `path` from now on (an empty path stops writing). False when the file cannot be opened.
    bool open(const std::string& path, int64_t maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // Writes one line: {"t": utcMs, "service": service, "kind": ..., "id": ..., "value"?, "params"?}.
    void append(int64_t utcMs, std::string_view service, const ServiceEvent& event);

    // The line `append` writes, without the newline.
    static std::string toJsonLine(int64_t utcMs, std::string_view service, const ServiceEvent& event);

private:
    void rotate();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string path_;
    int64_t size_ = 0;
    int64_t maxBytes_ = kDefaultMaxBytes;
    int keep_ = kDefaultKeep;
};

}  // namespace engine
