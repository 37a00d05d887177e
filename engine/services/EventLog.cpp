/*
 * Appends service events to a file as JSON lines and rotates it by size. `append` builds the line,
 * rotates first if the line would not fit, then writes and flushes it. The mutex covers the file
 * and its size counter; `rotate` takes no lock itself and relies on `append` holding it.
 */
#include "engine/services/EventLog.h"

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {

EventLog::~EventLog() { close(); }

bool EventLog::open(const std::string& path, int64_t maxBytes, int keep) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_ = path;
    maxBytes_ = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    keep_ = keep > 0 ? keep : 1;
    size_ = 0;
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "ae");
    if (!file_) {
        logWarning("[engine] cannot write the service events to " + path);
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Appending continues an existing file, so its present size counts towards the limit.
    size_ = ec ? 0 : static_cast<int64_t>(size);
    return true;
}

void EventLog::close() {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string EventLog::toJsonLine(int64_t utcMs, std::string_view service, const ServiceEvent& event) {
    nlohmann::ordered_json j;
    j["t"] = utcMs;
    j["service"] = std::string(service);
    j["kind"] = event.kind;
    j["id"] = event.id;
    if (event.hasValue) j["value"] = event.value;
    if (!event.params.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // A name given twice keeps its last text, since object keys are unique.
        for (const auto& [name, text] : event.params) params[name] = text;
        j["params"] = std::move(params);
    }
    // Invalid UTF-8 from outside text is replaced rather than refused: one bad byte must not lose the record.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::append(int64_t utcMs, std::string_view service, const ServiceEvent& event) {
    std::lock_guard lock(mutex_);
    if (!file_) return;
    const std::string line = toJsonLine(utcMs, service, event) + "\n";
    // With a limit of 100, 90 bytes held and a line of 20, the file rotates first. An empty file
    // never does, so a line longer than the limit is still written.
    if (size_ > 0 && size_ + static_cast<int64_t>(line.size()) > maxBytes_) rotate();
    // Rotation may have failed to open the new file.
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
    size_ += static_cast<int64_t>(line.size());
}

void EventLog::rotate() {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::remove(path_ + "." + std::to_string(keep_), ec);
    // Goes from the oldest down so that no file is overwritten before it has moved: with three
    // kept, .2 becomes .3, then .1 becomes .2.
    for (int i = keep_ - 1; i >= 1; --i)
        std::filesystem::rename(path_ + "." + std::to_string(i), path_ + "." + std::to_string(i + 1), ec);
    std::filesystem::rename(path_, path_ + ".1", ec);
    file_ = std::fopen(path_.c_str(), "we");
    size_ = 0;
}

}  // namespace engine
