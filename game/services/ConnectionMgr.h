#pragma once

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

// Reminds players who play offline to go online: once factory 1 has a second unlocked floor it tests the
// device's reachability every minute of play; two failed tests open the no-network reminder, five successful
// tests in a row end the testing for the run. Remove-ads owners always count as online.
class ConnectionMgr : public SingletonMonoBehavior<ConnectionMgr> {
    STRATA_COMPONENT(ConnectionMgr)
public:
    bool inCheck = false;
    float curTime = 0;
    float checkTime = 60;
    int notLinkCount = 0;
    int maxNotLinkCount = 2;
    int linkCount = 0;
    int maxLinkCount = 5;
    bool hasNet = true;

    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void StartBattle() { CheckNetwork(); }
    void CheckNetwork();
    // The frame step, called by the start-up's frame loop while play runs.
    void OnUpdate(float dt);
    bool HasInternet() const;

    void onDestroy() override { ClearMsg(); }

private:
    void OnFloorUnlock(const Args&) { CheckNetwork(); }
};

}  // namespace game
