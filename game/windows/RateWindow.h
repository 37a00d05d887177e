#pragma once

#include "engine/ui/Button.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The rate-the-game prompt: Yes asks for the store's rating prompt, No only closes.
class RateWindow : public BaseWindowWrapper<RateWindow> {
    STRATA_COMPONENT(RateWindow)
public:
    engine::ui::Button* btnYes = nullptr;
    engine::ui::Button* btnNo = nullptr;
    // How often Yes asked for the store's rating prompt (the desktop's stand-in only logs the request).
    int rateRequests = 0;

    void OnYesClick();
    void OnNoClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void ShowRate();
};

}  // namespace game
