#include "game/scene/CameraViewMgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/routine/Routine.h"
#include "game/core/CoDelegator.h"
#include "game/core/ObjectPool.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/FactoryUI.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {

constexpr float kTopY = 8.9f;     // the top of the drag range
constexpr float kLeftX = -0.65f;  // the left end of the drag range
// The unlock panel of the next floor sits at this height of the screen (from the bottom) when the camera is
// at its lowest, or brought there by the new-floor shortcut: the band between the collect button (its top at a
// quarter of the screen) and the new-floor button (at half) is clear of the heads-up display, and the whole
// panel fits in it.
constexpr float kNextPanelScreenY = 0.4f;
constexpr float kClosestGap = 0.894f;  // two floors
constexpr float kMoveTime = 0.5f;
constexpr float kCameraZ = -13.05f;
// How far the unlock panels stand in front of the camera.
constexpr float kPanelDepth = FactoryUI::kPanelZ - kCameraZ;
constexpr float kLastLockFloorX = 0.17f;
constexpr int kMaxWindowsForDrag = 3;  // the main window and the top bar are always open

// The floor's products take their replacement models once the camera has settled on it.
engine::Routine WaitReplaceComplete(FloorInfo* floor) {
    co_await engine::wait::seconds(0.5);
    Send::SendMsg(SendType::MoveToReplaceComplete, MakeArgs(floor));
}

}  // namespace

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A close fit of exp(-x) that stays stable for any step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Never pass the target: land on it and stop.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

void CameraViewMgr::Init() {
    mainRoot = ObjectPool::Instance().Get("Env", "MainRoot", false);
    if (auto* root = mainRoot.get()) {
        if (auto* camObj = root->find("Main Camera")) {
            m_camera = camObj->get<engine::render::Camera>();
            CameraTR = &camObj->transform();
        }
        if (auto* lightObj = root->find("Directional Light")) m_light = lightObj->get<engine::render::Light>();
    } else {
        engine::logError("MainRoot is null!");
    }
    cameraRef_ = m_camera;
    lightRef_ = m_light;

    auto& device = engine::Engine::current().device();
    if (m_camera && device.screenHeight > 0) {
        const float aspect = static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight);
        m_camera->fieldOfView = aspect > 0.7f ? 55.0f : aspect > 0.5f ? 56.0f : 65.0f;
    }
    targetPos = camreaSpawnPos;
    lastPos = camreaSpawnPos;
    velocity = glm::vec3(0.0f);
    if (CameraAlive()) CameraTR->setPosition(camreaSpawnPos);
    GetHighest();
    FaceFirstPanel();
    InitMsg();
}

void CameraViewMgr::InitMsg() {
    Send::RegisterMsg(SendType::ShowFarm, Listener<&CameraViewMgr::OnShowFarm>(this));
    Send::RegisterMsg(SendType::FloorUnlock, Listener<&CameraViewMgr::OnFloorUnlock>(this));
    // A mine's ground floor whose permit wait is skipped is built without FloorUnlock: the camera follows it all
    // the same, or the next floor's panel would stay behind the collect button.
    Send::RegisterMsg(SendType::SkipFloorUnlockTime, Listener<&CameraViewMgr::OnFloorUnlock>(this));
    Send::RegisterMsg(SendType::CheatCamera, Listener<&CameraViewMgr::OnCheatCamera>(this));
    Send::RegisterMsg(SendType::FactoryChange, Listener<&CameraViewMgr::OnFactoryChange>(this));
    Send::RegisterMsg(SendType::UnlockAllView, Listener<&CameraViewMgr::OnUnlockAllView>(this));
    Send::RegisterMsg(SendType::MoveToOilView, Listener<&CameraViewMgr::OnMoveToOilView>(this));
    Send::RegisterMsg(SendType::CameraToFightFloor, Listener<&CameraViewMgr::OnCameraToFightFloor>(this));
    Send::RegisterMsg(SendType::CameraToLastLockFloor, Listener<&CameraViewMgr::OnCameraToLastLockFloor>(this));
    Send::RegisterMsg(SendType::MoveCameraToDrill, Listener<&CameraViewMgr::OnMoveCameraToDrill>(this));
    Send::RegisterMsg(SendType::MoveCameraToReplace, Listener<&CameraViewMgr::OnMoveCameraToReplace>(this));
    Send::RegisterMsg(SendType::CameraToEnmeyPos, Listener<&CameraViewMgr::OnCameraToEnmeyPos>(this));
}

void CameraViewMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowFarm, Listener<&CameraViewMgr::OnShowFarm>(this));
    Send::UnregisterMsg(SendType::FloorUnlock, Listener<&CameraViewMgr::OnFloorUnlock>(this));
    Send::UnregisterMsg(SendType::SkipFloorUnlockTime, Listener<&CameraViewMgr::OnFloorUnlock>(this));
    Send::UnregisterMsg(SendType::CheatCamera, Listener<&CameraViewMgr::OnCheatCamera>(this));
    Send::UnregisterMsg(SendType::FactoryChange, Listener<&CameraViewMgr::OnFactoryChange>(this));
    Send::UnregisterMsg(SendType::UnlockAllView, Listener<&CameraViewMgr::OnUnlockAllView>(this));
    Send::UnregisterMsg(SendType::MoveToOilView, Listener<&CameraViewMgr::OnMoveToOilView>(this));
    Send::UnregisterMsg(SendType::CameraToFightFloor, Listener<&CameraViewMgr::OnCameraToFightFloor>(this));
    Send::UnregisterMsg(SendType::CameraToLastLockFloor, Listener<&CameraViewMgr::OnCameraToLastLockFloor>(this));
    Send::UnregisterMsg(SendType::MoveCameraToDrill, Listener<&CameraViewMgr::OnMoveCameraToDrill>(this));
    Send::UnregisterMsg(SendType::MoveCameraToReplace, Listener<&CameraViewMgr::OnMoveCameraToReplace>(this));
    Send::UnregisterMsg(SendType::CameraToEnmeyPos, Listener<&CameraViewMgr::OnCameraToEnmeyPos>(this));
}

bool CameraViewMgr::CameraAlive() const { return CameraTR && mainRoot && cameraRef_; }

void CameraViewMgr::Update() {
    UpdateCamera();
    UpdateCloset();
}

void CameraViewMgr::UpdateCamera() {
    if (isCheat || isTipOil || isTipNew || !CanCtrl()) {
        // A press made while the camera was not the player's does not turn into a drag later, so the end of a
        // scripted move or the closing of a window under a held finger never throws the camera back.
        dragging_ = false;
        return;
    }
    auto& engine = engine::Engine::current();
    const auto& input = engine.input();
    if (input.pointerDown()) {
        firstInputPos = input.position();
        lastPos = targetPos;
        dragging_ = true;
    }
    if (input.pointerHeld() && dragging_) {
        inputPos = input.position();
        const auto& device = engine.device();
        const float width = static_cast<float>(std::max(1, device.screenWidth));
        const float height = static_cast<float>(std::max(1, device.screenHeight));
        // Both positions are bottom-left pixels: dragging up raises inputPos.y and lowers the camera.
        targetPos.x = std::clamp(lastPos.x - 2.0f * (inputPos.x - firstInputPos.x) / width, kLeftX, miniPosX);
        targetPos.y =
            std::clamp(lastPos.y - 3.0f * (inputPos.y - firstInputPos.y) / height, std::min(miniPosY, kTopY), kTopY);
    } else if (!input.pointerHeld()) {
        dragging_ = false;
    }

    CameraTR->setPosition(SmoothDamp(CameraTR->position(), targetPos, velocity, smoothTime, engine.clock().delta()));

    if (EnemyMgr::Instance().fightState == EnemyFightState::WaitAttack) {
        const bool near = IsNearEnmeyPos();
        if (near != IsCloseEnemy) {
            IsCloseEnemy = near;
            Send::SendMsg(SendType::CameraPosChange);
        }
    }
}

void CameraViewMgr::UpdateCloset() {
    const bool closest = ClosestLast();
    if (closest == IsClosest) return;
    IsClosest = closest;
    Send::SendMsg(SendType::CameraClosetChange);
}

void CameraViewMgr::GetHighest() {
    const int unlocked = FactoryMgr::Instance().GetUnlcokFloorCount();
    // Follows the next floor's panel rather than the floor spacing alone: from the sixth slot on the panels hang
    // lower, and a fixed bottom would leave the last floors' unlock buttons below the screen.
    miniPosY = PanelViewHeight(FactoryUI::PanelY(std::min(unlocked + 1, FloorInfo::MAX_FLOOR_COUNT)));
}

float CameraViewMgr::PanelViewHeight(float panelY) const {
    // The camera never turns, so a height shifts the picture straight up or down: at the panels' depth the
    // screen spans 2 x depth x tan(fov / 2) world units.
    const float fov = m_camera ? m_camera->fieldOfView : 56.0f;
    const float span = 2.0f * kPanelDepth * std::tan(glm::radians(fov) * 0.5f);
    return panelY + (0.5f - kNextPanelScreenY) * span;
}

void CameraViewMgr::ShowCamera(bool show) {
    if (!mainRoot) {
        engine::logError("MainRoot is null!");
        return;
    }
    mainRoot->setActive(show);
}

bool CameraViewMgr::IsNearEnmeyPos() const { return targetPos == enemyPos; }

bool CameraViewMgr::CanCtrl() const {
    return WindowMgr::Instance().ShownCount() < kMaxWindowsForDrag && CameraAlive() && cameraRef_->enabled();
}

bool CameraViewMgr::ClosestLast() const { return targetPos.y - miniPosY >= kClosestGap; }

float CameraViewMgr::FightHeighOf(const FactoryInfo* target) const {
    FloorInfo* floor = target ? target->GetCurrentFightFloor() : nullptr;
    if (!floor || !floor->RefFloor) return defaultPos.y;
    return FloorHeigh(static_cast<float>(floor->RefFloor->GrindRate));
}

float CameraViewMgr::GetFightHeigh() const { return FightHeighOf(EnemyMgr::Instance().FightFactotryInfo); }

void CameraViewMgr::MoveCamera(const glm::vec3& to, std::function<void()> done) {
    moveTween_.kill();
    // The tween arrives at rest; the glide after it starts from rest too, not with the speed of before.
    velocity = glm::vec3(0.0f);
    if (!CameraAlive()) {
        // Nothing to fly: the move ends at once, as if it had arrived.
        done();
        return;
    }
    moveTween_ = engine::tween::moveTo(*CameraTR, to, kMoveTime).onComplete(std::move(done));
}

void CameraViewMgr::OnShowFarm(const Args& args) {
    bool showFarm = false;
    if (!ArgAt(args, 0, showFarm)) return;
    ShowCamera(!showFarm);
    if (auto* light = lightRef_.get()) light->setEnabled(!showFarm);
}

void CameraViewMgr::OnFactoryChange(const Args&) {
    targetPos = defaultPos;
    lastPos = defaultPos;
    // A jump: no glide left over from before.
    velocity = glm::vec3(0.0f);
    if (CameraAlive()) CameraTR->setPosition(defaultPos);
    GetHighest();
    FaceFirstPanel();
}

void CameraViewMgr::OnFloorUnlock(const Args&) {
    const float lowestBefore = miniPosY;
    GetHighest();
    // A camera resting at the lowest view was looking at the panel just pressed: it follows down to the next
    // one, which would otherwise come up behind the collect button.
    if (std::abs(targetPos.y - lowestBefore) < 1e-3f) targetPos.y = miniPosY;
}

void CameraViewMgr::FaceFirstPanel() {
    // A factory with nothing built yet has one thing to press, its first floor's unlock panel, which lies
    // below the surface view: the camera glides down to it (once nothing covers the screen) so the panel is
    // there without a drag. It comes to rest where the new-floor shortcut would put it: from the start-up or
    // default spot the right-hand buttons of a building permit's wait would lie past the screen's edge.
    if (FactoryMgr::Instance().GetUnlcokFloorCount() > 0) return;
    targetPos.x = kLastLockFloorX;
    targetPos.y = miniPosY;
    lastPos = targetPos;
}

void CameraViewMgr::OnMoveToOilView(const Args&) {
    isTipOil = true;
    targetPos = oilViewPos;
    MoveCamera(oilViewPos, [this] { isTipOil = false; });
}

void CameraViewMgr::OnCameraToLastLockFloor(const Args&) {
    targetPos.x = kLastLockFloorX;
    targetPos.y = miniPosY;
}

void CameraViewMgr::OnMoveCameraToDrill(const Args&) { MoveToDrill(FactoryViewMgr::Instance().GetDrillTR()); }

void CameraViewMgr::MoveToDrill(engine::Transform* drill) {
    if (!drill) {
        engine::logError("DrillTR is null!");
        return;
    }
    const glm::vec3 at = drill->position();
    isTipNew = true;
    targetPos = glm::vec3(at.x, at.y, kCameraZ);
    MoveCamera(targetPos, [this] {
        isTipNew = false;
        Send::SendMsg(SendType::ShowNewDrillAnim);
    });
}

void CameraViewMgr::OnMoveCameraToReplace(const Args& args) {
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor) || !floor || !floor->RefFloor) return;
    isTipNew = true;
    targetPos.y = FloorHeigh(static_cast<float>(floor->RefFloor->GrindRate));
    MoveCamera(targetPos, [this, floor] {
        isTipNew = false;
        CoDelegator::Coroutine(WaitReplaceComplete(floor));
    });
}

}  // namespace game
