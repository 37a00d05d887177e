#pragma once

#include <memory>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class AirSupportView;

// Air support for one raid, bought with a rewarded ad in the raid panel: the helicopter starts at the current
// factory's first floor when the panel closes, follows the floors robbers land on and fires until the raid ends.
class AirSupportMgr : public Singleton<AirSupportMgr> {
public:
    AirSupportMgr();
    ~AirSupportMgr();

    void Init();
    void Clear();
    void Update();
    void CreateAirSupport();
    void RecycleAirSupport();

    bool IsAirSupport() const { return m_isAirSupport; }
    // Sends AirSupportChange; not saved, so a restart ends air support.
    void SetIsAirSupport(bool value);

    std::unique_ptr<AirSupportView> itemView;

private:
    void OnShowAirSupport(const Args& args);
    void OnCheckAirSupport(const Args& args);
    void OnEnemyJumpComplete(const Args& args);
    void OnRaidEnd(const Args& args);
    template <class F>
    void EachMsg(F&& f);

    bool m_isAirSupport = false;
};

}  // namespace game
