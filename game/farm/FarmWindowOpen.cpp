#include "game/farm/FarmWindowOpen.h"

#include "game/ui/WindowMgr.h"

namespace game {

// The windows themselves fill in the site or the CEO; here the scene only asks for them by name.
void OpenFarmFactoryWindow(FarmFactoryInfo&) { WindowMgr::Instance().OpenWindow("FarmFactoryWindow"); }

void OpenFarmBuildingWindow(CEOInfo&, std::function<void()>) { WindowMgr::Instance().OpenWindow("FarmUpgradeWindow"); }

void OpenFarmAnimalsWindow(FarmFactoryView*, FarmFactoryInfo&) {
    WindowMgr::Instance().OpenWindow("FarmUpgradeWindow");
}

}  // namespace game
