#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/services/EventLog.h"
#include "engine/services/ServiceEvent.h"
#include "engine/services/ServiceScheduler.h"

namespace engine {

// What every stand-in shares: the scheduler its callbacks go through, the event file and the device clock.
struct ServiceContext {
    ServiceScheduler scheduler;
    EventLog eventLog;
    std::function<int64_t()> utcNow = [] { return int64_t{0}; };

    // Keeps `event` in `into` (tests read it) and writes it to the event file.
    void record(std::vector<ServiceEvent>& into, std::string_view service, ServiceEvent event) {
        eventLog.append(utcNow(), service, event);
        into.push_back(std::move(event));
    }
};

}  // namespace engine
