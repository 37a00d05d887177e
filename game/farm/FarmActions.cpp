// Player actions of the farm, for scenario scripts. Where the farm scene is built, each action presses its
// button in the scene (refused when the button is not shown); without a scene (a run on assets without the farm)
// it calls the FarmButtons function that button calls. The site and building buttons open the farm's windows,
// which are pressed here through the functions those windows call. The farm is entered and left through the
// real buttons of the heads-up display and the top bar.
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "game/core/ActionHelpers.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/farm/FarmBubbleView.h"
#include "game/farm/FarmButtons.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmCollectView.h"
#include "game/farm/FarmDecorationMgr.h"
#include "game/farm/FarmFactoryWindow.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmRandomRewardMgr.h"
#include "game/farm/FarmUpgradeWindow.h"
#include "game/farm/FarmView.h"
#include "game/farm/FarmViewMgr.h"
#include "game/farm/FarmWindowOpen.h"
#include "game/progression/CEOMgr.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TopDataWindow.h"

namespace game {

namespace {

using Args = std::vector<std::string>;
using actions::intArg;
using actions::press;

// The farm's buttons are on screen only while the farm is.
std::string needFarm() { return FarmChainMgr::Instance().IsShown() ? std::string() : "the farm is not open"; }

FarmFactoryInfo* siteArg(const Args& a, std::string& error) {
    int id = 0;
    if (!(error = intArg(a, 0, id, "a site")).empty()) return nullptr;
    FarmFactoryInfo* site = FarmMgr::Instance().GetFarmFactoryInfoFromID(id);
    if (!site) error = "no farm site " + a[0];
    return site;
}

std::string farmOpen(const Args&) {
    MainWindow* win = MainWindow::Instance();
    TopPanelProxy* top = win ? win->topPanelProxy.get() : nullptr;
    if (!top || !press(top->btnFarmBuild)) return "the farm button is not on screen";
    return {};
}

std::string farmClose(const Args&) {
    if (auto e = needFarm(); !e.empty()) return e;
    TopDataWindow* bar = TopDataWindow::Instance();
    if (!bar || !press(bar->btnClose.get())) return "the top bar shows no close button";
    return {};
}

std::string farmConveyor(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    if (!FarmMgr::Instance().HasConveyorSegmentLeft()) return "every conveyor segment is bought";
    const bool diamondShown = FarmButtons::ShowsConveyorDiamondButton();
    const std::string which = a.empty() ? (diamondShown ? "diamond" : "ad") : a[0];
    FarmView* view = FarmViewMgr::Instance().view();
    if (which == "diamond") {
        if (!diamondShown) return "the conveyor panel shows its ad button";
        if (!view) return FarmButtons::ConveyorDiamondClick(), std::string();
        return press(view->conveyorDiamondButton()) ? std::string() : "the conveyor's diamond button is not shown";
    }
    if (which == "ad") {
        if (diamondShown) return "the conveyor panel shows its diamond button";
        if (!view) return FarmButtons::ConveyorAdClick(), std::string();
        return press(view->conveyorAdButton()) ? std::string() : "the conveyor's ad button is not shown";
    }
    return "expected diamond or ad";
}

// The site window's rows, the unlock window and the building window are the real windows: an action opens the
// window as the farm scene's button does (unless it shows that site or CEO already), presses its button, and
// closes a window it opened itself by its close button, as a player would after the press.
engine::ui::Button* closeButton(FarmFactoryWindow* win) { return win ? win->btnClose : nullptr; }
engine::ui::Button* closeButton(FarmUpgradeWindow* win) { return win ? win->btnClose : nullptr; }

template <class W>
void closeIfOpened(W* win, bool opened) {
    if (opened && win && win->hasOpen) press(closeButton(win));
}

// The site's upgrade button is on screen: the site is unlocked and some track can still rise.
std::string siteUpgradeShown(const FarmFactoryInfo& site, const std::string& id) {
    if (site.State() != FarmFactoryState::Unlcok || site.IsAllComplete())
        return "site " + id + " shows no upgrade button";
    return {};
}

// The unlock window of a site on screen, opened from the site's unlock button when it is not; `opened` tells
// whether this call opened it.
FarmUpgradeWindow* unlockWindow(FarmFactoryInfo& site, bool& opened) {
    FarmUpgradeWindow* win = FarmUpgradeWindow::Instance();
    if (!win) return nullptr;
    opened = !(win->hasOpen && win->upgradeType == FarmUpgradeType::Animals && win->animalInfo == &site);
    if (opened) OpenFarmAnimalsWindow(nullptr, site);
    return win;
}

FarmUpgradeWindow* buildingWindow(CEOInfo& ceo, bool& opened) {
    FarmUpgradeWindow* win = FarmUpgradeWindow::Instance();
    if (!win) return nullptr;
    opened = !(win->hasOpen && win->upgradeType == FarmUpgradeType::Building && win->ceoInfo == &ceo);
    // The building's own reaction to a hire (its model dropping in) belongs to the drawn farm.
    if (opened) OpenFarmBuildingWindow(ceo, nullptr);
    return win;
}

FarmFactoryWindow* siteWindow(FarmFactoryInfo& site, bool& opened) {
    FarmFactoryWindow* win = FarmFactoryWindow::Instance();
    if (!win) return nullptr;
    bool showing = false;
    for (auto& [type, row] : win->itemViewDic)
        showing = showing || (row->farmUpgradeInfo && row->farmUpgradeInfo->Site == &site);
    opened = !(win->hasOpen && showing);
    if (opened) OpenFarmFactoryWindow(site);
    return win;
}

CEOInfo* panelCeoArg(const Args& a, std::string& error) {
    int id = 0;
    if (!(error = intArg(a, 0, id, "a CEO")).empty()) return nullptr;
    CEOInfo* ceo = CEOMgr::Instance().GetInfo(id);
    if (!ceo)
        error = "no CEO " + a[0];
    else if (!FarmButtons::BuildingPanelShown(*ceo))
        error = "the building of CEO " + a[0] + " shows no panel";
    return error.empty() ? ceo : nullptr;
}

std::string farmWindow(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    if (a.empty()) return "expected site, unlock or ceo";
    const Args rest(a.begin() + 1, a.end());
    std::string error;
    bool opened = false;
    if (a[0] == "ceo") {
        CEOInfo* ceo = panelCeoArg(rest, error);
        if (ceo && !buildingWindow(*ceo, opened)) error = "the building window cannot be made";
        return error;
    }
    FarmFactoryInfo* site = siteArg(rest, error);
    if (!site) return error;
    if (a[0] == "site") {
        if (auto e = siteUpgradeShown(*site, rest[0]); !e.empty()) return e;
        return siteWindow(*site, opened) ? std::string() : "the site window cannot be made";
    }
    if (a[0] == "unlock") {
        if (site->State() != FarmFactoryState::CanUnlock) return "site " + rest[0] + " shows no unlock button";
        return unlockWindow(*site, opened) ? std::string() : "the unlock window cannot be made";
    }
    return "expected site, unlock or ceo";
}

std::string farmUnlock(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    std::string error;
    FarmFactoryInfo* site = siteArg(a, error);
    if (!site) return error;
    if (site->State() != FarmFactoryState::CanUnlock) return "site " + a[0] + " shows no unlock button";
    bool opened = false;
    FarmUpgradeWindow* win = unlockWindow(*site, opened);
    if (!win) return "the unlock window cannot be made";
    // Without a mine of the site's type the window offers no button. An unlock closes the window; too few
    // diamonds leave it open over the toast.
    if (!press(win->btnHire)) error = "site " + a[0] + " needs a mine of its type first";
    closeIfOpened(win, opened);
    return error;
}

std::string farmUpgrade(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    std::string error;
    FarmFactoryInfo* site = siteArg(a, error);
    if (!site) return error;
    if (auto e = siteUpgradeShown(*site, a[0]); !e.empty()) return e;
    if (a.size() < 2) return "expected a track (Drill, Factory or Car)";
    auto type = engine::enumParse<FactoryUpgradeType>(a[1]);
    if (!type) return "no track " + a[1];
    int times = 1;
    if (a.size() > 2 && !(error = intArg(a, 2, times, "a count")).empty()) return error;
    bool opened = false;
    FarmFactoryWindow* win = siteWindow(*site, opened);
    FarmFactoryItemView* row = win ? win->ItemView(*type) : nullptr;
    if (!row) error = "the site window shows no " + a[1] + " row";
    // One press of the track's row per level. Closing the window, when this opened it, lets the level-up
    // effects play.
    for (int i = 0; i < times && error.empty(); ++i) {
        if (row->completeGO && row->completeGO->treeActive())
            error = "the track is complete";
        else if (!press(row->btnUpgrade.get()))
            error = "the track's button is switched off (too few diamonds)";
    }
    closeIfOpened(win, opened);
    return error;
}

std::string farmCeoHire(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    std::string error;
    CEOInfo* ceo = panelCeoArg(a, error);
    if (!ceo) return error;
    bool opened = false;
    FarmUpgradeWindow* win = buildingWindow(*ceo, opened);
    if (!win) return "the building window cannot be made";
    if (!press(win->btnHire)) error = "the building window of CEO " + a[0] + " shows no hire button";
    closeIfOpened(win, opened);
    return error;
}

std::string farmDecoration(const Args&) {
    if (auto e = needFarm(); !e.empty()) return e;
    if (!FarmDecorationMgr::Instance().IsCanUnlock()) return "no decoration is offered";
    if (FarmView* view = FarmViewMgr::Instance().view())
        return press(view->decorationButton()) ? std::string() : "the decoration panel is not shown";
    FarmDecorationMgr::Instance().OnBtnUnlockClick();
    return {};
}

std::string farmBubble(const Args&) {
    if (auto e = needFarm(); !e.empty()) return e;
    RandomRewardView* bubble = FarmRandomRewardMgr::Instance().GetView(RandomRewardType::Diamond);
    if (!bubble || bubble->state != RandomRewardState::Show) return "no diamond bubble is shown";
    if (FarmBubbleView* view = FarmViewMgr::Instance().bubbleView())
        return press(view->button()) ? std::string() : "the bubble's button is not on screen";
    bubble->OnMouseClick();
    return {};
}

std::string farmCollect(const Args&) {
    if (auto e = needFarm(); !e.empty()) return e;
    // The pile's panel, with its button, shows only while something waits in it.
    if (FarmMgr::Instance().CollectCount() <= 0) return "the pile is empty";
    if (FarmCollectView* pile = FarmViewMgr::Instance().collectView())
        return press(pile->button()) ? std::string() : "the pile's collect button is not shown";
    FarmMgr::Instance().Collect(glm::vec3(0.0f));
    return {};
}

[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("farm.open", "", farmOpen);
    PlayerActions::Register("farm.close", "", farmClose);
    PlayerActions::Register("farm.conveyor", "[diamond|ad]", farmConveyor);
    PlayerActions::Register("farm.window", "site SITE|unlock SITE|ceo CEO", farmWindow);
    PlayerActions::Register("farm.unlock", "SITE", farmUnlock);
    PlayerActions::Register("farm.upgrade", "SITE Drill|Factory|Car [N]", farmUpgrade);
    PlayerActions::Register("farm.ceo.hire", "CEO", farmCeoHire);
    PlayerActions::Register("farm.decoration", "", farmDecoration);
    PlayerActions::Register("farm.bubble", "", farmBubble);
    PlayerActions::Register("farm.collect", "", farmCollect);
    return true;
}();

}  // namespace

}  // namespace game
