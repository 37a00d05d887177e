#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/raid/ChooseSoldierItemView.h"

namespace engine {
class SceneObject;
namespace ui {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace game {

class FloorInfo;

// The scrolling grid of guardian cells shared by the guardian list and choice windows: the unlocked guardians in
// the saved sort order, one cell each, reused, with the template cloned when more are needed.
class SoldierListView {
public:
    // Binds the list under `window` ("Root/SoldierData/SoldierRoot" and its content and cell template).
    void Bind(engine::SceneObject* window);
    // One cell per unlocked guardian, sorted; `floor` is handed to each cell (null in the list window).
    void InitList(FloorInfo* floor);
    // Redraws the cells that are shown.
    void RefreshList();
    void ScrollToTop();

    // The add button of the list and choice windows: after the guardian ad, the window named `owner` gives way to
    // the card draw over the balance bar.
    static void OnAddClick(const std::string& owner);
    // Their close button: the window named `owner` closes and the balance bar comes back.
    static void OnCloseClick(const std::string& owner);

    engine::ui::ScrollRect* SR = nullptr;
    engine::ui::RectTransform* contentRT = nullptr;
    engine::ui::GridLayoutGroup* layoutGroup = nullptr;
    engine::SceneObject* itemTemplate = nullptr;
    std::vector<std::unique_ptr<ChooseSoldierItemView>> itemProxyList;
};

}  // namespace game
