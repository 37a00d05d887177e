#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class Animator;
}

namespace game {

class FloorView;
class Txt3DModule;

// The rising gain number over a floor ("+1K x6"). It lives one second, then parks out of sight and returns
// itself to its floor's free list.
class FxEarnProxy : public engine::Component {
    STRATA_COMPONENT(FxEarnProxy)
public:
    static constexpr float kLifeTime = 1.0f;

    void onCreate() override;
    void onFrame(float dt) override;

    void SetData(double gain, FloorView* floorView);
    // `clearWorld` hides the pop-up, otherwise it is parked at world (0, 100, 0).
    void ClearData(bool clearWorld);

    Txt3DModule* txtEarn = nullptr;
    engine::Animator* anim = nullptr;
    ItemState State = ItemState::None;
    game::FloorView* FloorView = nullptr;
    // The gain and boost multiplier the text was last written for: the text shows both.
    double lastShow = std::numeric_limits<double>::quiet_NaN();
    float lastMul = std::numeric_limits<float>::quiet_NaN();
    float curTime = 0.0f;

private:
    void Bind();
};

}  // namespace game
