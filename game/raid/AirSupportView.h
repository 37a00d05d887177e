#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class FloorInfo;
class FloorView;

// clang-format off
#define STRATA_AIR_SUPPORT_STATES(X) X(None, 0) X(FlyToTarget, 1) X(Use, 2)
// clang-format on
STRATA_DEFINE_ENUM(AirSupportState, STRATA_AIR_SUPPORT_STATES)

// The helicopter of air support. It flies in from the right onto a floor's hover point over 2 s (1 s between
// floors), tilts for 0.3 s before its first volley, then fires a volley from every gun each 0.1 s at the
// guardians' target once that robber has run in. Recycled at the raid's end it plays its leave clip, flies off to
// the right and hides.
class AirSupportView {
public:
    static constexpr float CD_TIME = 0.1f;
    static constexpr float ENTER_TIME = 2.0f;
    static constexpr float MOVE_TIME = 1.0f;
    static constexpr float ROTATE_TIME = 0.3f;
    static constexpr float SOUND_TIME = 0.3f;
    static constexpr float ENTER_OFFSET = 3.1f;

    // The model may be missing (a run without its template): the timing and the volleys stay the same.
    explicit AirSupportView(engine::SceneObject* itemGO = nullptr);

    void SetData(FloorInfo* floor);
    void FlyToFloor(FloorInfo* floor, bool isStart);
    void Update(float dt);
    void ATK();
    void Recycle();
    void ClearData();
    void OnAnimCallBackEvent(std::string_view name);

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Animator* Anim() const { return anim_.get(); }

    AirSupportState State = AirSupportState::None;
    FloorInfo* floorInfo = nullptr;
    FloorView* floorView = nullptr;
    bool shown = false;
    bool isRotate = false;
    bool ShowSound = true;
    // The gun points, one per gun.
    std::vector<engine::Transform*> firePosList;

private:
    void Fire();
    void MoveTo(const glm::vec3& target, float time, std::function<void()> done);
    glm::vec3 HoverPoint() const;
    void Show(bool on);

    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::Animator> anim_;
    engine::TweenHandle MoveTW;
    engine::TweenHandle rotateTW;
    float curTime = 0.0f;
    float moveLeft = 0.0f;
    float rotateLeft = -1.0f;
    float soundLeft = 0.0f;
    bool leaving = false;
};

}  // namespace game
