#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class OilInfo;

// Sells an oil well for diamonds. The floor panel gives it the well, then opens it; the cost button buys the
// well and closes the window, or leaves it open when the diamonds are short (the well has shown its toast).
class UnlockOilWindow : public BaseWindowWrapper<UnlockOilWindow> {
    STRATA_COMPONENT(UnlockOilWindow)
public:
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Button* btnCost = nullptr;
    engine::ui::Button* btnClose = nullptr;
    OilInfo* curOilInfo = nullptr;

    void SetData(OilInfo* oilInfo);
    void OnCostClick();
    void OnCloseClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;
};

}  // namespace game
