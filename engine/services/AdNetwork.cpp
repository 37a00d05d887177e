/*
 * Simulates ad loading and showing with scripted outcomes, answering through tasks posted to the
 * context's scheduler. A load marks its unit ready when its task runs; a show uses that up and
 * fills showing_, the single slot for the ad on screen. Another posted task marks the ad
 * displayed, and only then do advance, skip and close act on it. They all end in hide, which frees
 * the slot and posts Hidden. Queued outcomes are consumed in order by the load, readiness and show
 * calls.
 */
#include "engine/services/AdNetwork.h"

#include "engine/log/Log.h"
#include "engine/services/ServiceContext.h"

namespace engine {

namespace {
const char* formatName(AdNetworkService::Format f) {
    switch (f) {
    case AdNetworkService::Format::Interstitial: return "INTER";
    case AdNetworkService::Format::Rewarded: return "REWARDED";
    case AdNetworkService::Format::Banner: return "BANNER";
    }
    return "";
}
}  // namespace

// Without a context the task is dropped, so no callback arrives.
void AdNetworkService::post(std::function<void()> task, int frames) {
    if (context_) context_->scheduler.post(std::move(task), frames);
}

void AdNetworkService::record(std::string kind, const std::string& unit) {
    if (verbose_) logDebug("[ads] " + kind + " " + unit);
    ServiceEvent e{std::move(kind), unit, 0.0, false, {}};
    if (context_)
        context_->record(events_, "ads", std::move(e));
    else
        events_.push_back(std::move(e));
}

AdNetworkService::AdInfo AdNetworkService::info(Format f, const std::string& unit, double revenue) const {
    AdInfo i;
    i.adUnitId = unit;
    i.adFormat = formatName(f);
    i.revenue = revenue;
    return i;
}

void AdNetworkService::initialize() {
    // Tests the request rather than initialized_, so a second call during the delay does not post
    // Initialized twice.
    if (initRequested_) return;
    initRequested_ = true;
    post(
        [this] {
            initialized_ = true;
            Initialized();
        },
        initDelayFrames);
}

int AdNetworkService::loadRequests(const std::string& unit) const {
    auto it = units_.find(unit);
    return it == units_.end() ? 0 : it->second.requests;
}

void AdNetworkService::load(Format f, const std::string& unit) {
    record("load", unit);
    auto& u = units_[unit];
    u.format = f;
    ++u.requests;
    LoadOutcome outcome;
    // The outcome is taken at the request, not on arrival. With one queued failure of latency 3, a
    // first load fails after 3 frames while a second, finding the queue empty, fills after 1.
    if (auto it = loads_.find(unit); it != loads_.end() && !it->second.empty()) {
        outcome = it->second.front();
        it->second.pop_front();
    }
    post(
        [this, f, unit, outcome] {
            if (outcome.fill) {
                // Set before the callback, so a Loaded subscriber can show the ad straight away.
                units_[unit].ready = true;
                of(f).Loaded(unit, info(f, unit));
            } else {
                record("load_failed", unit);
                of(f).LoadFailed(unit, outcome.error);
            }
        },
        outcome.latencyFrames);
}

bool AdNetworkService::ready(const std::string& unit) {
    // NoFill counts only at the front: with Complete and then NoFill queued, a show must take
    // Complete before a check answers no.
    if (!shows_.empty() && shows_.front() == ShowOutcome::NoFill) {
        shows_.pop_front();
        record("no_fill", unit);
        return false;
    }
    auto it = units_.find(unit);
    return it != units_.end() && it->second.ready;
}

void AdNetworkService::show(Format f, const std::string& unit) {
    record("show", unit);
    // The failure is recorded at once but reported later, so the inner task copies what it needs
    // from this call.
    auto fail = [&](Error error) {
        record("display_failed", unit);
        post([this, f, unit, error] { of(f).DisplayFailed(unit, error, info(f, unit)); });
    };
    if (showing_) return fail({"AdAlreadyShowing", "An ad is already on screen"});
    auto it = units_.find(unit);
    if (it == units_.end() || !it->second.ready) return fail({"AdNotReady", "No ad is loaded"});
    ShowOutcome outcome = ShowOutcome::Complete;
    // A NoFill at the front is left for the next readiness check, and this show plays as Complete.
    if (!shows_.empty() && shows_.front() != ShowOutcome::NoFill) {
        outcome = shows_.front();
        shows_.pop_front();
    }
    it->second.ready = false;  // the unit needs a new load before its next show
    // Tested after ready is cleared, so a failed display uses up the loaded ad too.
    if (outcome == ShowOutcome::DisplayFail) return fail({"DisplayFailed", "The ad could not be displayed"});
    Showing s;
    s.format = f;
    s.unit = unit;
    // Read once here; changing the knobs later does not affect an ad already showing.
    s.length = f == Format::Rewarded ? rewardedSeconds : interstitialSeconds;
    s.closeEarly = outcome == ShowOutcome::CloseEarly;
    showing_ = s;
    const double revenue = revenuePerShow;
    post([this, f, unit, revenue, outcome] {
        if (!showing_ || showing_->unit != unit) return;
        showing_->displayed = true;
        of(f).Displayed(unit, info(f, unit, revenue));
        of(f).RevenuePaid(unit, info(f, unit, revenue));
        // The scripted player closes it at once.
        if (outcome == ShowOutcome::CloseEarly) skip();
    });
}

void AdNetworkService::hide() {
    if (!showing_) return;
    // Copied because the reset destroys the original. The slot is free before Hidden arrives, so
    // another show can start in between.
    Showing s = *showing_;
    showing_.reset();
    record("hidden", s.unit);
    post([this, s] { of(s.format).Hidden(s.unit, info(s.format, s.unit)); });
}

void AdNetworkService::skip() {
    if (!showing_ || !showing_->displayed || showing_->rewarded) return;
    record("skip", showing_->unit);
    hide();
}

// A displayed interstitial can be closed at any time, a rewarded ad only after its reward.
void AdNetworkService::close() {
    if (!showing_ || !showing_->displayed) return;
    if (showing_->format == Format::Rewarded && !showing_->rewarded) return;
    hide();
}

void AdNetworkService::advance(double dt) {
    // An ad due to close early gathers no time, so it cannot earn its reward here.
    if (!showing_ || !showing_->displayed || showing_->closeEarly) return;
    auto& s = *showing_;
    s.elapsed += dt;
    // With a length of 5 and steps of 2, elapsed goes 2, 4, 6 and the third call gets past this
    // line; a length of 0 does so on the first.
    if (s.elapsed < s.length) return;
    if (s.format == Format::Interstitial) return hide();
    // A paid ad stays up until Close, and without this test it would pay again on each step.
    if (s.rewarded) return;
    s.rewarded = true;
    record("reward", s.unit);
    // Copied since s refers into showing_, which may be reset before the task runs.
    const std::string unit = s.unit;
    post([this, unit] { Rewarded.ReceivedReward(unit, info(Format::Rewarded, unit)); });
    // An ad of no length has nobody to press Close: it closes itself after paying.
    if (s.length <= 0.0) post([this] { close(); });
}

// Only the first call loads; later ones are ignored even for another unit.
void AdNetworkService::createBanner(const std::string& unit) {
    if (bannerCreated_) return;
    bannerCreated_ = true;
    load(Format::Banner, unit);
}

// One flag serves all units, and it is set whether or not a banner was created or loaded.
void AdNetworkService::showBanner(const std::string& unit) {
    record("banner_show", unit);
    bannerShown_ = true;
}

void AdNetworkService::hideBanner(const std::string& unit) {
    record("banner_hide", unit);
    bannerShown_ = false;
}

}  // namespace engine
