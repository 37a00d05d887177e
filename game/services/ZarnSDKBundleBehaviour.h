#pragma once

#include <string>

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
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
    void onFrame(float dt) override;

    // The frame-rate label (only with the settings' enableFPS).
    float fps = 0.0f;
    std::string fpsText;
    float curTime = 0.0f;
    double lastUpdate = 0.0;

    // The start-up that ran, or null.
    static ZarnSDKBundleBehaviour* Current();
    bool Started() const { return started_; }

private:
    void MakeFpsLabel();
    std::shared_ptr<const SDKBundleSettings> settings_;
    engine::ui::Text* fpsLabel_ = nullptr;
    bool started_ = false;
};

}  // namespace game::ZarnGames::Bundles::Internal
