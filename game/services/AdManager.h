#pragma once

#include <functional>

#include "engine/core/Enum.h"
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

// The game's one entry point for video ads, a scene-object singleton. Until the ad service exists a rewarded
// ad counts as watched at once, so every reward path is reachable; the ad itself comes later.
class AdManager : public ::game::SingletonMonoBehavior<AdManager> {
    STRATA_COMPONENT(AdManager)
public:
    // Runs `done` once the reward is earned.
    void ShowRewardAD(AdType adType, const std::function<void()>& done, const std::function<void()>& failed = {}) {
        (void)failed;
        lastAdType = adType;
        ++rewardAdsShown;
        if (done) done();
    }
    void ShowInterstitialAD() { ++interstitialsShown; }
    void ResetRewardPlusCount() { ++resetCount; }

    int resetCount = 0;  // how often the daily caps were reset this run
    int rewardAdsShown = 0;
    int interstitialsShown = 0;
    AdType lastAdType = AdType::get_guardian;
};

}  // namespace game::ZarnGames
