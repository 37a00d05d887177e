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
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmRandomRewardMgr.h"
#include "game/farm/FarmView.h"
#include "game/farm/FarmViewMgr.h"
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

std::string farmUnlock(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    std::string error;
    FarmFactoryInfo* site = siteArg(a, error);
    if (!site) return error;
    if (site->State() != FarmFactoryState::CanUnlock) return "site " + a[0] + " shows no unlock button";
    // The window opens, but without a factory of the site's type it offers no button.
    if (!site->CanUnlock()) return "site " + a[0] + " needs a mine of its type first";
    FarmButtons::SiteUnlockClick(*site);
    return {};
}

std::string farmUpgrade(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    std::string error;
    FarmFactoryInfo* site = siteArg(a, error);
    if (!site) return error;
    if (site->State() != FarmFactoryState::Unlcok || site->IsAllComplete())
        return "site " + a[0] + " shows no upgrade button";
    if (a.size() < 2) return "expected a track (Drill, Factory or Car)";
    auto type = engine::enumParse<FactoryUpgradeType>(a[1]);
    if (!type) return "no track " + a[1];
    int times = 1;
    if (a.size() > 2 && !(error = intArg(a, 2, times, "a count")).empty()) return error;
    FarmUpgradeInfo* track = site->GetUpgradeInfo(*type);
    // The site window: one press of the track's row per level, then the window's close button, which lets the
    // level-up effects play.
    for (int i = 0; i < times && error.empty(); ++i) {
        if (track->IsMax())
            error = "the track is complete";
        else if (!track->IsCanUpgrade())
            error = "the track's button is switched off (too few diamonds)";
        else
            FarmButtons::TrackUpgradeClick(*track);
    }
    Send::SendMsg(SendType::FarmFactoryWinClose, NoArgs());
    return error;
}

std::string farmCeoHire(const Args& a) {
    if (auto e = needFarm(); !e.empty()) return e;
    int id = 0;
    if (auto e = intArg(a, 0, id, "a CEO"); !e.empty()) return e;
    CEOInfo* ceo = CEOMgr::Instance().GetInfo(id);
    if (!ceo) return "no CEO " + a[0];
    if (!FarmButtons::BuildingPanelShown(*ceo)) return "the building of CEO " + a[0] + " shows no panel";
    FarmButtons::BuildingHireClick(*ceo);
    return {};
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
