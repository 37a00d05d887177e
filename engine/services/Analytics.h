#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct ServiceContext;

// The analytics service stand-in: design, progression, business and ad events. Every event is kept in memory
// (tests read it) and written to the event file; nothing is read back and nothing leaves the machine. Events
// sent before `initialize` are accepted, as the real service buffers them.
class AnalyticsService {
public:
    using Event = ServiceEvent;
    enum class Progression { Start, Complete, Fail };

    explicit AnalyticsService(ServiceContext* context = nullptr) : context_(context) {}

    // The keys are taken and never recorded or logged.
    void initialize(const std::string& gameKey, const std::string& secretKey);
    bool initialized() const { return initialized_; }

    void designEvent(const std::string& id);
    void designEvent(const std::string& id, double value);
    void progressionEvent(Progression status, const std::string& level, std::optional<int> score = std::nullopt);
    void businessEvent(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
                       const std::string& cartType);
    // action "Show"; adType "Interstitial" or "RewardedVideo".
    void adEvent(const std::string& action, const std::string& adType, const std::string& sdkName,
                 const std::string& placement);

    const std::vector<Event>& events() const { return events_; }
    bool sent(const std::string& id) const;

private:
    void record(Event e);

    ServiceContext* context_;
    bool initialized_ = false;
    std::vector<Event> events_;
};

}  // namespace engine
