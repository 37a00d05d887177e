#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/windows/shop/BoostGroup.h"
#include "game/windows/shop/IAPPanel.h"
#include "game/windows/shop/NoAdsPanel.h"
#include "game/windows/shop/TimeWarpGroup.h"

namespace game {

// The shop: one scroll list of four groups, time warps and boosts for diamonds, diamond packs and the
// remove-ads products from the store. While it is open the currency bar's close button closes it.
class ShopWindow : public BaseWindowWrapper<ShopWindow> {
    STRATA_COMPONENT(ShopWindow)
public:
    // Space between two groups of the list, in canvas units.
    static constexpr float kGroupSpacing = 16.0f;

    engine::SceneObject* groupParent = nullptr;
    engine::SceneObject* timeWarpGO = nullptr;
    engine::SceneObject* boostGO = nullptr;
    std::unique_ptr<TimeWarpGroup> timeWarpGroup;
    std::unique_ptr<BoostGroup> boostGroup;
    std::unique_ptr<IAPPanel> iapPanel;
    std::unique_ptr<NoAdsPanel> noAdsPanel;

    // Refreshes every group: time warps, boosts, remove-ads, diamond packs.
    void RefreshList();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;

private:
    void OnRefreshAll(const Args& args);
    void OnRefreshPurch(const Args& args);
    // Stacks the shown groups from the top of the list and sizes the list to them.
    void LayoutGroups();
};

}  // namespace game
