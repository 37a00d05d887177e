/*
 * Schedules local reminders through the engine's notification service and clears them again. The
 * component registers itself as the scene's singleton on creation and then opens the game's
 * channel; the static calls take no instance and look it up through manager() where they need one.
 * Scheduling requires both API level 21 and a live manager, while clearing requires only the
 * level.
 */
#include "game/services/NotificationsMgr.h"

#include <typeindex>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/text/DateTime.h"
#include "game/core/GameContext.h"

namespace game {

STRATA_REGISTER_COMPONENT(NotificationsMgr);

namespace {
engine::NotificationService& facility() { return engine::Engine::current().services().notifications(); }
}  // namespace

NotificationsMgr* NotificationsMgr::manager() {
    auto* ctx = GameContext::currentOrNull();
    if (!ctx) return nullptr;
    return static_cast<NotificationsMgr*>(ctx->sceneSingleton(std::type_index(typeid(NotificationsMgr))));
}

int NotificationsMgr::GetSDKInt() {
    return engine::Engine::current().services().bridge().getStaticInt(engine::Services::kBuildVersionClass, "SDK_INT");
}

void NotificationsMgr::onCreate() {
    // Registration comes before the level check, so manager() finds the component even on a device
    // where the channel is not opened.
    GameContext::current().setSceneSingleton(std::type_index(typeid(NotificationsMgr)), this);
    const int level = GetSDKInt();
    if (level < kMinApiLevel) {
        engine::logInfo("【Skip NotificationsMgr Init :" + std::to_string(level));
        return;
    }
    facility().initialize({{ChannelId, "Default Game Channel", "Generic notifications"}});
}

void NotificationsMgr::onDestroy() {
    // Only the registered instance clears the slot, so destroying another copy leaves the live one
    // in place. A match also proves that a context exists, because manager() returns null without
    // one.
    if (manager() == this)
        GameContext::currentOrNull()->setSceneSingleton(std::type_index(typeid(NotificationsMgr)), nullptr);
}

void NotificationsMgr::SendNotification(const std::string& title, const std::string& body,
                                        const engine::CivilTime& deliveryTime, int id, std::optional<int> badgeNumber,
                                        bool reschedule, const std::string& channelId, const std::string& smallIcon,
                                        const std::string& largeIcon) {
    if (GetSDKInt() < kMinApiLevel || !manager()) return;
    engine::NotificationService::Notification n;
    n.id = id;
    n.title = title;
    n.body = body;
    // An empty channel id falls back to the channel opened in onCreate.
    n.group = channelId.empty() ? ChannelId : channelId;
    n.deliveryTime = deliveryTime;
    n.badgeNumber = badgeNumber;
    n.smallIcon = smallIcon;
    n.largeIcon = largeIcon;
    auto& pending = facility().schedule(std::move(n));
    pending.reschedule = reschedule;
    engine::logInfo("【Queued】 event with ID \"" + std::to_string(id) + "\" at time " +
                    engine::text::formatDateTimeUS(deliveryTime));
}

void NotificationsMgr::CleanNotification() {
    if (GetSDKInt() < kMinApiLevel) return;
    facility().dismissAllDisplayed();
    facility().cancelAllScheduled();
}

}  // namespace game
