#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ServiceEvent.h"

namespace engine {

struct ServiceContext;

// A list of callbacks with add and remove; a callback removed while the list runs is still called this time.
template <class... A>
class Multicast {
public:
    using Fn = std::function<void(A...)>;
    int add(Fn fn) {
        fns_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void remove(int id) {
        for (auto it = fns_.begin(); it != fns_.end(); ++it)
            if (it->first == id) {
                fns_.erase(it);
                return;
            }
    }
    void operator()(A... args) const {
        auto copy = fns_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }
    size_t size() const { return fns_.size(); }

private:
    std::vector<std::pair<int, Fn>> fns_;
    int next_ = 0;
};

// The ad-mediation network stand-in: interstitial, rewarded and banner units, simulated on this machine. Every
// callback goes through the scheduler, never inside the call that caused it. A shown ad is a "showing" the
// desktop's overlay draws: a rewarded ad plays `rewardedSeconds` of frame time, then pays the reward and waits
// for Close (or closes by itself when it lasts 0 s); Skip before the reward closes it without one. An
// interstitial closes by itself after `interstitialSeconds`.
class AdNetworkService {
public:
    enum class Format { Interstitial, Rewarded, Banner };
    struct AdInfo {
        std::string adUnitId;
        std::string adFormat;
        std::string networkName = "SimNetwork";
        std::string placement;
        double revenue = 0.0;  // US dollars
    };
    struct Error {
        std::string code;  // the code's name
        std::string message;
    };
    // What the next load of a unit gives.
    struct LoadOutcome {
        bool fill = true;
        int latencyFrames = 1;
        Error error{"NoFill", "No fill"};
    };
    // What the next show gives: played to the end, closed by the player before the reward, or not displayed;
    // NoFill makes the next readiness check answer "not ready" once (the loaded ad stays).
    enum class ShowOutcome { Complete, CloseEarly, DisplayFail, NoFill };
    struct Showing {
        Format format = Format::Rewarded;
        std::string unit;
        double elapsed = 0.0;  // seconds of frame time since it was displayed
        double length = 0.0;   // seconds until the reward (rewarded) or the close (interstitial)
        bool displayed = false;
        bool rewarded = false;
        bool closeEarly = false;  // the scripted player skips it as soon as it is displayed
    };

    explicit AdNetworkService(ServiceContext* context) : context_(context) {}

    // Knobs.
    int initDelayFrames = 1;
    double rewardedSeconds = 0.0;
    double interstitialSeconds = 0.0;
    double revenuePerShow = 0.004;
    // Outcomes of the next loads of one unit, in order (then: a fill after one frame).
    void queueLoad(const std::string& unit, LoadOutcome outcome) { loads_[unit].push_back(std::move(outcome)); }
    // The outcome of the next show of either kind (or ready check, for NoFill); later calls queue behind it.
    void queueShow(ShowOutcome outcome) { shows_.push_back(outcome); }

    // Calls.
    void setSdkKey(const std::string& key) { (void)key; }  // taken, never recorded
    void initialize();
    bool initialized() const { return initialized_; }
    void loadInterstitial(const std::string& unit) { load(Format::Interstitial, unit); }
    bool isInterstitialReady(const std::string& unit) { return ready(unit); }
    void showInterstitial(const std::string& unit) { show(Format::Interstitial, unit); }
    void loadRewarded(const std::string& unit) { load(Format::Rewarded, unit); }
    bool isRewardedReady(const std::string& unit) { return ready(unit); }
    void showRewarded(const std::string& unit) { show(Format::Rewarded, unit); }
    void createBanner(const std::string& unit);
    void showBanner(const std::string& unit);
    void hideBanner(const std::string& unit);
    void showMediationDebugger() { debuggerShown_ = true; }
    void setVerboseLogging(bool on) { verbose_ = on; }

    // The ad on screen, if any.
    const std::optional<Showing>& showing() const { return showing_; }
    // The player's buttons on the overlay. Skip closes a rewarded ad before its reward (nothing is paid);
    // Close closes it once paid. Each does nothing when it does not apply.
    void skip();
    void close();
    // Steps the ad on screen by the frame's unscaled time (the frame phase after the service callbacks).
    void advance(double dt);

    bool bannerCreated() const { return bannerCreated_; }
    bool bannerShown() const { return bannerShown_; }
    bool debuggerShown() const { return debuggerShown_; }
    // Load requests per unit, since the start.
    int loadRequests(const std::string& unit) const;
    // Records of what the game asked for and what it was told ("load", "show", "reward", ...).
    const std::vector<ServiceEvent>& events() const { return events_; }

    // Callbacks; they may be subscribed before `initialize`.
    Multicast<> Initialized;
    struct Callbacks {
        Multicast<const std::string&, const AdInfo&> Loaded;
        Multicast<const std::string&, const Error&> LoadFailed;
        Multicast<const std::string&, const AdInfo&> Displayed;
        Multicast<const std::string&, const Error&, const AdInfo&> DisplayFailed;
        Multicast<const std::string&, const AdInfo&> Hidden;
        Multicast<const std::string&, const AdInfo&> Clicked;
        Multicast<const std::string&, const AdInfo&> RevenuePaid;
        Multicast<const std::string&, const AdInfo&> ReceivedReward;  // rewarded only
        Multicast<const std::string&, const AdInfo&> Expanded;        // banner only
        Multicast<const std::string&, const AdInfo&> Collapsed;       // banner only
    };
    Callbacks Interstitial, Rewarded, Banner;

private:
    struct Unit {
        Format format = Format::Interstitial;
        bool ready = false;
        int requests = 0;
    };

    Callbacks& of(Format f) { return f == Format::Rewarded ? Rewarded : f == Format::Banner ? Banner : Interstitial; }
    AdInfo info(Format f, const std::string& unit, double revenue = 0.0) const;
    void load(Format f, const std::string& unit);
    bool ready(const std::string& unit);
    void show(Format f, const std::string& unit);
    void hide();
    void post(std::function<void()> task, int frames = 1);
    void record(std::string kind, const std::string& unit);

    ServiceContext* context_;
    bool initialized_ = false;
    bool initRequested_ = false;
    bool bannerCreated_ = false;
    bool bannerShown_ = false;
    bool debuggerShown_ = false;
    bool verbose_ = false;
    std::map<std::string, Unit> units_;
    std::map<std::string, std::deque<LoadOutcome>> loads_;
    std::deque<ShowOutcome> shows_;
    std::optional<Showing> showing_;
    std::vector<ServiceEvent> events_;
};

}  // namespace engine
