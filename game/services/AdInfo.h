#pragma once

#include <string>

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

}  // namespace game::ZarnGames::Bundles::Internal
