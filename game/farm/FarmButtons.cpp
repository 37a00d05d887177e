/*
 * Handles button presses for the farm's panels by playing the click, checking the rules and
 * handing the purchase to the manager or info object that owns it. No state is kept here. A
 * purchase refused for lack of diamonds ends in a toast and false, while a press that doesn't
 * apply returns false silently.
 */
#include "game/farm/FarmButtons.h"

#include "game/core/CurrencyMgr.h"
#include "game/core/SettingsMgr.h"
#include "game/farm/FarmFactoryInfo.h"
#include "game/farm/FarmMgr.h"
#include "game/progression/CEOInfo.h"
#include "game/progression/CEOMgr.h"
#include "game/services/AdManager.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {

void click() { SettingsMgr::Instance().PlaySound(SoundType::Click); }

// Returns false every time, so "Try...() || tooFewDiamonds()" shows the toast only after a failed
// try and still gives the press's result.
bool tooFewDiamonds() {
    MsgTipWindow::ShowTip("Not much diamonds");
    return false;
}

}  // namespace

bool FarmButtons::ShowsConveyorDiamondButton() {
    auto* ads = ZarnGames::AdManager::Instance();
    return (ads && ads->removeADType == ZarnGames::RemoveADType::Plus) || FarmMgr::Instance().IsCanUnlockConveyor();
}

bool FarmButtons::ConveyorDiamondClick() {
    click();
    return FarmMgr::Instance().TryUnlockConveyor() || tooFewDiamonds();
}

void FarmButtons::ConveyorAdClick() {
    click();
    // The farm manager lives as long as the game context, which outlives the ad manager's scene.
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::ConveyorUnlock,
                                                   [] { FarmMgr::Instance().TryFreeUnlockConveyor(); });
}

bool FarmButtons::BuildingPanelShown(const CEOInfo& ceo) {
    // With BuildingID 2, for example, the panel appears once two CEOs are hired.
    return ceo.refCEO && CEOMgr::Instance().HireCount() >= ceo.refCEO->BuildingID && !ceo.IsMax();
}

double FarmButtons::BuildingPrice(const CEOInfo& ceo) {
    // Level 0 means not hired yet, so the price is the hire cost; above that it is the next
    // level's cost.
    if (ceo.Lv() > 0) return ceo.GetCost();
    return ceo.refCEO ? CEOMgr::Instance().GetHireCost(ceo.refCEO->BuildingID) : 0.0;
}

bool FarmButtons::BuildingHireClick(CEOInfo& ceo) {
    click();
    if (!ceo.refCEO || ceo.IsMax()) return false;
    if (ceo.Lv() > 0) {
        if (!ceo.CanUpgrade()) return tooFewDiamonds();
        ceo.Upgrade(false);
        return true;
    }
    auto& ceos = CEOMgr::Instance();
    if (!ceos.CanHire(ceo.refCEO->BuildingID)) return tooFewDiamonds();
    ceos.HireCEO(&ceo);
    return true;
}

bool FarmButtons::SiteUnlockClick(FarmFactoryInfo& site) {
    click();
    // A site in another state gets no toast, since diamonds are not what stops it.
    if (site.State() != FarmFactoryState::CanUnlock) return false;
    return site.TryUnlcok() || tooFewDiamonds();
}

bool FarmButtons::TrackUpgradeClick(FarmUpgradeInfo& track) {
    click();
    // The purchase is detected by comparing levels before and after the attempt.
    const int before = track.Level();
    track.TryUpgrade();
    return track.Level() != before;
}

}  // namespace game
