#pragma once

#include <functional>

#include "game/services/AdManager.h"

namespace testing_support {

// Frames enough for an ad of no length to be displayed, pay its reward (0.1 s later) and close.
constexpr int kAdFrames = 12;

// Starts the ad manager and its network as the bundle's start-up does, and steps `frame` until a rewarded ad
// is loaded: for fixtures that build the game's parts without the bundle.
inline void startAds(const std::function<void()>& frame) {
    auto* ads = game::ZarnGames::AdManager::Instance();
    ads->Init();
    for (int i = 0; i < 10 && !ads->IsRewardADReady(); ++i) frame();
}

// Steps `frame` until an ad asked for has paid and closed.
inline void watchAd(const std::function<void()>& frame) {
    for (int i = 0; i < kAdFrames; ++i) frame();
}

}  // namespace testing_support
