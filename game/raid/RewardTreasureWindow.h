#pragma once

#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/raid/ExpItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

class SoldierInfo;

// The victory chest. Its guardians get their EXP, and the locked ones join, as soon as it opens; the gold is paid
// on the first press of its button, which then hides for 1.3 s while the lid opens and the rewards show; the
// second press closes it and asks for an interstitial.
class RewardTreasureWindow : public BaseWindowWrapper<RewardTreasureWindow> {
    STRATA_COMPONENT(RewardTreasureWindow)
public:
    static constexpr const char* kName = "RewardTreasureWindow";

    static bool IsOpen();
    void SetData(double goldCount, const std::vector<SoldierInfo*>& soldierInfoList, bool isGift);
    void OnBtnSureClick();

    engine::ui::Button* btnSure = nullptr;
    engine::ui::Text* txtDes = nullptr;
    engine::ui::Image* animTreasure = nullptr;  // the lid's glow, lit by the lid's show step
    engine::SceneObject* parentRT = nullptr;
    engine::ui::ScrollRect* SR = nullptr;
    engine::ui::RectTransform* contentRT = nullptr;
    engine::ui::GridLayoutGroup* layoutGroup = nullptr;
    engine::SceneObject* itemTemplate = nullptr;
    std::vector<std::unique_ptr<ExpItemView>> itemProxyList;
    std::vector<SoldierInfo*> soldierInfoList;
    bool Open = false;
    double addGold = 0.0;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnClose() override;

private:
    engine::Routine RunReveal();
    void ShowLid(bool shown);

    engine::RoutineHandle coReveal;
};

}  // namespace game
