#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The welcome picture a new player sees once when play first starts; OK closes it. The picture and the text
// are the template's own.
class WorldTipWindow : public BaseWindowWrapper<WorldTipWindow> {
    STRATA_COMPONENT(WorldTipWindow)
public:
    engine::ui::Button* btnOK = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtDesc = nullptr;

    void OnOKClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};

}  // namespace game
