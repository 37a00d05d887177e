#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// One record of an outside-service stand-in: what the game handed to the service, kept for tests and written
// to the event file. `kind` is the service's own call ("design", "progression", "event", "ad_revenue", ...).
struct ServiceEvent {
    std::string kind;
    std::string id;
    double value = 0.0;
    bool hasValue = false;
    // Named parameters in the order the game gave them; numbers already as invariant text.
    std::vector<std::pair<std::string, std::string>> params;
};

}  // namespace engine
