#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/FlyRewardType.h"

namespace game {

// The offer behind a tapped flying bonus: free cash, the speed boost or auto-collect, each for a rewarded ad.
// Closing it without the ad loses the bonus.
class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
    STRATA_COMPONENT(FlyRewardWindow)
public:
    static constexpr float BG_OPEN_TIME = 0.3f;

    double reward = 0.0;
    engine::SceneObject* bg = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtReward = nullptr;
    engine::ui::Button* btnCollect = nullptr;
    engine::ui::Button* btnBoost = nullptr;
    engine::ui::Button* btnAutoCollect = nullptr;
    FlyRewardType curRewardType = FlyRewardType::Coin;

    // Fills the window for the bonus and opens it.
    void OpenWindow(FlyRewardType type, double amount);
    // The button of the window's current kind.
    engine::ui::Button* RewardButton() const;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnCloseClick();
    void OnRewardClick();
    void Grant();

    engine::TweenHandle bgTween_;
};

}  // namespace game
