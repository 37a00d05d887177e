/*
 * Records named events through the context and answers the dependency check later through the
 * scheduler. Event parameters end up as text pairs, whichever `logEvent` is called.
 */
#include "engine/services/MobileAnalytics.h"

#include <thread>

#include "engine/log/Log.h"
#include "engine/services/ServiceContext.h"
#include "engine/text/Text.h"

namespace engine {

// The knobs are read at the call, so later changes don't affect a pending answer. `done` is called
// without a check and must not be empty. On the worker path the scheduled task joins the thread,
// so `done` must not wait for the thread that runs the scheduler: each would wait for the other.
void MobileAnalyticsService::checkDependencies(std::function<void(bool, std::string)> done) {
    const bool available = dependencyAvailable;
    const std::string result = available ? "Available" : "UnavailableOther";
    if (onWorkerThread) {
        // The answer runs on a thread of its own once the latency has passed on the main thread.
        context_->scheduler.post([done, available, result] { std::thread([=] { done(available, result); }).join(); },
                                 latencyFrames);
        return;
    }
    context_->scheduler.post([done, available, result] { done(available, result); }, latencyFrames);
}

void MobileAnalyticsService::logEvent(const std::string& name) {
    context_->record(events_, "mobile_analytics", {"event", name, 0.0, false, {}});
}

void MobileAnalyticsService::logEvent(const std::string& name, const std::string& param, const std::string& value) {
    context_->record(events_, "mobile_analytics", {"event", name, 0.0, false, {{param, value}}});
}

void MobileAnalyticsService::logEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    ServiceEvent e{"event", name, 0.0, false, {}};
    for (const auto& p : parameters) {
        // The variant holds either text or a double, so whatever is not text is a number to
        // convert.
        if (auto* s = std::get_if<std::string>(&p.value))
            e.params.emplace_back(p.name, *s);
        else
            e.params.emplace_back(p.name, text::toText(std::get<double>(p.value)));
    }
    context_->record(events_, "mobile_analytics", std::move(e));
}

}  // namespace engine
