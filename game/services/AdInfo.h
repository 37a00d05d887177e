#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/services/AdNetwork.h"
#include "game/core/GameContext.h"

namespace game::ZarnGames::Bundles::Internal {

// What the ad-mediation service says about a shown ad when it reports the revenue it paid.
struct AdInfo {
    std::string adUnitId;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // US dollars
};

// The mediation platform's name sent with revenue.
inline constexpr const char* kAdPlatformName = "SimMediation";

// Hands the revenue the ad network reports for every kind of ad to `onPaid`, as long as a game runs.
inline void SubscribeAdRevenue(void (*onPaid)(const std::string& adUnitId, const AdInfo& info)) {
    auto& ads = engine::Engine::current().services().ads();
    auto forward = [onPaid](const std::string& unit, const engine::AdNetworkService::AdInfo& i) {
        if (GameContext::currentOrNull())
            onPaid(unit, AdInfo{i.adUnitId, i.adFormat, i.networkName, i.placement, i.revenue});
    };
    ads.Interstitial.RevenuePaid.add(forward);
    ads.Rewarded.RevenuePaid.add(forward);
    ads.Banner.RevenuePaid.add(forward);
}

}  // namespace game::ZarnGames::Bundles::Internal
