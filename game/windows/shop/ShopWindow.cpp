/*
 * Builds the shop's groups over their scene objects, refills them on opening and on shop messages,
 * and stacks the visible ones from top to bottom. Each refresh path ends in LayoutGroups, because
 * the groups' visibility and cells decide the heights it measures. InitCtrl has to run before the
 * rest, which works on the objects made there.
 */
#include "game/windows/shop/ShopWindow.h"

#include <algorithm>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/services/IAPManager.h"

namespace game {

STRATA_REGISTER_WINDOW(ShopWindow);

void ShopWindow::InitCtrl() {
    engine::SceneObject* go = object();
    groupParent = go->find("Root/Scroll/groups");
    timeWarpGO = go->find("Root/Scroll/groups/TimeWarp");
    boostGO = go->find("Root/Scroll/groups/Boost");
    iapPanel = std::make_unique<IAPPanel>(go->find("Root/Scroll/groups/IAP"));
    noAdsPanel = std::make_unique<NoAdsPanel>(go->find("Root/Scroll/groups/NoAds"));
    timeWarpGroup = std::make_unique<TimeWarpGroup>(timeWarpGO);
    boostGroup = std::make_unique<BoostGroup>(boostGO);
}

void ShopWindow::InitMsg() {
    Send::RegisterMsg(SendType::UseItemChange, Listener<&ShopWindow::OnRefreshAll>(this));
    Send::RegisterMsg(SendType::UnLockItemSuccess, Listener<&ShopWindow::OnRefreshAll>(this));
    Send::RegisterMsg(SendType::RemoveAd, Listener<&ShopWindow::OnRefreshAll>(this));
    Send::RegisterMsg(SendType::RefreshPurchView, Listener<&ShopWindow::OnRefreshPurch>(this));
}

// Each registration in InitMsg has its match here; a message added there needs the same pair of
// type and handler here.
void ShopWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::UseItemChange, Listener<&ShopWindow::OnRefreshAll>(this));
    Send::UnregisterMsg(SendType::UnLockItemSuccess, Listener<&ShopWindow::OnRefreshAll>(this));
    Send::UnregisterMsg(SendType::RemoveAd, Listener<&ShopWindow::OnRefreshAll>(this));
    Send::UnregisterMsg(SendType::RefreshPurchView, Listener<&ShopWindow::OnRefreshPurch>(this));
}

void ShopWindow::OnPreOpen() {
    if (auto* scroll = object()->find("Root/Scroll"))
        if (auto* rect = scroll->get<engine::ui::ScrollRect>()) rect->setContentPosition(glm::vec2(0.0f));
    // Comes before RefreshList because the no-ads and diamond panels read the store manager's
    // product list.
    IAPManager::Instance().CheckInit();
    RefreshList();
}

void ShopWindow::OnOpen() {
    // The cells are already filled by OnPreOpen; for the boost and diamond groups SetData is an
    // empty call.
    if (timeWarpGroup) timeWarpGroup->SetData();
    if (boostGroup) boostGroup->SetData();
    if (iapPanel) iapPanel->SetData();
    Send::SendMsg(SendType::ShowTopClose, MakeArgs(windowName()));
}

void ShopWindow::OnPreClose() {
    if (timeWarpGroup) timeWarpGroup->ClearData();
    if (boostGroup) boostGroup->ClearData();
    if (iapPanel) iapPanel->ClearData();
}

void ShopWindow::RefreshList() {
    if (timeWarpGroup) timeWarpGroup->Refresh();
    if (boostGroup) boostGroup->Refresh();
    if (noAdsPanel) noAdsPanel->Refresh();
    if (iapPanel) iapPanel->Refresh();
    LayoutGroups();
}

void ShopWindow::OnRefreshAll(const Args&) { RefreshList(); }

// A purchase view change touches only the two panels fed by the store list, so time warps and
// boosts are not refilled. The layout still runs, since the no-ads panel may have appeared or
// gone.
void ShopWindow::OnRefreshPurch(const Args&) {
    if (noAdsPanel) noAdsPanel->Refresh();
    if (iapPanel) iapPanel->Refresh();
    LayoutGroups();
}

// Stacks the groups by hand: y is the distance used so far from the top, and positions are its
// negative because UI y grows upwards.
void ShopWindow::LayoutGroups() {
    if (!groupParent) return;
    float y = 0.0f;
    for (size_t i = 0; i < groupParent->childCount(); ++i) {
        engine::SceneObject* group = groupParent->child(i);
        auto* rect = group->get<engine::ui::RectTransform>();
        // A hidden group takes neither height nor spacing, so the next one moves up into its
        // place.
        if (!rect || !group->selfActive()) continue;
        float height = 0.0f;
        if (auto* title = group->find("title"))
            if (auto* t = title->get<engine::ui::RectTransform>()) height += t->sizeDelta.y;
        if (auto* plane = group->find("plane")) {
            auto* grid = plane->get<engine::ui::GridLayoutGroup>();
            auto* planeRect = plane->get<engine::ui::RectTransform>();
            if (grid && planeRect) {
                const float planeHeight = grid->preferredSize().y;
                // The plane starts right below the title. With a title of 80 and a grid of 300,
                // the plane sits at -80, the group is 380 high and the next group starts 380 plus
                // kGroupSpacing lower.
                planeRect->anchoredPosition.y = -height;
                planeRect->sizeDelta.y = planeHeight;
                height += planeHeight;
            }
        }
        rect->anchoredPosition.y = -y;
        rect->sizeDelta.y = height;
        y += height + kGroupSpacing;
    }
    // The scroll content gets the full stacked height, including the spacing after the last group;
    // with no visible group it is 0.
    if (auto* content = groupParent->get<engine::ui::RectTransform>()) content->sizeDelta.y = std::max(0.0f, y);
}

}  // namespace game
