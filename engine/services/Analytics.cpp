/*
 * Turns each kind of analytics call into one ServiceEvent and sends it through the private
 * `record`, which logs it and stores it. The public calls differ only in how they fill the event's
 * kind, id, number and name/text pairs. None of them looks at `initialized_`, so events may come
 * before `initialize`.
 */
#include "engine/services/Analytics.h"

#include "engine/log/Log.h"
#include "engine/services/ServiceContext.h"
#include "engine/text/Text.h"

namespace engine {

void AnalyticsService::initialize(const std::string& gameKey, const std::string& secretKey) {
    (void)gameKey;
    (void)secretKey;
    initialized_ = true;
    logDebug("[analytics] initialised");
}

void AnalyticsService::record(Event e) {
    logDebug("[analytics] " + e.kind + " " + e.id);
    // A service built without a context still works: its events go to the in-memory list alone.
    if (context_)
        context_->record(events_, "analytics", std::move(e));
    else
        events_.push_back(std::move(e));
}

void AnalyticsService::designEvent(const std::string& id) { record({"design", id, 0.0, false, {}}); }

void AnalyticsService::designEvent(const std::string& id, double value) { record({"design", id, value, true, {}}); }

void AnalyticsService::progressionEvent(Progression status, const std::string& level, std::optional<int> score) {
    static constexpr const char* kStatus[] = {"Start", "Complete", "Fail"};
    // The status indexes the table, so its order must match the enum: Complete is 1 and gives
    // "Complete".
    Event e{"progression", level, 0.0, false, {{"status", kStatus[static_cast<int>(status)]}}};
    if (score) {
        e.value = *score;
        e.hasValue = true;
    }
    record(std::move(e));
}

void AnalyticsService::businessEvent(const std::string& currency, int amount, const std::string& itemType,
                                     const std::string& itemId, const std::string& cartType) {
    record({"business",
            itemId,
            static_cast<double>(amount),
            true,
            {{"currency", currency}, {"itemType", itemType}, {"cartType", cartType}}});
}

void AnalyticsService::adEvent(const std::string& action, const std::string& adType, const std::string& sdkName,
                               const std::string& placement) {
    record({"ad", placement, 0.0, false, {{"action", action}, {"adType", adType}, {"sdkName", sdkName}}});
}

// Compares ids whatever the kind: an ad is found by its placement, a purchase by its item id.
bool AnalyticsService::sent(const std::string& id) const {
    for (auto& e : events_)
        if (e.id == id) return true;
    return false;
}

}  // namespace engine
