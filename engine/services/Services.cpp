/*
 * Wires the simulated services to the clock, the device and the plugin calls the bridge answers.
 * The closures hold references to the clock, the device and this object, so these must outlive
 * their use.
 */
#include "engine/services/Services.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/time/WallClock.h"

namespace engine {

Services::Services(WallClock& clock, Device& device) : clock_(clock) {
    context_.utcNow = [&clock] { return clock.utcNowMs(); };
    bridge_.setStaticInt(kBuildVersionClass, "SDK_INT", [&device] { return device.apiLevel; });
    bridge_.setStaticMethod(kCrashPluginClass, "Init", [this] {
        logDebug("[engine] crash catcher started");
        // Messages are delivered in posting order, so the receiver hears of the start before the
        // crash. Clearing the path keeps a second Init from reporting it again.
        bridge_.sendMessage(kCrashReceiver, "CarshInitCallBack");
        if (!crashReportOfLastRun.empty()) {
            logWarning("The last run crashed; its crash report is " + crashReportOfLastRun);
            bridge_.sendMessage(kCrashReceiver, "CarshCallBack");
            crashReportOfLastRun.clear();
        }
    });
    bridge_.setStaticMethod(kRatePluginClass, "ShowRate", [] { logInfo("rating requested"); });
}

void Services::tick(bool background) { notifications_.deliverDue(clock_, background); }

}  // namespace engine
