#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct ServiceContext;

// The app-events service stand-in: start-up with a callback, app activation and named events with a parameter
// dictionary, recorded only. `fireHide` plays the service's hide-game callback (a debug action).
class AppEventsService {
public:
    explicit AppEventsService(ServiceContext* context) : context_(context) {}

    // Knobs: whether start-up succeeds, and after how many frames its callback comes.
    bool initSucceeds = true;
    int latencyFrames = 1;

    bool isInitialized() const { return initialized_; }
    void init(std::function<void()> initCallback, std::function<void(bool isGameShown)> hideCallback);
    void activateApp();
    void logAppEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params = {});
    void fireHide(bool isGameShown);

    int activations() const { return activations_; }
    const std::vector<ServiceEvent>& events() const { return events_; }

private:
    ServiceContext* context_;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> hide_;
    std::vector<ServiceEvent> events_;
};

}  // namespace engine
