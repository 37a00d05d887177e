#pragma once

#include <memory>
#include <vector>

#include "game/core/Send.h"
#include "game/core/Singleton.h"
#include "game/raid/BulletView.h"

namespace engine {
class SceneObject;
}

namespace game {

class EnemyInfo;
class SoldierInfo;

// The raid's shots: each shot the raid logic announces becomes a bullet that flies from the shooter's muzzle
// point to its target and deals the shot's damage when it arrives; a shot whose shooter or target has no model
// on screen lands at once. A helicopter volley shows a bullet per gun and hits once. Bullets are made on first
// need and reused by kind for the run.
class BulletViewMgr : public Singleton<BulletViewMgr> {
public:
    BulletViewMgr();
    ~BulletViewMgr();

    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void Update();

    BulletView* CreateBullet(BulletType type);
    // A landed bullet leaves the flight list for the free list (once).
    void Release(BulletView* bullet);

    // Bullets in flight, in firing order, and the free ones.
    std::vector<BulletView*> BulletUseViewList;
    std::vector<BulletView*> BulletWaitList;

private:
    void OnCreateSoldierBullet(const Args& args);
    void OnCreateEnemyBullet(const Args& args);
    void OnCreateAirSupportBullet(const Args& args);
    void Shoot(BulletType type, SoldierInfo* soldier, EnemyInfo* enemy);
    template <class F>
    void EachMsg(F&& f);

    std::vector<std::unique_ptr<BulletView>> bullets_;
};

}  // namespace game
