#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class FloorInfo;

// The prestige window of one floor: its stage now, the next stage and what that stage adds to the floor's
// profit and to its guard's defence. A rewarded ad pays for the step up. The window shows the floor it was given
// when it was opened and does not follow later changes of that floor while open.
class ResetFloorWindow : public BaseWindowWrapper<ResetFloorWindow> {
    STRATA_COMPONENT(ResetFloorWindow)
public:
    engine::ui::Text* txtCurStage = nullptr;
    engine::ui::Text* txtNextStage = nullptr;
    engine::ui::Text* txtProfit = nullptr;
    engine::ui::Text* txtGuard = nullptr;
    engine::ui::Image* imgIcon = nullptr;  // the stage badge
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnReset = nullptr;  // the ad button that pays for the prestige
    engine::ui::Image* imgAD = nullptr;      // the ad mark on that button (static)
    FloorInfo* floorInfo = nullptr;          // the floor shown, or none before the first SetData

    // Shows `info` (none leaves the texts as they are and disables the ad button's action).
    void SetData(FloorInfo* info);
    void Refresh();

    void OnCloseClick();
    void OnResetClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    // The ad's reward: the floor one stage up, its fly-reset effect, the window closed.
    void OnPrestigeWatched();
};

}  // namespace game
