#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "game/core/LocalSave.h"
#include "game/core/Singleton.h"
#include "game/services/WaitLogEvent.h"

namespace game::ZarnGames {

namespace Bundles::Internal {
class AdsHandler;
}

// The rewarded-ad placements; the names are part of analytics events and save keys.
// clang-format off
#define STRATA_AD_TYPES(X)                                                                                        \
    X(get_guardian, 0) X(FloorCard, 1) X(fly, 2) X(offline, 3) X(Prestige, 4) X(add_chest_key, 5) X(spin, 6)       \
        X(TipGift, 7) X(skip_unlock_time, 8) X(FreeUpgrade, 9) X(ResearchReduceTime, 10) X(FreeDiamond, 11)         \
            X(UnlockNewDrill, 12) X(AirSupport, 13) X(ReplaceProduct, 14) X(GuardianUpgrade, 15)                  \
                X(GuardianCard, 16) X(ConveyorUnlock, 17)
// clang-format on
STRATA_DEFINE_ENUM(AdType, STRATA_AD_TYPES)

// What the player bought in the shop to do without ads.
enum class RemoveADType { None = 0, Inter = 1, Plus = 2 };

// The game's one entry point for video ads, a scene-object singleton. It decides whether an ad may play (the
// remove-ads level, the daily caps of some placements, the pacing of interstitials), starts it through the
// ad-mediation wrapper, mutes the sound while it plays and grants a reward only when the wrapper reports the
// reward as earned: never inside the call that asked for the ad.
class AdManager : public ::game::SingletonMonoBehavior<AdManager> {
    STRATA_COMPONENT(AdManager)
public:
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_AD_KEY";
    static constexpr const char* REWARD_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr const char* INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr const char* REWARD_PLUS_PREFIX = "Reward_Plus_";
    // Rewards per capped placement and day.
    static constexpr int MaxRewardPlusCount = 10;
    // The placements with a daily cap.
    static constexpr std::array<AdType, 7> limitRewardADList{
        AdType::GuardianCard, AdType::GuardianUpgrade,    AdType::spin,       AdType::FreeUpgrade,
        AdType::get_guardian, AdType::ResearchReduceTime, AdType::FreeDiamond};
    // The ad counts that are reported as milestones.
    static constexpr std::array<int, 5> adCountList{1, 5, 10, 15, 20};
    static constexpr float kRewardDelay = 0.1f;

    // Starts the wrapper; called by the SDK bundle when its ad switch is on.
    void Init();
    // Shows a rewarded ad for a placement; `done` runs, a frame or more later, once the reward is earned, and
    // `failed` when the ad could not be displayed. With the Plus level `done` runs at once, without an ad.
    void ShowRewardAD(AdType adType, const std::function<void()>& done, const std::function<void()>& failed = {});
    // Offers an interstitial at a natural break; skipped with a remove-ads level or before the pacing allows.
    void ShowInterstitialAD();
    bool IsMaxRewardPlusCount(AdType adType) const;
    int GetRewardPlusCount(AdType adType) const;
    bool IsRemoveRewardAD() const { return removeADType == RemoveADType::Plus; }
    // The daily reset of the capped placements' counts.
    void ResetRewardPlusCount();
    // A remove-ads product was granted. A grant never lowers the level already bought.
    void RemoveAds(RemoveADType type);
    bool IsRewardADReady();
    bool IsInterstitialADReady();
    void ShowBannerAD();
    void HideBannerAD();
    void OnRewardDoneCallBack();

    int IsRemoveAD() const { return m_isRemoveAD; }
    int RewardAdCount() const { return m_rewardAdCount; }
    int InterstitialAdCount() const { return m_intertitialAdCount; }
    static bool IsCapped(AdType adType);

    // The remove-ads level, read when the manager is created whatever the ad switch says.
    RemoveADType removeADType = RemoveADType::None;
    // An ad is on screen.
    bool IsPlayingAD = false;
    bool initialized = false;
    int resetCount = 0;  // daily resets this run
    // What the game asked for this run (shown or not): rewarded ads by placement order, interstitials.
    int rewardRequests = 0;
    int interstitialRequests = 0;
    AdType lastAdType = AdType::get_guardian;

    // Interstitial pacing: seconds of game time counted, and whether the interval has passed.
    float curInterTime = 0.0f;
    bool isReadyInterTime = false;
    // The name of the placement whose rewarded ad is on screen; empty otherwise.
    std::string AdName;
    AdType showAdType = AdType::get_guardian;
    Bundles::Internal::WaitLogEvent interLogEvent{Bundles::Internal::RequestType::Inter};
    Bundles::Internal::WaitLogEvent rewardLogEvent{Bundles::Internal::RequestType::Reward};

    void onFrame(float dt) override;

protected:
    void Awake() override;
    void onDestroy() override;

private:
    void SetRewardAdCount(int value);
    void SetInterstitialAdCount(int value);
    void SetIsRemoveAD(int value);
    void LogAdCount(const std::string& name, int count);
    void AddRewardPlusCount(AdType adType, int n);
    void ResetInterTime();
    void EndPlaying();
    void OnInterClose();
    void OnInterFailedToShow();
    void OnRVClose();
    void OnRVRewardUser();
    void OnRVFailedToShow();

    int m_isRemoveAD = 0;
    int m_rewardAdCount = 0;
    int m_intertitialAdCount = 0;
    std::function<void()> rewardDoneCallBack;
    std::function<void()> rewardFailedCallBack;
    // The reward routines waiting their 0.1 s, as seconds left.
    std::vector<float> rewardRoutines_;
    std::vector<std::function<void()>> unsubscribe_;
    engine::Ref<Bundles::Internal::AdsHandler> handler_;
};

}  // namespace game::ZarnGames
