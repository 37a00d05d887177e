#pragma once

#include <string>

#include "engine/services/Store.h"
#include "game/core/Singleton.h"
#include "game/services/AdInfo.h"
#include "game/services/AppEventsMgr.h"

namespace game::ZarnGames::Bundles::Internal {

// The attribution service wrapper: events, and the revenue of every kind of shown ad.
class AttributionMgr : public ::game::Singleton<AttributionMgr> {
public:
    void Init();
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const EventDict& args);
    void OnPaidEvent(const std::string& adUnitId, const AdInfo& info);
    // A granted store purchase, always reported as new (restores included).
    void InAppPurchase(const engine::StoreProduct& product);
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
};

}  // namespace game::ZarnGames::Bundles::Internal
