#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"

namespace game::ZarnGames::Bundles::Internal {

// A parameter dictionary as the game hands it on: names and value texts, in order.
using EventDict = std::vector<std::pair<std::string, std::string>>;

// The app-events service wrapper: events that come before the service has started wait in memory and go out
// once its start-up callback came.
class AppEventsMgr : public ::game::Singleton<AppEventsMgr> {
public:
    bool isInit = false;
    std::vector<std::string> storedEvent;
    std::vector<std::pair<std::string, EventDict>> storedComplexEvent;

    void Init();
    void InitCallback();
    void OnHideGame(bool isGameShown);
    void Log_Event(const std::string& eventName, const std::string& param, const std::string& obj);
    void Log_Event(const std::string& eventName, const EventDict& dict);
    void TrackEvent(const std::string& eventName, const EventDict* dict);
    void TrackStoredEvent();
};

}  // namespace game::ZarnGames::Bundles::Internal
