#pragma once

#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "game/core/Singleton.h"

namespace game::ZarnGames::Bundles::Internal {

// The ad-mediation wrapper: starts the network with the bundle's key, keeps one interstitial and one rewarded
// ad loaded (a new load after every show, failed loads retried after 2, 4, ... 64 seconds), turns the network's
// callbacks into its own argument-less events and reports each step as an analytics design event.
class AdsHandler : public ::game::SingletonMonoBehavior<AdsHandler> {
    STRATA_COMPONENT(AdsHandler)
public:
    // The network's name in analytics ad events.
    static constexpr const char* SDK_NAME = "SimMediation";

    using Event = engine::Multicast<>;
    Event OnInterLoadEvent, OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent, OnInterFailedToShowEvent,
        OnInterCloseEvent, OnInterClickEventEvent, OnInterRewardUserEvent;
    Event OnRVLoadSucceedEvent, OnRVLoadFialedEvent, OnRVShownEvent, OnRVCloseEvent, OnRVStartEvent, OnRVEndEvent,
        OnRVRewardUserEvent, OnRVFailedToShowEvent, OnRVClickEevent;
    Event OnBannerLoadEvent, OnBannerLoadFailEvent, OnBannerClickEvent;

    bool IsBannerLoad() const { return isBannerLoad_; }
    int retryAttempt = 0;    // interstitial load failures in a row
    int retryRVAttempt = 0;  // rewarded load failures in a row

    // Starts the network (once).
    void Init();
    bool IsInterstitialADReady();
    void ShowInterstitialAD();
    bool IsRewardADReady();
    // Shows the rewarded ad; the caller has checked that one is loaded.
    void ShowRewardAD();
    void ShowBanner();
    void HideBanner();

    // The seconds after which a failed load of each kind is tried again, 0 when none is waiting.
    float InterRetryIn() const { return interRetry_; }
    float RewardRetryIn() const { return rewardRetry_; }

    void onFrame(float dt) override;
    void onDestroy() override;

    // The back-off after `attempt` failures in a row: 2^min(6, attempt) seconds.
    static float RetryDelay(int attempt);

private:
    engine::AdNetworkService& network();
    void OnSdkInitializedEvent();
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void InitializeBannerAds();
    template <class M, class F>
    void subscribe(M& list, F fn);

    bool initialized_ = false;
    bool isBannerLoad_ = false;
    float interRetry_ = 0.0f;
    float rewardRetry_ = 0.0f;
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace game::ZarnGames::Bundles::Internal
