#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class DrillInfo;

// Offers the second drill and follows its state while open: Lock shows the offer and a start button that
// begins the 24-hour wait; WaitUnlock shows the time left, the button "Sure" and, in the last five hours, a
// rewarded-ad shortcut; Unlock shows "Complete!" and the claim button "Get".
class NewDrillWindow : public BaseWindowWrapper<NewDrillWindow> {
    STRATA_COMPONENT(NewDrillWindow)
public:
    // Where the start/claim button sits: centred, or moved right to make room for the ad button.
    static constexpr float SURE_X_CENTRED = 0.0f;
    static constexpr float SURE_X_BESIDE_AD = 162.37f;
    static constexpr float SURE_Y = 123.0f;

    engine::ui::Button* btnSure = nullptr;
    engine::ui::RectTransform* unlockRT = nullptr;
    engine::ui::Text* txtDes = nullptr;
    engine::ui::Text* txtUnlockTime = nullptr;
    engine::ui::Text* txtBtnDes = nullptr;
    DrillInfo* nextDrillInfo = nullptr;
    engine::ui::Button* btnUnlock = nullptr;
    engine::ui::RectTransform* sureRT = nullptr;

    void SetData(DrillInfo* drillInfo);
    void Refresh();
    void RefreshTime();
    void OnSureClick();
    void OnADClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnDrillUnlockTimeChange(const Args&) { RefreshTime(); }
    void OnUnlockNewDrill(const Args&) { Refresh(); }
    void SetSureX(float x);
};

}  // namespace game
