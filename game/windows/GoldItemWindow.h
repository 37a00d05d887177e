#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class TipGiftInfo;

// A treasure chest found in a factory, sold at once for its coins. Nothing in the game opens it (a gift
// tip would).
class GoldItemWindow : public BaseWindowWrapper<GoldItemWindow> {
    STRATA_COMPONENT(GoldItemWindow)
public:
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtCount = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Button* btnSell = nullptr;
    TipGiftInfo* tipGiftInfo = nullptr;
    int factoryID = 0;
    double reward = 0.0;  // fixed when the window opens: the sale pays what was shown

    // Keeps the gift and its factory and opens the window; a null gift only logs.
    static void OpenWindow(TipGiftInfo* info, int factoryID);

    void OnSellClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
};

}  // namespace game
