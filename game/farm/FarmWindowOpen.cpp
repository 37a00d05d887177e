#include "game/farm/FarmWindowOpen.h"

#include <utility>

#include "game/farm/FarmFactoryWindow.h"
#include "game/farm/FarmUpgradeWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

void OpenFarmFactoryWindow(FarmFactoryInfo& site) {
    FarmFactoryWindow* win = FarmFactoryWindow::Instance();
    if (!win) return;
    WindowMgr::Instance().OpenWindow<FarmFactoryWindow>();
    win->SetData(site);
}

void OpenFarmBuildingWindow(CEOInfo& ceo, std::function<void()> afterUpgrade) {
    if (FarmUpgradeWindow* win = FarmUpgradeWindow::Instance()) win->OpenBuildingWindow(ceo, std::move(afterUpgrade));
}

void OpenFarmAnimalsWindow(FarmFactoryView* view, FarmFactoryInfo& site) {
    if (FarmUpgradeWindow* win = FarmUpgradeWindow::Instance()) win->OpenAnimasWindow(view, site);
}

}  // namespace game
