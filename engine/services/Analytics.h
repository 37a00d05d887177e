#pragma once

#include <string>
#include <vector>

namespace engine {

// The analytics service stand-in: events are recorded in memory (tests read them) and logged at Debug.
class AnalyticsService {
public:
    struct Event {
        std::string kind;  // "design", "progression", "business", "ad"
        std::string id;
        double value = 0.0;
    };

    void designEvent(const std::string& id);
    void designEvent(const std::string& id, double value);
    const std::vector<Event>& events() const { return events_; }
    bool sent(const std::string& id) const;

private:
    std::vector<Event> events_;
};

}  // namespace engine
