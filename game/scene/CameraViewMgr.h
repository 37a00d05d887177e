#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace engine {
class SceneObject;
class Transform;
namespace render {
class Camera;
class Light;
}  // namespace render
}  // namespace engine

namespace game {

class FactoryInfo;
class FloorInfo;

// Critically damped approach of `current` towards `target` in about `smoothTime` seconds, with no speed limit.
// `velocity` carries the motion between calls; a zero step changes nothing.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

// The main camera of the factory screen. The player drags it up and down the floor stack (and a little
// sideways); scripted moves fly it to the oil wells, the drill or a floor whose product was replaced; it tells the
// top panel when it is near the bottom of the stack or on the robbers. It only ever moves; it never turns.
class CameraViewMgr : public Singleton<CameraViewMgr> {
public:
    // Takes the scene root, sets the field of view from the screen's aspect, places the camera at its start-up
    // spot, computes the lowest allowed height and registers the listeners.
    void Init();
    // The drag step, then the near-bottom flag.
    void Update();

    // Shows or hides the whole scene root (camera and light).
    void ShowCamera(bool show);
    // The camera is heading for the robbers' view.
    bool IsNearEnmeyPos() const;
    // Fewer than three windows open and the camera component enabled.
    bool CanCtrl() const;
    bool ClosestLast() const;
    // The camera height of the floor under raid, or the top of the stack without one.
    float GetFightHeigh() const;
    // The same for a given raid target (null: none).
    float FightHeighOf(const FactoryInfo* target) const;

    // Flies the camera in front of the drill rig, then lets the new drill model appear. A null rig is logged
    // and nothing moves. (The drill message passes the factory view's rig.)
    void MoveToDrill(engine::Transform* drillTR);

    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    // --- scene ---
    engine::Ref<engine::SceneObject> mainRoot;
    engine::render::Camera* m_camera = nullptr;
    engine::Transform* CameraTR = nullptr;
    engine::render::Light* m_light = nullptr;

    // --- motion (world positions) ---
    glm::vec3 targetPos{0.0f};
    glm::vec3 lastPos{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec2 firstInputPos{0.0f};
    glm::vec2 inputPos{0.0f};

    glm::vec3 defaultPos{-0.37f, 8.9f, -13.05f};
    glm::vec3 camreaSpawnPos{-0.112f, 8.38f, -13.05f};
    float calcHeigh = 8.3f;
    float miniPosY = 0.0f;
    float miniPosX = 1.6f;
    float smoothTime = 0.2f;
    glm::vec3 oilViewPos{0.772f, 7.595f, -13.05f};
    glm::vec3 enemyPos{0.47f, 8.9f, -13.05f};

    // --- flags ---
    bool isCheat = false;
    bool isTipOil = false;   // the move to the oil wells is running
    bool isTipNew = false;   // the move to a new drill or a replaced floor is running
    bool IsClosest = false;  // the target is at least two floors above the lowest allowed height
    bool IsCloseEnemy = false;

    // The camera height that puts an unlock panel at local height `panelY` in the band of the screen that the
    // heads-up display leaves free.
    float PanelViewHeight(float panelY) const;

    // The camera height that shows the floor `grindRate` rows below the stack's reference floor.
    float FloorHeigh(float grindRate) const { return calcHeigh - 0.447f * grindRate; }

private:
    bool CameraAlive() const;
    void UpdateCamera();
    void UpdateCloset();
    void GetHighest();
    void FaceFirstPanel();

    void OnShowFarm(const Args& args);
    void OnFloorUnlock(const Args&);
    void OnCheatCamera(const Args&) { isCheat = !isCheat; }
    void OnFactoryChange(const Args&);
    void OnUnlockAllView(const Args&) { GetHighest(); }
    void OnMoveToOilView(const Args&);
    void OnCameraToFightFloor(const Args&) { targetPos.y = GetFightHeigh(); }
    void OnCameraToLastLockFloor(const Args&);
    void OnMoveCameraToDrill(const Args&);
    void OnMoveCameraToReplace(const Args& args);
    void OnCameraToEnmeyPos(const Args&) { targetPos = enemyPos; }

    // Starts a scripted 0.5 s move of the camera; `done` runs at its end.
    void MoveCamera(const glm::vec3& to, std::function<void()> done);

    engine::Ref<engine::render::Camera> cameraRef_;
    engine::Ref<engine::render::Light> lightRef_;
    engine::TweenHandle moveTween_;
    bool dragging_ = false;  // the current press began while the drag was allowed
};

}  // namespace game
