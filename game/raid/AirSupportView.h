#pragma once

#include <vector>

#include "engine/core/Enum.h"

namespace engine {
class Transform;
}

namespace game {

class FloorInfo;

// clang-format off
#define STRATA_AIR_SUPPORT_STATES(X) X(None, 0) X(FlyToTarget, 1) X(Use, 2)
// clang-format on
STRATA_DEFINE_ENUM(AirSupportState, STRATA_AIR_SUPPORT_STATES)

// The helicopter of air support. Until its model lands this keeps its timing without a picture: it flies in to
// a floor over 2 s (1 s between floors), tilts for 0.3 s before its first volley, then fires a volley every
// 0.1 s at the guardians' target once that robber has run in; recycled, it is hidden at once.
class AirSupportView {
public:
    static constexpr float CD_TIME = 0.1f;
    static constexpr float ENTER_TIME = 2.0f;
    static constexpr float MOVE_TIME = 1.0f;
    static constexpr float ROTATE_TIME = 0.3f;
    static constexpr float SOUND_TIME = 0.3f;

    void SetData(FloorInfo* floor);
    void FlyToFloor(FloorInfo* floor, bool isStart);
    void Update(float dt);
    void ATK();
    void Recycle();
    void ClearData();

    AirSupportState State = AirSupportState::None;
    FloorInfo* floorInfo = nullptr;
    bool shown = false;
    bool isRotate = false;
    bool ShowSound = true;
    // The gun points: none until the model lands (a volley still hits once).
    std::vector<engine::Transform*> firePosList;

private:
    void Fire();

    float curTime = 0.0f;
    float moveLeft = 0.0f;
    float rotateLeft = -1.0f;
    float soundLeft = 0.0f;
};

}  // namespace game
