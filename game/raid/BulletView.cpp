/*
 * Moves a shot at constant speed along x and reports the hit by message once its flight time has
 * passed; no collision is tested. SetData works out direction and time, SetInfo names the shooter
 * and robber, and Update flies the shot, then hits and clears it. Clearing hands the bullet back
 * to BulletViewMgr for another use.
 */
#include "game/raid/BulletView.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/core/Send.h"
#include "game/raid/BulletViewMgr.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/SoldierInfo.h"

namespace game {

BulletView::BulletView(engine::SceneObject* itemGO, BulletType type) : CurBulletType(type), itemGO_(itemGO) {
    if (itemGO) itemGO->setActive(false);
}

// An immediate hit reports the infos held at that moment, so they must be set before this call for
// that case.
void BulletView::SetData(engine::SceneObject* spawnTR, engine::SceneObject* targetTR) {
    targetTR_ = engine::Ref<engine::SceneObject>(targetTR);
    curTime = 0.0f;
    if (!spawnTR || !targetTR) {
        // Nothing to fly between: the shot arrives now, with its guardian and robber, so its damage is dealt.
        Hit();
        ClearData();
        return;
    }
    const glm::vec3 from = spawnTR->transform().position();
    const float dx = targetTR->transform().position().x - from.x;
    // The bullet heads for its target along x; the fixed direction of its kind holds when they are level.
    if (dx > 0.0f)
        dir = dirEnemy;
    else if (dx < 0.0f)
        dir = dirSoldier;
    else
        dir = CurBulletType == BulletType::Enemy ? dirEnemy : dirSoldier;
    // Fixed at launch from the x distance alone, so a target that moves later changes nothing. A
    // distance of 3 at speed 6 takes 0.5 s; level objects give 0 and hit on the first Update.
    moveTime = std::fabs(dx) / speed;
    if (engine::SceneObject* go = itemGO_.get()) {
        go->transform().setPosition(from);
        go->transform().setRotation(spawnTR->transform().rotation());
    }
    State = ItemState::InUse;
}

void BulletView::SetInfo(SoldierInfo* soldier, EnemyInfo* enemy) {
    CurSoldierInfo = soldier;
    CurEnemyInfo = enemy;
    // The model appears only when SetData has already put the shot in flight.
    if (State == ItemState::InUse && itemGO_) itemGO_->setActive(true);
}

void BulletView::Update(float dt) {
    if (State != ItemState::InUse) return;
    // Tested before time is added, so the hit comes one call after the time is reached: with 0.05
    // s of flight and frames of 0.02 s, three calls move the bullet and the fourth hits.
    if (curTime < moveTime) {
        curTime += dt;
        CheckHit(dt);
        return;
    }
    curTime = 0.0f;
    // Must precede ClearData, which empties the infos the message carries.
    Hit();
    ClearData();
}

void BulletView::CheckHit(float dt) {
    if (engine::SceneObject* go = itemGO_.get())
        go->transform().setPosition(go->transform().position() + dir * speed * dt);
}

void BulletView::Hit() {
    switch (CurBulletType) {
    case BulletType::Soldier: Send::SendMsg(SendType::SoldierHit, MakeArgs(CurEnemyInfo, CurSoldierInfo)); break;
    case BulletType::Enemy: Send::SendMsg(SendType::EnemyHit, MakeArgs(CurEnemyInfo, CurSoldierInfo)); break;
    case BulletType::AirSupport:
        // A helicopter shot with IsHit false ends without a message; the other kinds do not look
        // at the flag.
        if (IsHit) Send::SendMsg(SendType::AirSupportHit, MakeArgs(CurEnemyInfo));
        break;
    case BulletType::None: break;
    }
}

void BulletView::ClearData() {
    targetTR_ = {};
    CurSoldierInfo = nullptr;
    CurEnemyInfo = nullptr;
    State = ItemState::None;
    // Back to the default, so a miss does not carry over to the bullet's next flight.
    IsHit = true;
    BulletViewMgr::Instance().Release(this);
    if (engine::SceneObject* go = itemGO_.get()) go->setActive(false);
}

}  // namespace game
