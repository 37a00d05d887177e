#include "game/raid/AirSupportView.h"

#include "engine/log/Log.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"

namespace game {

void AirSupportView::SetData(FloorInfo* floor) {
    isRotate = false;
    rotateLeft = -1.0f;
    floorInfo = nullptr;
    FlyToFloor(floor, true);
    shown = true;
}

void AirSupportView::FlyToFloor(FloorInfo* floor, bool isStart) {
    if (!floor) {
        engine::logError("FlyToFloor FloorInfo is null!");
        return;
    }
    if (floor == floorInfo) return;
    floorInfo = floor;
    State = AirSupportState::FlyToTarget;
    moveLeft = isStart ? ENTER_TIME : MOVE_TIME;
}

void AirSupportView::Update(float dt) {
    if (soundLeft > 0.0f) {
        soundLeft -= dt;
        if (soundLeft <= 0.0f) ShowSound = true;
    }
    if (State == AirSupportState::FlyToTarget && moveLeft > 0.0f) {
        moveLeft -= dt;
        if (moveLeft <= 0.0f) State = AirSupportState::Use;
    }
    if (rotateLeft >= 0.0f) {
        rotateLeft -= dt;
        if (rotateLeft < 0.0f) Fire();
    }
    if (State != AirSupportState::Use) return;
    curTime += dt;
    if (curTime >= CD_TIME) {
        curTime = 0.0f;
        ATK();
    }
}

void AirSupportView::ATK() {
    EnemyInfo* target = EnemyMgr::Instance().GetAliveEnemy();
    if (!target || target->State == EnemyState::WaitStart || target->State == EnemyState::MoveStart) return;
    if (!isRotate) {
        engine::logInfo("[raid] the helicopter opens fire");
        // The first volley leaves once the helicopter has tilted into its firing pose.
        isRotate = true;
        rotateLeft = ROTATE_TIME;
        return;
    }
    Fire();
}

void AirSupportView::Fire() {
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
    State = AirSupportState::FlyToTarget;
    ShowSound = true;
    soundLeft = 0.0f;
    ClearData();
}

void AirSupportView::ClearData() {
    curTime = 0.0f;
    moveLeft = 0.0f;
    rotateLeft = -1.0f;
    isRotate = false;
    floorInfo = nullptr;
    State = AirSupportState::None;
    shown = false;
}

}  // namespace game
