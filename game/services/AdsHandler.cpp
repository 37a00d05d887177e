/*
 * Drives the ad network and passes its callbacks on as events. Init subscribes to the network's
 * start signal, and only when that arrives are the ad kinds set up and the first loads requested.
 * From then on interstitial and rewarded ads each run in a loop: a hidden ad or a failed display
 * requests the next load at once, while a failed load sets a timer that onFrame counts down before
 * trying again. Handlers sit in lists owned by the network service, and each subscription records
 * its own removal for onDestroy.
 */
#include "game/services/AdsHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SDKBundle.h"
#include "game/services/ZarnLog.h"

namespace game::ZarnGames::Bundles::Internal {

STRATA_REGISTER_COMPONENT(AdsHandler);

namespace {
constexpr const char* kTag = "AdsHandler";
using Error = engine::AdNetworkService::Error;
using Info = engine::AdNetworkService::AdInfo;

void design(const std::string& id) { AnalyticsManager::TrackDesignEvent(id); }

// A shown ad also goes to the app-events, mobile analytics and attribution services.
void reportShown(const std::string& id, const char* adType) {
    design(id);
    SDKBundle::TrackAppEventsCustomEvent(id, EventDict{});
    SDKBundle::TrackMobileAnalyticsCustomEvent(id, "", std::string());
    SDKBundle::TrackAttributionCustomEvent(id, EventDict{});
    engine::Engine::current().analytics().adEvent("Show", adType, AdsHandler::SDK_NAME, id);
}
}  // namespace

engine::AdNetworkService& AdsHandler::network() { return engine::Engine::current().services().ads(); }

// Three failures in a row give 2^3 = 8 seconds; from the sixth on the wait stays at 64.
float AdsHandler::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(6, attempt))); }

template <class M, class F>
void AdsHandler::subscribe(M& list, F fn) {
    const int id = list.add(std::move(fn));
    // The handlers capture this component while the list belongs to the network, so each one needs
    // a removal that can run before the component goes away.
    unsubscribe_.push_back([&list, id] { list.remove(id); });
}

void AdsHandler::Init() {
    if (initialized_) return;
    initialized_ = true;
    auto& net = network();
    // Subscribed before the network is started, so the signal is caught even if it is raised
    // inside initialize(). The key likewise has to be set before the start.
    subscribe(net.Initialized, [this] { OnSdkInitializedEvent(); });
    net.setSdkKey(SDKBundle::GetSDKKey());
    net.initialize();
    ZarnLog::Log(kTag, "【Ads Initialized】");
}

void AdsHandler::OnSdkInitializedEvent() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // Banners are optional; without this switch no banner is created and none of its callbacks are
    // subscribed.
    if (SDKBundle::IsEnableBannerAd()) InitializeBannerAds();
    if (SDKBundle::IsEnableDevMode()) {
        network().showMediationDebugger();
        network().setVerboseLogging(true);
    }
}

void AdsHandler::InitializeInterstitialAds() {
    ZarnLog::Log(kTag, "【InitializeInterstitialAds】");
    auto& cb = network().Interstitial;
    subscribe(cb.Loaded, [this](const std::string&, const Info&) {
        OnInterLoadSucceedEvent();
        ZarnLog::Log(kTag, "【OnInterLoadSucceedEvent】");
        design("ad_Total_Interstitial_Loaded");
        // A successful load ends the row of failures, so the next failure waits 2 seconds again.
        retryAttempt = 0;
    });
    subscribe(cb.LoadFailed, [this](const std::string&, const Error& e) {
        OnInterLoadFailEvent();
        design("ad_Total_Interstitial_LoadFailed:" + e.message);
        ZarnLog::Log(kTag, "【OnInterstitiaLoadlFailedEvent】:" + e.message + "_" + e.code);
        // Raised before the delay is computed, so the first failure waits 2^1 = 2 seconds, not 2^0
        // = 1.
        ++retryAttempt;
        // This only sets the timer; the load itself is requested from onFrame.
        interRetry_ = RetryDelay(retryAttempt);
    });
    // The event goes out first, so AdManager can turn the sound back on before the replacement is
    // requested. The back-off covers failed loads only, so this load is not delayed.
    subscribe(cb.DisplayFailed, [this](const std::string&, const Error& e, const Info&) {
        OnInterFailedToShowEvent();
        design("ad_Total_Interstitial_FailedShow:" + e.message);
        LoadInterstitial();
    });
    subscribe(cb.Hidden, [this](const std::string&, const Info&) {
        OnInterCloseEvent();
        ZarnLog::Log(kTag, "【OnInterstitialHideEvent】");
        LoadInterstitial();
    });
    subscribe(cb.Clicked, [this](const std::string&, const Info&) {
        OnInterClickEventEvent();
        ZarnLog::Log(kTag, "【OnInterClickEventEvent】");
    });
    // No load is requested while the ad is on screen; that waits until it is hidden.
    subscribe(cb.Displayed, [this](const std::string&, const Info&) {
        OnInterShownEvent();
        reportShown("ad_Total_Interstitial_Showed", "Interstitial");
        ZarnLog::Log(kTag, "【OnInterSucceedShownEvent】");
    });
    // The first load comes after all subscriptions, so its result cannot arrive unheard.
    LoadInterstitial();
}

// The one way to request an interstitial, used for the first load, after a close, after a failed
// display and by the retry timer, so each of them is announced and counted alike.
void AdsHandler::LoadInterstitial() {
    OnInterLoadEvent();
    ZarnLog::Log(kTag, "【OnInterLoadEvent】");
    network().loadInterstitial(SDKBundle::GetInterUnitID());
    design("ad_Total_Interstitial_Request");
}

void AdsHandler::InitializeRewardedAds() {
    ZarnLog::Log(kTag, "【InitializeRewardedAds】");
    auto& cb = network().Rewarded;
    subscribe(cb.Loaded, [this](const std::string&, const Info&) {
        OnRVLoadSucceedEvent();
        ZarnLog::Log(kTag, "【OnRewardedAdLoadedEvent】");
        retryRVAttempt = 0;
        design("ad_Total_Reward_Loaded");
    });
    subscribe(cb.LoadFailed, [this](const std::string&, const Error& e) {
        // Here the count rises before the event, so a listener reading retryRVAttempt sees this
        // failure included. The interstitial handler raises its count after the event.
        ++retryRVAttempt;
        OnRVLoadFialedEvent();
        design("ad_Total_Reward_LoadFailed:" + e.message);
        ZarnLog::Log(kTag, "【OnRewardedAdFailedEvent】:" + e.message + "_" + e.code);
        rewardRetry_ = RetryDelay(retryRVAttempt);
    });
    subscribe(cb.DisplayFailed, [this](const std::string&, const Error& e, const Info&) {
        OnRVFailedToShowEvent();
        ZarnLog::Log(kTag, "【OnRewardedAdFailedToDisplayEvent】:" + e.message + "_" + e.code);
        design("ad_Total_Reward_FailedShow:" + e.message);
        LoadRewardedAd();
    });
    subscribe(cb.Displayed, [this](const std::string&, const Info&) {
        OnRVShownEvent();
        ZarnLog::Log(kTag, "【OnRewardedAdDisplayedEvent】");
        reportShown("ad_Total_Reward_Showed", "RewardedVideo");
    });
    subscribe(cb.Clicked, [this](const std::string&, const Info&) {
        OnRVClickEevent();
        ZarnLog::Log(kTag, "【OnRewardedAdClickedEvent】");
    });
    subscribe(cb.Hidden, [this](const std::string&, const Info&) {
        OnRVCloseEvent();
        ZarnLog::Log(kTag, "【OnRewardedAdHideEvent】");
        LoadRewardedAd();
    });
    // Passes the earned reward on, which AdManager books in OnRVRewardUser. It requests no new ad,
    // because the hidden callback does that.
    subscribe(cb.ReceivedReward, [this](const std::string&, const Info&) {
        OnRVRewardUserEvent();
        design("ad_Total_Reward_Done");
        ZarnLog::Log(kTag, "【OnRewardedAdReceivedRewardEvent】");
    });
    LoadRewardedAd();
}

void AdsHandler::LoadRewardedAd() {
    network().loadRewarded(SDKBundle::GetRewardUnitID());
    ZarnLog::Log(kTag, "【LoadRewardedAd】");
    design("ad_Total_Reward_Request");
}

void AdsHandler::InitializeBannerAds() {
    ZarnLog::Log(kTag, "【InitializeBannerAds】");
    auto& cb = network().Banner;
    subscribe(cb.Loaded, [this](const std::string&, const Info&) {
        OnBannerLoadEvent();
        design("ad_Total_Banner_Loaded");
        ZarnLog::Log(kTag, "【OnBannerAdLoadedEvent】");
        isBannerLoad_ = true;
    });
    // Unlike the other two kinds, a failed banner load sets no retry timer here and only clears
    // the loaded flag.
    subscribe(cb.LoadFailed, [this](const std::string&, const Error& e) {
        OnBannerLoadFailEvent();
        isBannerLoad_ = false;
        ZarnLog::Log(kTag, "【OnBannerAdLoadFailedEvent】" + e.code + ":" + e.message);
        design("ad_Total_Banner_LoadFailed:" + e.message);
    });
    subscribe(cb.Clicked, [this](const std::string&, const Info&) {
        OnBannerClickEvent();
        ZarnLog::Log(kTag, "【OnBannerAdClickedEvent】");
    });
    subscribe(cb.RevenuePaid, [](const std::string&, const Info&) {});
    subscribe(cb.Expanded, [](const std::string&, const Info&) {});
    subscribe(cb.Collapsed, [](const std::string&, const Info&) {});
    network().createBanner(SDKBundle::GetBannerUnitID());
}

bool AdsHandler::IsInterstitialADReady() { return network().isInterstitialReady(SDKBundle::GetInterUnitID()); }

void AdsHandler::ShowInterstitialAD() {
    // Without a loaded ad the call returns quietly and no event is raised, so a caller that must
    // know has to ask IsInterstitialADReady first.
    if (!IsInterstitialADReady()) return;
    network().showInterstitial(SDKBundle::GetInterUnitID());
    ZarnLog::Log(kTag, "【ShowInterAD】");
}

bool AdsHandler::IsRewardADReady() { return network().isRewardedReady(SDKBundle::GetRewardUnitID()); }

void AdsHandler::ShowRewardAD() { network().showRewarded(SDKBundle::GetRewardUnitID()); }

// The request goes to the network whatever isBannerLoad_ says; the flag only records the last load
// result.
void AdsHandler::ShowBanner() { network().showBanner(SDKBundle::GetBannerUnitID()); }

void AdsHandler::HideBanner() { network().hideBanner(SDKBundle::GetBannerUnitID()); }

void AdsHandler::onFrame(float dt) {
    // The delayed loads after a failure, one waiting per kind.
    if (interRetry_ > 0.0f && (interRetry_ -= dt) <= 0.0f) {
        // Zero means that no retry is waiting. The timer is cleared before the load, because a
        // load that fails at once may set a new delay, which clearing afterwards would wipe out.
        // With frames of 0.5 s a 2 second delay goes 1.5, 1.0, 0.5, 0 and loads on the fourth.
        interRetry_ = 0.0f;
        LoadInterstitial();
    }
    if (rewardRetry_ > 0.0f && (rewardRetry_ -= dt) <= 0.0f) {
        rewardRetry_ = 0.0f;
        LoadRewardedAd();
    }
}

// The network's lists can outlive this component, and a handler left in them would call into a
// destroyed object.
void AdsHandler::onDestroy() {
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}

}  // namespace game::ZarnGames::Bundles::Internal
