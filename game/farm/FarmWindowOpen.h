#pragma once

#include <functional>

namespace game {

class CEOInfo;
class FarmFactoryInfo;
class FarmFactoryView;

// The farm scene's ways into its two windows.
void OpenFarmFactoryWindow(FarmFactoryInfo& site);                              // a site's upgrade button
void OpenFarmBuildingWindow(CEOInfo& ceo, std::function<void()> afterUpgrade);  // a building's panel
void OpenFarmAnimalsWindow(FarmFactoryView* view, FarmFactoryInfo& site);       // a locked site's button

}  // namespace game
