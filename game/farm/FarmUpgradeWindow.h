#pragma once

#include <functional>

#include "game/farm/FarmEnums.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CEOInfo;
class FarmFactoryInfo;
class FarmFactoryView;

// The farm's hire-and-unlock window. In building mode it shows the CEO of a farm building (level, skills,
// description) and hires or levels it for diamonds; in animals mode it shows a farm site and unlocks it, the
// button offered only once the player has a mine of the site's kind. It keeps its CEO or site from an open to
// the next close.
class FarmUpgradeWindow : public BaseWindowWrapper<FarmUpgradeWindow> {
    STRATA_COMPONENT(FarmUpgradeWindow)
public:
    // Building mode for `info`; `action` runs after each hire or level bought here.
    void OpenBuildingWindow(CEOInfo& info, std::function<void()> action);
    // Animals mode for the site `info` (its scene view `view` is kept along).
    void OpenAnimasWindow(FarmFactoryView* view, FarmFactoryInfo& info);

    void Refresh();
    void RefreshBuilding();
    void RefreshAnimal();
    void OnCloseClick();
    void OnHireClick();

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtSkillDesc = nullptr;
    engine::ui::Button* btnHire = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Text* txtLv = nullptr;

    CEOInfo* ceoInfo = nullptr;
    std::function<void()> upgradeAction;
    FarmUpgradeType upgradeType = FarmUpgradeType::Building;
    FarmFactoryView* animalView = nullptr;
    FarmFactoryInfo* animalInfo = nullptr;
    int lvCount = 0;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    // Opens the window, or redraws it when it is open already for another CEO or site.
    void Show();

    static constexpr int kCloseListener = 1;
    static constexpr int kHireListener = 2;
};

}  // namespace game
