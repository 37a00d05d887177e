#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/raid/ExpItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class SoldierInfo;

// The raid panel: the countdown or "Ready!", the rewards the next wave brings (gold first, then each listed
// guardian's promised EXP), the Fight button (grey while no wave waits, blue but off during the fight) and the
// air-support offer once the player has tapped robbers three times. Bought air support takes the close button
// away: the panel is then left by Fight.
class FightStartWindow : public BaseWindowWrapper<FightStartWindow> {
    STRATA_COMPONENT(FightStartWindow)
public:
    static constexpr const char* kName = "FightStartWindow";

    static bool IsOpen();
    // Fixes the reward gold and the guardians' promised EXP, and draws the reward rows.
    void SetData();

    void RefreshEnemy();
    void RefreshSupport();
    void RefreshTime();
    void OnFightClick();
    void OnCloseClick();
    void OnAdClick();

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnFight = nullptr;
    engine::ui::Image* imgBtn = nullptr;
    engine::ui::Text* shadow = nullptr;  // the Fight label, whose outline follows the button's colour
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtTime = nullptr;
    engine::SceneObject* airSupportGO = nullptr;
    engine::ui::Button* btnAd = nullptr;
    engine::SceneObject* txtReady = nullptr;
    engine::ui::RectTransform* BGRT = nullptr;
    engine::ui::ScrollRect* SR = nullptr;
    engine::ui::RectTransform* contentRT = nullptr;
    engine::ui::GridLayoutGroup* layoutGroup = nullptr;
    engine::SceneObject* itemTemplate = nullptr;
    std::vector<std::unique_ptr<ExpItemView>> itemProxyList;
    std::vector<SoldierInfo*> soldierInfoList;
    int setDataCount = 0;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnAirSupportChange(const Args&) { RefreshSupport(); }
    void OnShowEnemyTimeChange(const Args&) { RefreshTime(); }
    void OnEnemyFightStateChange(const Args&) { RefreshEnemy(); }
    void SetFightButton(bool interactable, const char* color, const char* outline);
};

}  // namespace game
