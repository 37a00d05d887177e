#pragma once

#include <vector>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class EnemyInfo;
class SoldierInfo;

// The raid's shots. Until the bullet views land no shot has a model to fly, so every shot lands the way a shot
// without models does: at once, with both sides of the shot, here at the view step of the frame it was fired in
// (after the raid logic has stepped, so no list of the logic changes under its walk). A helicopter volley hits
// once.
class BulletViewMgr : public Singleton<BulletViewMgr> {
public:
    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void Update();

    enum class Kind { Soldier, Enemy, AirSupport };
    struct Shot {
        Kind kind;
        SoldierInfo* soldier;
        EnemyInfo* enemy;
    };
    // Shots fired and not landed yet, in firing order.
    const std::vector<Shot>& InFlight() const { return inFlight; }

private:
    void OnCreateSoldierBullet(const Args& args);
    void OnCreateEnemyBullet(const Args& args);
    void OnCreateAirSupportBullet(const Args& args);
    template <class F>
    void EachMsg(F&& f);

    std::vector<Shot> inFlight;
    std::vector<Shot> landing;
};

}  // namespace game
