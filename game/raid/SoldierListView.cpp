/*
 * Fills and sizes a scrolling grid of guardian cells and handles the two buttons that leave it.
 * Bind looks up the widgets and hides the template cell; InitList then asks SoldierMgr for the
 * sorted guardians and hands one to each cell, and RefreshList redraws those cells without sorting
 * again. Bind has to come first, since InitList clones new cells from the template it found.
 */
#include "game/raid/SoldierListView.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/GuardCardWindow.h"
#include "game/raid/SoldierMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

void SoldierListView::Bind(engine::SceneObject* window) {
    if (!window) return;
    SR = Util::GetChildControl<engine::ui::ScrollRect>(window, "Root/SoldierData/SoldierRoot");
    contentRT = Util::GetChildControl<engine::ui::RectTransform>(window, "Root/SoldierData/SoldierRoot/Content");
    layoutGroup = Util::GetChildControl<engine::ui::GridLayoutGroup>(window, "Root/SoldierData/SoldierRoot/Content");
    itemTemplate = window->find("Root/SoldierData/SoldierRoot/Content/item");
    Util::SetExpandActive(itemTemplate, false);
}

void SoldierListView::InitList(FloorInfo* floor) {
    const std::vector<SoldierInfo*> list = SoldierMgr::Instance().GetSoldierUseList();
    size_t i = 0;
    for (SoldierInfo* s : list) {
        // Cells are kept between calls, so the template is cloned only when the guardians
        // outnumber them: with 5 cells and 7 guardians, two are added.
        if (i >= itemProxyList.size()) {
            if (!itemTemplate) break;
            engine::SceneObject* go =
                engine::cloneObject(engine::Engine::current().scene(), *itemTemplate, itemTemplate->parent());
            if (!go) break;
            itemProxyList.push_back(std::make_unique<ChooseSoldierItemView>(go));
        }
        itemProxyList[i++]->SetData(s, floor);
    }
    // Cells left over from a longer list are emptied but kept, so a later call can fill them
    // again.
    for (; i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
    if (contentRT && layoutGroup) {
        const int n = static_cast<int>(list.size());
        // Three cells to a row, rounded up, plus one spare row: 7 guardians give 6 / 3 + 2 = 4
        // rows, three of them filled.
        const float rows = static_cast<float>((n - 1) / 3 + 2);
        contentRT->sizeDelta = {50.0f, 368.64f + (layoutGroup->cellSize.y + layoutGroup->spacing.y) * rows};
    }
}

void SoldierListView::RefreshList() {
    for (auto& cell : itemProxyList)
        if (cell->IsShown()) cell->Refresh();
}

void SoldierListView::ScrollToTop() {
    if (SR) SR->setScrollFraction({0.0f, 1.0f});
}

void SoldierListView::OnAddClick(const std::string& owner) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The name is captured by value, because the callback may run after the caller's string is
    // gone.
    ads->ShowRewardAD(ZarnGames::AdType::get_guardian, [owner] {
        Send::SendMsg(SendType::SetChestData);
        auto& windows = WindowMgr::Instance();
        windows.CloseWindow(owner);
        windows.OpenWindow("TopDataWindow");
        windows.OpenWindow<GuardCardWindow>();
    });
}

void SoldierListView::OnCloseClick(const std::string& owner) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow(owner);
    WindowMgr::Instance().OpenWindow("TopDataWindow");
}

}  // namespace game
