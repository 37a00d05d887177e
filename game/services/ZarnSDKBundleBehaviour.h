#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/services/SDKBundleSettings.h"
#include "game/services/ZarnLog.h"

namespace game::ZarnGames::Bundles::Internal {

// The bundle's start-up, on a root object of the first scene: on creation, before the game's own start-up, it
// loads the settings and starts the log, the analytics routing, the attribution service, the ad manager and the
// analytics service, and adds the play-time tracker.
class ZarnSDKBundleBehaviour : public engine::Component {
    STRATA_COMPONENT(ZarnSDKBundleBehaviour)
public:
    static constexpr const char* TAG = "ZarnSDKBundle";

    ZarnLogLevel zarnLogLevel = ZarnLogLevel::DEBUG;

    void onCreate() override;
    void onPause(bool paused) override;

    // The start-up that ran, or null.
    static ZarnSDKBundleBehaviour* Current();
    bool Started() const { return started_; }

private:
    std::shared_ptr<const SDKBundleSettings> settings_;
    bool started_ = false;
};

}  // namespace game::ZarnGames::Bundles::Internal
