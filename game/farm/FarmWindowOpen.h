// game/farm/FarmWindowOpen.h
#pragma once
#include <functional>
namespace game {
class CEOInfo;
class FarmFactoryInfo;
class FarmFactoryView;
// The farm scene's ways into its two windows.
void OpenFarmFactoryWindow(FarmFactoryInfo& site);                              // site's upgrade button
void OpenFarmBuildingWindow(CEOInfo& ceo, std::function<void()> afterUpgrade);  // building's panel
void OpenFarmAnimalsWindow(FarmFactoryView* view, FarmFactoryInfo& site);       // locked site's button
}  // namespace game
