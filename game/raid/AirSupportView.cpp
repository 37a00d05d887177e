/*
 * Flies the helicopter between floors and times its volleys. The countdowns in Update decide when
 * it arrives and fires, while tweens only move the model, so the logic also runs without one.
 * SetData starts a visit and FlyToFloor sets each target; on arrival the state becomes Use and ATK
 * is called at each cooldown. Recycle plays the leave clip, whose "Complete" event starts the
 * flight out, and ClearData then hides the model and forgets the floor.
 */
#include "game/raid/AirSupportView.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/raid/AnimCallBack.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/FloorView.h"

namespace game {

AirSupportView::AirSupportView(engine::SceneObject* itemGO) : itemGO_(itemGO) {
    engine::SceneObject* heli = itemGO ? itemGO->find("attack_heli") : nullptr;
    // Without this child there is no animator and no gun point, and Recycle then clears at once
    // instead of waiting for a clip.
    if (!heli) return;
    anim_ = engine::Ref<engine::Animator>(heli->get<engine::Animator>());
    if (engine::SceneObject* guns = heli->find("FirePos"))
        for (size_t i = 0; i < guns->childCount(); ++i) firePosList.push_back(&guns->child(i)->transform());
    if (auto* cb = heli->get<AnimCallBack>())
        cb->CallBack.push_back([this](std::string_view name) { OnAnimCallBackEvent(name); });
}

void AirSupportView::Show(bool on) {
    shown = on;
    if (itemGO_ && itemGO_->selfActive() != on) itemGO_->setActive(on);
}

glm::vec3 AirSupportView::HoverPoint() const {
    return floorView && floorView->AirSupportTR ? floorView->AirSupportTR->transform().position() : glm::vec3(0.0f);
}

void AirSupportView::MoveTo(const glm::vec3& target, float time, std::function<void()> done) {
    // The running move ends first, so two tweens never pull the model towards different targets.
    MoveTW.kill();
    if (!itemGO_) return;
    MoveTW = engine::tween::moveTo(itemGO_.get(), target, time).ease(engine::Ease::Linear);
    if (done) MoveTW.onComplete(std::move(done));
}

void AirSupportView::SetData(FloorInfo* floor) {
    isRotate = false;
    rotateLeft = -1.0f;
    // If the last leave is still playing, its late "Complete" is now ignored and cannot send the
    // new helicopter away.
    leaving = false;
    MoveTW.kill();
    rotateTW.kill();
    if (itemGO_) itemGO_->transform().setLocalEuler(glm::vec3(0.0f));
    // Forgotten so that FlyToFloor does not take a start on the same floor as last time for a
    // repeat and return early.
    floorInfo = nullptr;
    Show(true);
    FlyToFloor(floor, true);
}

void AirSupportView::FlyToFloor(FloorInfo* floor, bool isStart) {
    if (!floor) {
        engine::logError("FlyToFloor FloorInfo is null!");
        return;
    }
    FactoryView* factory = FactoryViewMgr::Instance().currentFactoryView;
    // Another robber landing on the same floor neither restarts the flight nor interrupts the
    // fire.
    if (floor == floorInfo || !factory) return;
    floorInfo = floor;
    floorView = factory->GetFloorViewWithInfo(floor);
    if (!floorView) {
        Recycle();
        return;
    }
    curTime = 0.0f;
    State = AirSupportState::FlyToTarget;
    // Update counts this down and switches to Use; the tween's end is not what allows firing.
    moveLeft = isStart ? ENTER_TIME : MOVE_TIME;
    const glm::vec3 hover = HoverPoint();
    if (isStart) {
        if (anim_) anim_->fire("Enter");
        // The entry begins 3.1 units to the right: for a hover point at x = 1 the model starts at
        // x = 4.1.
        if (itemGO_) itemGO_->transform().setPosition(hover + glm::vec3(ENTER_OFFSET, 0.0f, 0.0f));
        MoveTo(hover, ENTER_TIME, [this] {
            if (anim_) anim_->fire("EnterComplete");
        });
    } else {
        MoveTo(hover, MOVE_TIME, {});
    }
}

void AirSupportView::Update(float dt) {
    // The shot sound is held back for 0.3 s after it plays, although volleys may come every 0.1 s.
    if (soundLeft > 0.0f) {
        soundLeft -= dt;
        if (soundLeft <= 0.0f) ShowSound = true;
    }
    if (State == AirSupportState::FlyToTarget && moveLeft > 0.0f) {
        moveLeft -= dt;
        if (moveLeft <= 0.0f) State = AirSupportState::Use;
    }
    // A negative value means no tilt is pending. The countdown runs in any state, so flying to
    // another floor does not cancel its volley.
    if (rotateLeft >= 0.0f) {
        rotateLeft -= dt;
        if (rotateLeft < 0.0f) Fire();
    }
    if (State != AirSupportState::Use) return;
    curTime += dt;
    if (curTime >= CD_TIME) {
        // The surplus is dropped and there is at most one volley per call: with frames of 0.04 s
        // the clock passes 0.1 at 0.12, so every third frame fires.
        curTime = 0.0f;
        ATK();
    }
}

void AirSupportView::ATK() {
    EnemyInfo* target = EnemyMgr::Instance().GetAliveEnemy();
    // A robber that is still waiting or running in is not shot at; the next try comes after
    // another cooldown.
    if (!target || target->State == EnemyState::WaitStart || target->State == EnemyState::MoveStart) return;
    // Stays set until SetData or ClearData, so the helicopter tilts once per visit, not on each
    // floor.
    if (!isRotate) {
        engine::logInfo("[raid] the helicopter opens fire");
        // The first volley leaves once the helicopter has tilted into its firing pose.
        isRotate = true;
        rotateLeft = ROTATE_TIME;
        if (itemGO_) rotateTW = engine::tween::rotateTo(itemGO_.get(), glm::vec3(0.0f, 32.0f, 20.0f), ROTATE_TIME);
        return;
    }
    Fire();
}

void AirSupportView::Fire() {
    // Looked up anew, since the robber that started the tilt may be gone when the countdown ends.
    EnemyInfo* target = EnemyMgr::Instance().GetAliveEnemy();
    if (!target) return;
    Send::SendMsg(SendType::CreateAirSupportBullet, MakeArgs(target, &firePosList));
    if (ShowSound) {
        SettingsMgr::Instance().PlaySound(SoundType::Hit);
        ShowSound = false;
        soundLeft = SOUND_TIME;
    }
}

void AirSupportView::Recycle() {
    // With moveLeft at 0 this state never turns into Use, so no volley is fired during the leave.
    State = AirSupportState::FlyToTarget;
    moveLeft = 0.0f;
    rotateLeft = -1.0f;
    MoveTW.kill();
    rotateTW.kill();
    if (itemGO_) itemGO_->transform().setLocalEuler(glm::vec3(0.0f));
    ShowSound = true;
    soundLeft = 0.0f;
    // The leave clip ends with "Complete", which flies the helicopter off; without the clip it goes at once.
    if (!anim_ || !itemGO_ || !itemGO_->treeActive()) {
        ClearData();
        return;
    }
    // Set before the clip starts, because "Complete" only counts while leaving is true.
    leaving = true;
    anim_->fire("Out");
}

void AirSupportView::OnAnimCallBackEvent(std::string_view name) {
    if (name != "Complete" || !leaving) return;
    leaving = false;
    // Without its floor the helicopter hides where it is (recycling again would replay the leave for ever).
    if (!floorView || !floorView->AirSupportTR) {
        ClearData();
        return;
    }
    // floorView is kept through the leave for this hover point; ClearData drops it on arrival.
    MoveTo(HoverPoint() + glm::vec3(ENTER_OFFSET, 0.0f, 0.0f), ENTER_TIME, [this] { ClearData(); });
}

void AirSupportView::ClearData() {
    curTime = 0.0f;
    moveLeft = 0.0f;
    rotateLeft = -1.0f;
    isRotate = false;
    leaving = false;
    floorInfo = nullptr;
    floorView = nullptr;
    MoveTW = {};
    State = AirSupportState::None;
    Show(false);
}

}  // namespace game
