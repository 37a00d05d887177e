#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Civil.h"

namespace game {

// The bridge to the local-notifications facility: opens the game's channel at start-up and schedules and
// clears reminders. Below API level 21 every operation does nothing.
class NotificationsMgr : public engine::Component {
    STRATA_COMPONENT(NotificationsMgr)
public:
    static constexpr const char* ChannelId = "game_channel_0";
    static constexpr int kMinApiLevel = 21;

    void onCreate() override;
    void onDestroy() override;

    static void SendNotification(const std::string& title, const std::string& body,
                                 const engine::CivilTime& deliveryTime, int id, std::optional<int> badgeNumber,
                                 bool reschedule, const std::string& channelId, const std::string& smallIcon,
                                 const std::string& largeIcon);
    static void CleanNotification();
    static int GetSDKInt();

    // The live manager of the scene (the facility's component sits on its object), or null.
    static NotificationsMgr* manager();
};

}  // namespace game
