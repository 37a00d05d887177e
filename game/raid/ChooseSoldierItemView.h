#pragma once

#include <vector>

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

class FloorInfo;
class SoldierInfo;

// One guardian cell of the guardian list and choice windows: quality colour, portrait, stars, level, EXP bar,
// the at-work mark with the floor it guards and the upgrade badge. A tap opens the guardian's details for the
// floor the choice window was opened for (none from the list window).
class ChooseSoldierItemView {
public:
    explicit ChooseSoldierItemView(engine::SceneObject* go);
    ~ChooseSoldierItemView();
    ChooseSoldierItemView(const ChooseSoldierItemView&) = delete;
    ChooseSoldierItemView& operator=(const ChooseSoldierItemView&) = delete;

    void SetData(SoldierInfo* soldierInfo, FloorInfo* floorInfo);
    void Refresh();
    void ClearData();
    void OnClick();
    bool IsShown() const;

    engine::Ref<engine::SceneObject> ItemGO;
    engine::ui::Button* btn = nullptr;
    engine::ui::Image* imgBG = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtExp = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::SceneObject* workingGO = nullptr;
    engine::ui::Text* txtWorking = nullptr;
    engine::SceneObject* upgradeTip = nullptr;
    std::vector<engine::SceneObject*> starList;
    SoldierInfo* CurSoldierInfo = nullptr;
    FloorInfo* EnterFloorInfo = nullptr;
};

}  // namespace game
