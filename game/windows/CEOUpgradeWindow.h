#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class CEOInfo;

// One CEO in full: name, picture, description, skills and the price of its next level. Nothing in the game
// opens it (the CEO strip would).
class CEOUpgradeWindow : public BaseWindowWrapper<CEOUpgradeWindow> {
    STRATA_COMPONENT(CEOUpgradeWindow)
public:
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtSkillDesc = nullptr;
    engine::ui::Button* btnHire = nullptr;
    engine::ui::Text* txtCost = nullptr;
    CEOInfo* ceoInfo = nullptr;

    void SetData(CEOInfo* info);
    void Refresh();
    void OnHireClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};

}  // namespace game
