/*
 * Turns the three shot messages into flying bullets and steps them on every Update. A handler
 * unpacks the two sides, takes a bullet from CreateBullet, gives it the sides with SetInfo and
 * launches it with SetData. Update moves the bullets in BulletUseViewList, and Release passes a
 * landed one on to BulletWaitList. Both lists hold bare pointers to objects that bullets_ owns, so
 * those pointers stay good while the manager lives. Init has to run before a shot message can be
 * heard, and ClearMsg undoes its registrations.
 */
#include "game/raid/BulletViewMgr.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/ParticleMgr.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyView.h"
#include "game/raid/EnemyViewMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierView.h"
#include "game/raid/SoldierViewMgr.h"
#include "game/raid/WeaponProxy.h"

namespace game {

namespace {

// Scale and rotation are set on every call, so the flash does not depend on what its transform
// held before. Without a muzzle there is simply no flash.
void muzzleFire(engine::SceneObject* muzzle, const glm::vec3& euler) {
    if (!muzzle) return;
    engine::SceneObject* fx =
        ParticleMgr::Instance().CreateParticle(ParticleType::Fire, &muzzle->transform(), glm::vec3(0.0f));
    if (!fx) return;
    fx->transform().setLocalScale(glm::vec3(1.0f));
    fx->transform().setLocalEuler(euler);
}

}  // namespace

BulletViewMgr::BulletViewMgr() = default;
BulletViewMgr::~BulletViewMgr() = default;

void BulletViewMgr::Init() { InitMsg(); }

// One table serves both registering and unregistering, so a message added here is also taken off
// again by ClearMsg.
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

BulletView* BulletViewMgr::CreateBullet(BulletType type) {
    BulletView* bullet = nullptr;
    // A free bullet is reused only for its own kind, because the kind is handed over just once, to
    // the constructor.
    auto free = std::find_if(BulletWaitList.begin(), BulletWaitList.end(),
                             [type](BulletView* b) { return b->CurBulletType == type; });
    if (free != BulletWaitList.end()) {
        bullet = *free;
        BulletWaitList.erase(free);
    } else {
        engine::SceneObject* go = ObjectPool::Instance().Get("Bullet", "Bullet", false);
        bullets_.push_back(std::make_unique<BulletView>(go, type));
        bullet = bullets_.back().get();
    }
    // Release ignores a bullet outside this list, so the bullet has to be in it before SetData,
    // which can land the shot at once.
    BulletUseViewList.push_back(bullet);
    return bullet;
}

void BulletViewMgr::Release(BulletView* bullet) {
    auto it = std::find(BulletUseViewList.begin(), BulletUseViewList.end(), bullet);
    // A second call for the same bullet ends here, which keeps it from standing twice in the free
    // list and being handed out for two shots.
    if (it == BulletUseViewList.end()) return;
    BulletUseViewList.erase(it);
    BulletWaitList.push_back(bullet);
}

void BulletViewMgr::Shoot(BulletType type, SoldierInfo* soldier, EnemyInfo* enemy) {
    BulletView* bullet = CreateBullet(type);
    SoldierView* guard = SoldierViewMgr::Instance().GetViewFromInfo(soldier);
    EnemyView* robber = EnemyViewMgr::Instance().GetViewFromInfo(enemy);
    engine::SceneObject* guardPoint = guard ? guard->BulletTR() : nullptr;
    engine::SceneObject* robberPoint = robber ? robber->BulletTR() : nullptr;
    const bool fromGuard = type == BulletType::Soldier;
    WeaponProxy* weapon =
        fromGuard ? (guard ? guard->WeapoProxy() : nullptr) : (robber ? robber->WeapoProxy() : nullptr);
    if (weapon) muzzleFire(weapon->FireGO(), glm::vec3(0.0f));
    // The shot knows both sides before it may land at once.
    bullet->SetInfo(soldier, enemy);
    if (fromGuard)
        bullet->SetData(guardPoint, robberPoint);
    else
        bullet->SetData(robberPoint, guardPoint);
    if (bullet->State == ItemState::InUse) bullet->SetInfo(soldier, enemy);
}

void BulletViewMgr::OnCreateSoldierBullet(const Args& args) {
    SoldierInfo* shooter = nullptr;
    EnemyInfo* target = nullptr;
    if (!ArgAt(args, 0, shooter) || !ArgAt(args, 1, target)) return;
    Shoot(BulletType::Soldier, shooter, target);
}

// The guardian comes first in both messages: here argument 0 is the target, in a guardian's shot
// it is the shooter.
void BulletViewMgr::OnCreateEnemyBullet(const Args& args) {
    SoldierInfo* target = nullptr;
    EnemyInfo* shooter = nullptr;
    if (!ArgAt(args, 0, target) || !ArgAt(args, 1, shooter)) return;
    Shoot(BulletType::Enemy, target, shooter);
}

void BulletViewMgr::OnCreateAirSupportBullet(const Args& args) {
    EnemyInfo* target = nullptr;
    std::vector<engine::Transform*>* guns = nullptr;
    if (!ArgAt(args, 0, target)) return;
    // The gun list is optional, so the result is not checked; a null or empty list takes the
    // single-bullet branch below.
    ArgAt(args, 1, guns);
    EnemyView* robber = EnemyViewMgr::Instance().GetViewFromInfo(target);
    engine::SceneObject* robberGO = robber ? robber->ItemGO() : nullptr;
    if (!guns || guns->empty()) {
        // No guns to show: the volley still hits once.
        BulletView* bullet = CreateBullet(BulletType::AirSupport);
        bullet->SetInfo(nullptr, target);
        bullet->SetData(nullptr, robberGO);
        return;
    }
    for (size_t i = 0; i < guns->size(); ++i) {
        engine::Transform* gun = (*guns)[i];
        BulletView* bullet = CreateBullet(BulletType::AirSupport);
        // With three guns, bullet 0 gets true and bullets 1 and 2 get false, so the volley's
        // damage is not tripled. The flag must be set before SetData, which can land the bullet.
        bullet->IsHit = i == 0;
        if (gun) muzzleFire(gun->object(), glm::vec3(0.0f, 90.0f, 0.0f));
        bullet->SetInfo(nullptr, target);
        bullet->SetData(gun ? gun->object() : nullptr, robberGO);
        if (bullet->State == ItemState::InUse) bullet->SetInfo(nullptr, target);
    }
}

void BulletViewMgr::Update() {
    if (BulletUseViewList.empty()) return;
    const float dt = engine::Engine::current().clock().delta();
    // Landing moves bullets out of the flight list, and a hit may fire new shots (they first move next frame).
    const std::vector<BulletView*> flying = BulletUseViewList;
    for (BulletView* bullet : flying)
        if (bullet->State == ItemState::InUse) bullet->Update(dt);
}

}  // namespace game
