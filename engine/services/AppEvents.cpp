/*
 * Start-up answers through the scheduler instead of inside `init`, while events go straight to the
 * context and the hide callback waits for `fireHide`.
 */
#include "engine/services/AppEvents.h"

#include "engine/services/ServiceContext.h"

namespace engine {

void AppEventsService::init(std::function<void()> initCallback, std::function<void(bool)> hideCallback) {
    hide_ = std::move(hideCallback);
    // Read now, so changing the knob while the answer is pending has no effect.
    const bool ok = initSucceeds;
    context_->scheduler.post(
        [this, ok, cb = std::move(initCallback)] {
            // Set before the callback, which can then rely on `isInitialized`.
            initialized_ = ok;
            if (cb) cb();
        },
        latencyFrames);
}

void AppEventsService::activateApp() { ++activations_; }

void AppEventsService::logAppEvent(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& params) {
    context_->record(events_, "app_events", {"event", name, 0.0, false, params});
}

void AppEventsService::fireHide(bool isGameShown) {
    if (hide_) hide_(isGameShown);
}

}  // namespace engine
