#include "engine/services/Analytics.h"

#include "engine/log/Log.h"

namespace engine {

void AnalyticsService::designEvent(const std::string& id) {
    events_.push_back({"design", id, 0.0});
    logDebug("[analytics] design " + id);
}

void AnalyticsService::designEvent(const std::string& id, double value) {
    events_.push_back({"design", id, value});
    logDebug("[analytics] design " + id);
}

bool AnalyticsService::sent(const std::string& id) const {
    for (auto& e : events_)
        if (e.id == id) return true;
    return false;
}

}  // namespace engine
