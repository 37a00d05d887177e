#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/windows/SpinView.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// The spin wheel: one sector per wheel slot. The spin button takes one of today's free spins, or asks for a
// rewarded ad once they are used; then the wheel turns three times plus the drawn sector's offset over three
// seconds and pays the prize with flying icons. Neither a new spin nor closing is taken while it turns.
class SpinWindow : public BaseWindowWrapper<SpinWindow> {
    STRATA_COMPONENT(SpinWindow)
public:
    static constexpr float kSpinTime = 3.0f;
    static constexpr float kFullTurns = 1080.0f;

    engine::TweenHandle spinTweener;  // the running wheel turn, or none
    engine::TweenHandle fillTW;       // stopped on closing; nothing starts it
    engine::ui::Button* btnSpin = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::Ref<engine::SceneObject> spinParent;
    engine::ui::Text* txtPlus = nullptr;
    engine::ui::Text* txtSpin = nullptr;  // the spin button's label: free, or spin for an ad
    engine::ui::Image* imgAd = nullptr;   // the ad mark on the spin button
    std::vector<SpinView> viewList;

    // The wheel is turning.
    bool IsSpinning() const { return spinTweener.active(); }
    // A rewarded ad asked for by the spin button has not ended yet.
    bool IsWaitingForAd() const { return waitingForAd_; }
    // The wheel's rotation in degrees, counter-clockwise.
    float WheelAngle() const { return wheelAngle_; }

    void RefreshList();
    void OnSpinClick();
    void OnCloseClick();
    // Closing is refused while the wheel turns (the close button and a tap outside come here).
    void CloseWindow() override;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void SuccessAD();
    void StartSpin();
    void OnSpinEnd(int index);
    void SetWheelAngle(float z);
    void RefreshButton();
    void OnSpinCountChange(const Args&) {}
    void OnFirstSoldierReward(const Args&) {}

    float wheelAngle_ = 0.0f;
    bool waitingForAd_ = false;
};

}  // namespace game
