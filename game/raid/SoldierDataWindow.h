#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/raid/SoldierUIView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class FloorInfo;
class SoldierInfo;

// The guardian details: name, quality and stars, level and EXP, hit points and damage with the floor's prestige
// bonus, the two skills, the upgrade (or, short of EXP, the ad upgrade) and, when opened for a floor, the
// assign/remove button that puts the guardian on that floor or takes it off. A turning 3D preview shows the
// guardian's model.
class SoldierDataWindow : public BaseWindowWrapper<SoldierDataWindow> {
    STRATA_COMPONENT(SoldierDataWindow)
public:
    static constexpr const char* kName = "SoldierDataWindow";

    // Called right after the window opens.
    void SetData(game::SoldierInfo* soldier, game::FloorInfo* floor);
    void RefreshState();
    void RefreshData();
    void RefreshUpgrade();
    // The assign/remove button reads "Remove" when the guardian stands on the window's floor.
    bool IsRemove() const;
    void OnSureClick();
    void OnUpgradeClick();
    void OnUpgradeADClick();
    void OnCloseClick();

    engine::ui::EventTrigger* imgCtrl = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtQuality = nullptr;
    std::vector<engine::SceneObject*> starList;
    engine::ui::Text* txtPos = nullptr;
    engine::ui::Text* txtHP = nullptr;
    engine::ui::Text* txtHPProfit = nullptr;
    engine::ui::Text* txtControl = nullptr;
    engine::ui::Text* txtControlProfit = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtExp = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::ui::Text* txtAbility1 = nullptr;
    engine::ui::Image* imgAbility1 = nullptr;
    engine::ui::Text* txtAbility2 = nullptr;
    engine::ui::Image* imgAbility2 = nullptr;
    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnSure = nullptr;
    engine::ui::Text* txtSure = nullptr;
    engine::ui::Image* imgSure = nullptr;
    engine::ui::Button* btnUpgrade = nullptr;
    engine::ui::Button* btnUpgradeAD = nullptr;
    engine::SceneObject* soldierTR = nullptr;
    engine::SceneObject* effectTR = nullptr;

    game::SoldierInfo* SoldierInfo = nullptr;
    game::FloorInfo* EnterFloorInfo = nullptr;
    SoldierUIView* soldierView = nullptr;
    // Previews by model name, kept for reuse; a model that failed to load stays null so it is not tried again.
    std::unordered_map<std::string, std::unique_ptr<SoldierUIView>> soldierDic;
    bool isPointDown = false;
    glm::vec2 downPoint{0.0f};

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;
    void OnClose() override;

private:
    SoldierUIView* GetPreview(game::SoldierInfo* soldier);
    void OnSoldierInfoUpgrade(const Args&);
    void OnSoldierInfoExpChange(const Args&) { RefreshData(); }
    void OnPointerDown(const engine::ui::PointerEventData& data);
    void OnPointerUp(const engine::ui::PointerEventData& data);
    void OnDrag(const engine::ui::PointerEventData& data);
};

}  // namespace game
