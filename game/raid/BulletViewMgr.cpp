#include "game/raid/BulletViewMgr.h"

#include "game/raid/EnemyInfo.h"
#include "game/raid/SoldierInfo.h"

namespace game {

void BulletViewMgr::Init() {
    inFlight.clear();
    InitMsg();
}

template <class F>
void BulletViewMgr::EachMsg(F&& f) {
    f(SendType::CreateSoldierBullet, Listener<&BulletViewMgr::OnCreateSoldierBullet>(this));
    f(SendType::CreateEnemyBullet, Listener<&BulletViewMgr::OnCreateEnemyBullet>(this));
    f(SendType::CreateAirSupportBullet, Listener<&BulletViewMgr::OnCreateAirSupportBullet>(this));
}

void BulletViewMgr::InitMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void BulletViewMgr::ClearMsg() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

void BulletViewMgr::OnCreateSoldierBullet(const Args& args) {
    SoldierInfo* shooter = nullptr;
    EnemyInfo* target = nullptr;
    if (!ArgAt(args, 0, shooter) || !ArgAt(args, 1, target)) return;
    inFlight.push_back({Kind::Soldier, shooter, target});
}

void BulletViewMgr::OnCreateEnemyBullet(const Args& args) {
    SoldierInfo* target = nullptr;
    EnemyInfo* shooter = nullptr;
    if (!ArgAt(args, 0, target) || !ArgAt(args, 1, shooter)) return;
    inFlight.push_back({Kind::Enemy, target, shooter});
}

void BulletViewMgr::OnCreateAirSupportBullet(const Args& args) {
    EnemyInfo* target = nullptr;
    if (!ArgAt(args, 0, target)) return;
    inFlight.push_back({Kind::AirSupport, nullptr, target});
}

void BulletViewMgr::Update() {
    if (inFlight.empty()) return;
    // A hit may fire new shots (a death ends the raid, a revival...): they land on the next frame.
    landing.swap(inFlight);
    for (const Shot& shot : landing) {
        switch (shot.kind) {
        case Kind::Soldier: Send::SendMsg(SendType::SoldierHit, MakeArgs(shot.enemy, shot.soldier)); break;
        case Kind::Enemy: Send::SendMsg(SendType::EnemyHit, MakeArgs(shot.enemy, shot.soldier)); break;
        case Kind::AirSupport: Send::SendMsg(SendType::AirSupportHit, MakeArgs(shot.enemy)); break;
        }
    }
    landing.clear();
}

}  // namespace game
