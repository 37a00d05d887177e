#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The offer after a long absence: the cash the mines earned while the player was away (the offer is held by
// OfflineMgr), paid once when collected, twice after a rewarded ad and three times for 50 diamonds. Every way
// out of the window pays, and the offer pays only once however the buttons are pressed.
class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
    STRATA_COMPONENT(OfflineWindow)
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* txtCount = nullptr;
    engine::ui::Button* btnAD = nullptr;
    engine::ui::Button* btnDiamond = nullptr;
    engine::ui::Text* txtCost = nullptr;
    int diamondCost = 50;
    double reward = 0.0;
    // The offer has been paid.
    bool collected = false;
    // An ad asked for by the ad button has not ended yet.
    bool adPlaying = false;

    // Pays reward x mul with its flying coins; nothing after the first payment of this offer.
    void Collect(int mul);
    void OnCloseClick();
    void OnADClick();
    void OnDiamondClick();
    void SuccessAD();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
};

}  // namespace game
