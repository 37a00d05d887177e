#pragma once

#include <memory>
#include <string_view>

#include "game/config/RefEnums.h"
#include "game/core/Send.h"
#include "game/factory_windows/UpgradePanelProxy.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
}

namespace game {

// The research window: the research lines in two tabs, common ones paid in coins and epic ones paid in
// diamonds, each a scrolling list of rows with the line's level, bonus and price. The lists follow the wallet
// while the window is open, and every purchase redraws both. The tab last chosen is shown again on the next
// opening (common the first time).
class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
    STRATA_COMPONENT(UpgradeWindow)
public:
    engine::ui::Button* btnClose = nullptr;
    std::unique_ptr<UpgradePanelProxy> common;
    std::unique_ptr<UpgradePanelProxy> epic;
    UpgradeType upgradeType = UpgradeType::Common;

    void ChangeUpgradeType(UpgradeType type);
    void OnCloseClick();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    std::unique_ptr<UpgradePanelProxy> InitProxy(std::string_view panelPath, std::string_view btnPath,
                                                 UpgradeType type);
    void OnGoldChange(const Args&);
    void OnDiamondChange(const Args&);
    void OnResearchRefresh(const Args&);

    static constexpr int kCloseListener = 1;
};

}  // namespace game
