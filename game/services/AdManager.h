#pragma once

#include <functional>

#include "engine/core/Enum.h"
#include "game/core/LocalSave.h"
#include "game/core/Singleton.h"

namespace game::ZarnGames {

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

// The game's one entry point for video ads, a scene-object singleton. Until the ad service exists a rewarded
// ad counts as watched at once, so every reward path is reachable; the ad itself comes later.
class AdManager : public ::game::SingletonMonoBehavior<AdManager> {
    STRATA_COMPONENT(AdManager)
public:
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_AD_KEY";

    // Started by the SDK bundle when its ad switch is on.
    void Init() { initialized = true; }
    // Runs `done` once the reward is earned.
    void ShowRewardAD(AdType adType, const std::function<void()>& done, const std::function<void()>& failed = {}) {
        (void)failed;
        lastAdType = adType;
        ++rewardAdsShown;
        if (done) done();
    }
    void ShowInterstitialAD() { ++interstitialsShown; }
    void ResetRewardPlusCount() { ++resetCount; }

    // The remove-ads level, read when the manager is created whatever the ad switch says.
    RemoveADType removeADType = RemoveADType::None;
    // An ad is on screen.
    bool IsPlayingAD = false;
    bool initialized = false;
    int resetCount = 0;  // how often the daily caps were reset this run
    int rewardAdsShown = 0;
    int interstitialsShown = 0;
    AdType lastAdType = AdType::get_guardian;

protected:
    void Awake() override {
        const int level = LocalSave::GetInt(REMOVE_AD_KEY, 0);
        removeADType = level >= 2 ? RemoveADType::Plus : level == 1 ? RemoveADType::Inter : RemoveADType::None;
    }
};

}  // namespace game::ZarnGames
