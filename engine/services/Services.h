#pragma once

#include <cstdint>
#include <string>

#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppEvents.h"
#include "engine/services/Attribution.h"
#include "engine/services/MobileAnalytics.h"
#include "engine/services/NativeBridge.h"
#include "engine/services/Notifications.h"
#include "engine/services/Reachability.h"
#include "engine/services/ServiceContext.h"
#include "engine/services/Store.h"

namespace engine {

class WallClock;
class Device;

// The outside services the game calls on, all simulated on this machine: nothing is sent anywhere. Their
// callbacks come through the scheduler, in the frame's service phase; their records stay in memory and, when
// an event file is open, go to it as JSON lines.
class Services {
public:
    // The phone plugins the bridge knows.
    static constexpr const char* kCrashPluginClass = "com.zarn.carshcatch.CrashHandler";
    static constexpr const char* kRatePluginClass = "com.aar.rate.RateUtils";
    static constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
    static constexpr const char* kCrashReceiver = "CrashCallBack";

    Services(WallClock& clock, Device& device);
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ServiceContext& context() { return context_; }
    ServiceScheduler& scheduler() { return context_.scheduler; }
    EventLog& eventLog() { return context_.eventLog; }
    AnalyticsService& analytics() { return analytics_; }
    MobileAnalyticsService& mobileAnalytics() { return mobileAnalytics_; }
    AppEventsService& appEvents() { return appEvents_; }
    AttributionService& attribution() { return attribution_; }
    NotificationService& notifications() { return notifications_; }
    Reachability& reachability() { return reachability_; }
    NativeBridge& bridge() { return bridge_; }
    AdNetworkService& ads() { return ads_; }
    StoreService& store() { return store_; }

    // The tracking permission: the phone answers "not allowed", and asking again changes nothing.
    bool trackingAllowed() const { return false; }
    void requestTracking() {}

    // The crash report the previous run left (moved aside), which the crash plugin reports once it starts.
    std::string crashReportOfLastRun;

    // The service phase of a frame.
    void pump(int64_t frame) { context_.scheduler.pump(frame); }
    // Steps what plays on screen by the frame's unscaled time (the ad being shown), after the pump.
    void advance(double unscaledDt) { ads_.advance(unscaledDt); }
    // Runs every frame, in the background too: notifications fall due while the game is not on screen.
    void tick(bool background);

private:
    WallClock& clock_;
    ServiceContext context_;
    AnalyticsService analytics_{&context_};
    MobileAnalyticsService mobileAnalytics_{&context_};
    AppEventsService appEvents_{&context_};
    AttributionService attribution_{&context_};
    NotificationService notifications_{&context_};
    Reachability reachability_;
    NativeBridge bridge_{&context_.scheduler};
    AdNetworkService ads_{&context_};
    StoreService store_{&context_};
};

}  // namespace engine
