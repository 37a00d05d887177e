#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/config/RefEnums.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class Button;
class ScrollRect;
}  // namespace ui
}  // namespace engine

namespace game {

class RecyclingList;
class UpgradeInfo;
class UpgradeView;

// One tab of the research window: its panel with the scrolling list of the lines of one kind (common or
// epic) and the tab button that brings it forward. Both tabs exist at once; only the chosen one is shown.
class UpgradePanelProxy {
public:
    UpgradePanelProxy(engine::SceneObject* go, UpgradeType type, engine::ui::Button* titleBtn);
    ~UpgradePanelProxy();
    UpgradePanelProxy(const UpgradePanelProxy&) = delete;
    UpgradePanelProxy& operator=(const UpgradePanelProxy&) = delete;

    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    engine::SceneObject* viewPrefab = nullptr;  // the row template, kept hidden
    UpgradeType upgradeType = UpgradeType::Common;
    engine::ui::Button* btnTitle = nullptr;
    RecyclingList* circularScroll = nullptr;
    engine::ui::ScrollRect* SR = nullptr;
    std::vector<UpgradeView*> viewList;
    std::vector<UpgradeInfo*> infoList;  // the rows' lines, in list order

    // Refills the rows from the research manager, listens to the tab button and scrolls to the top on the
    // next frame (once the new rows are laid out).
    void SetData();
    void ClearData();
    void Show(UpgradeType current);
    void OnTitleClick();
    void RefreshList();
    // The list's cell callback; `ID` counts rows from 1.
    void ScrollCallBack(engine::SceneObject* cell, int ID);

private:
    static constexpr int kTitleListener = 1;
    // Checked copies for the teardown, when the scene may already have destroyed these objects.
    engine::Ref<RecyclingList> listRef_;
    engine::Ref<engine::ui::Button> titleRef_;
};

}  // namespace game
