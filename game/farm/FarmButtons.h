#pragma once

namespace game {

class CEOInfo;
class FarmFactoryInfo;
class FarmUpgradeInfo;

// What the farm's buttons do, shared by the farm scene's panels and windows and by the scenario actions: each
// function is the whole press of one button, sound and toast included. Each returns whether something was
// bought (an ad's reward may come later).
class FarmButtons {
public:
    // The conveyor panel shows its diamond button (rather than the ad button) to a player without ads or with
    // the diamonds for the next segment.
    static bool ShowsConveyorDiamondButton();
    // The conveyor panel's diamond button: the next segment, or the toast.
    static bool ConveyorDiamondClick();
    // The conveyor panel's ad button: the next segment once the ad has been watched.
    static void ConveyorAdClick();

    // The building's panel is shown: its CEO's turn has come (hire count >= building) and it is not at the top.
    static bool BuildingPanelShown(const CEOInfo& ceo);
    // The diamond price on the building's panel and in the upgrade window: the hire, or the next level.
    static double BuildingPrice(const CEOInfo& ceo);
    // The upgrade window's hire button in building mode: hires the CEO or levels it, or shows the toast.
    static bool BuildingHireClick(CEOInfo& ceo);

    // The upgrade window's hire button in site mode: unlocks a site that is ready, or shows the toast.
    static bool SiteUnlockClick(FarmFactoryInfo& site);
    // A row button of the site window: the track's next level (the row is switched off when it cannot be
    // bought).
    static bool TrackUpgradeClick(FarmUpgradeInfo& track);
};

}  // namespace game
