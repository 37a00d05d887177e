#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "game/core/Send.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UpgradeInfo;

// One row of the research window, living on a cell of its tab's list: icon, name, description, level, the
// progress towards the top level with the current bonus, and the buy button with its price. Unaffordable
// common lines also offer one free level for a rewarded ad. A cell binds its children once and is then
// handed any row; name, icon and description are redrawn when it is given another line and whenever the
// language changes, shown or pooled.
class UpgradeView : public engine::Component {
    STRATA_COMPONENT(UpgradeView)
public:
    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::ui::Image* imgOver = nullptr;  // the top-level mark
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtLv = nullptr;
    engine::ui::Text* txtName = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Image* imgFill = nullptr;  // level ÷ top level
    engine::ui::Text* txtFill = nullptr;   // the current bonus
    engine::ui::Button* btnUpgrade = nullptr;
    engine::SceneObject* trBtnUnactive = nullptr;  // greys the buy button while the price is out of reach
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Image* imgLock = nullptr;  // covers a line of another world
    UpgradeInfo* upgradeInfo = nullptr;
    bool canUpgrade = false;  // affordable at the last redraw
    bool isMax = false;       // at the top level at the last redraw
    int curUpgradeID = 0;     // the line whose name, icon and description are shown
    engine::ui::Button* btnFree = nullptr;
    engine::ui::Text* txtFreeCount = nullptr;

    // Shows `info` (none: the cell keeps what it showed) on `cell`, binding the cell on first use.
    void SetData(engine::SceneObject* cell, UpgradeInfo* info);
    void Init(engine::SceneObject* cell);
    // Redraws level, progress, bonus, price and the covers from the line's current state.
    void Refresh();
    void ClearData();

    void OnUpgradeClick();
    void OnFreeClick();

    // What the two buttons do for a research line, shared with the scenario actions (the window's list shows
    // only the rows that fit on screen). The buy button: nothing for a line out of reach.
    static void Buy(UpgradeInfo* line);
    // The free-level button: a rewarded ad, then one free level of the line `lineAtReward` names when the
    // reward lands.
    static void OfferFreeLevel(std::function<UpgradeInfo*()> lineAtReward);

    void onDestroy() override;

private:
    // Name, icon and description of the line shown.
    void ShowLine();
    void OnLangChange(const Args& args);
    bool listening_ = false;
    static constexpr int kUpgradeListener = 1;
    static constexpr int kFreeListener = 2;
};

}  // namespace game
