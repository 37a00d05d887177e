/*
 * Sends app events to the service, or holds them in two lists until it has started. Init starts
 * the service, and its callback activates the app and empties the lists; once the service is up, a
 * further Init just activates the app again. Both Log_Event forms end in TrackEvent, which chooses
 * between sending and storing.
 */
#include "game/services/AppEventsMgr.h"

#include "engine/Engine.h"
#include "game/services/ZarnLog.h"

namespace game::ZarnGames::Bundles::Internal {

namespace {
engine::AppEventsService& service() { return engine::Engine::current().services().appEvents(); }
constexpr const char* kTag = "AppEventsMgr";
}  // namespace

void AppEventsMgr::Init() {
    if (service().isInitialized()) {
        service().activateApp();
        return;
    }
    service().init([] { AppEventsMgr::Instance().InitCallback(); },
                   [](bool shown) { AppEventsMgr::Instance().OnHideGame(shown); });
}

void AppEventsMgr::InitCallback() {
    // Set even when the start failed: it says that the callback came, not that the service runs.
    // The next resume then calls Init, which tries the start again.
    isInit = true;
    if (service().isInitialized()) {
        service().activateApp();
        TrackStoredEvent();
        ZarnLog::Log(kTag, "app events service started");
    } else {
        ZarnLog::LogE(kTag, "Failed to Initialize the app events service");
    }
}

void AppEventsMgr::OnHideGame(bool isGameShown) {
    // False freezes game time at scale 0; true sets it to 1, whatever scale was in force before.
    engine::Engine::current().clock().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

void AppEventsMgr::Log_Event(const std::string& eventName, const std::string& param, const std::string& obj) {
    if (!param.empty() && !obj.empty()) {
        EventDict dict{{param, obj}};
        TrackEvent(eventName, &dict);
    } else {
        TrackEvent(eventName, nullptr);
    }
}

void AppEventsMgr::Log_Event(const std::string& eventName, const EventDict& dict) { TrackEvent(eventName, &dict); }

void AppEventsMgr::TrackEvent(const std::string& eventName, const EventDict* dict) {
    if (service().isInitialized()) {
        service().logAppEvent(eventName, dict ? *dict : EventDict{});
        return;
    }
    // Plain events and events with a dictionary wait in separate lists, so their order among each
    // other is lost when they are replayed.
    if (dict)
        storedComplexEvent.emplace_back(eventName, *dict);
    else
        storedEvent.push_back(eventName);
}

void AppEventsMgr::TrackStoredEvent() {
    for (const auto& name : storedEvent) service().logAppEvent(name);
    storedEvent.clear();
    for (const auto& [name, dict] : storedComplexEvent) service().logAppEvent(name, dict);
    storedComplexEvent.clear();
}

}  // namespace game::ZarnGames::Bundles::Internal
