#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class FarmUpgradeInfo;
class RefFarmUpgrade;

// One row of the farm site window over a copy of the row template: a track's name, icon, level and speed bonus,
// and either the diamond price on its upgrade button (greyed and switched off when the diamonds fall short) or
// the complete mark at the top level.
class FarmFactoryItemView {
public:
    // Draws the row's icon after `ref` and binds its button.
    FarmFactoryItemView(engine::SceneObject* itemGO, const RefFarmUpgrade* ref);
    ~FarmFactoryItemView();
    FarmFactoryItemView(const FarmFactoryItemView&) = delete;
    FarmFactoryItemView& operator=(const FarmFactoryItemView&) = delete;

    // Shows `info` on the row, named in the current language.
    void SetData(FarmUpgradeInfo* info);
    // Level, bonus and price of the track shown; nothing without one.
    void Refresh();
    // Forgets the track and hides the row.
    void ClearData();
    void OnBtnUpgradeClick();

    engine::Ref<engine::SceneObject> ItemGO;  // the window may go before the views that point into it
    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtDes = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::Ref<engine::ui::Button> btnUpgrade;
    engine::SceneObject* unUpgradeGO = nullptr;
    engine::SceneObject* completeGO = nullptr;
    FarmUpgradeInfo* farmUpgradeInfo = nullptr;
    const RefFarmUpgrade* refFarmUpgrade = nullptr;

private:
    static constexpr int kUpgradeListener = 1;
};

}  // namespace game
