// Player actions of the economy, for scenario scripts. Each one presses the matching button of the game (the
// bottom panel, the economy windows), or calls the one function that button calls (the in-world floor panels,
// whose views are built only once the drill has bored for a floor); a press the rules refuse behaves as the
// button would (a toast, or nothing). Presses of buttons that are not on screen in the current state are
// reported as errors of the script. The few actions without a button yet say so where they are.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "game/config/RefBoost.h"
#include "game/config/RefLanguage.h"
#include "game/core/ActionHelpers.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorCardMgr.h"
#include "game/economy/OilInfo.h"
#include "game/economy/OilMgr.h"
#include "game/economy/UpgradeInfo.h"
#include "game/economy/UpgradeMgr.h"
#include "game/factory_windows/AntiqueWindow.h"
#include "game/factory_windows/FloorCardView.h"
#include "game/factory_windows/FloorCardWindow.h"
#include "game/factory_windows/GameClearWindow.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/factory_windows/NewWorldWindow.h"
#include "game/factory_windows/ResetFloorWindow.h"
#include "game/factory_windows/UnlockOilWindow.h"
#include "game/factory_windows/UpgradeView.h"
#include "game/progression/AchievementData.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/scene/AntiqueProxy.h"
#include "game/scene/FactoryUI.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/FloorUI.h"
#include "game/services/AdManager.h"
#include "game/ui/BottomPanelProxy.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/AchievementView.h"

namespace game {

namespace {

using Args = std::vector<std::string>;
using actions::intArg;
using actions::press;
using actions::pressable;

// The floor of the current factory with that id, or an error.
FloorInfo* currentFloor(int floorID, std::string& error) {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    FloorInfo* floor = factory ? factory->GetFloorInfoFromID(floorID) : nullptr;
    if (!floor) error = "floor " + std::to_string(floorID) + " is not in the current factory";
    return floor;
}

// The unlock panel of the current factory's view, when the floor it offers is `floorID`.
FactoryUI* unlockPanel(int floorID, std::string& error) {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return error = "no current factory", nullptr;
    FloorInfo* offered = factory->GetLastFloor(false);
    if (!offered) return error = "every floor of the factory is built", nullptr;
    if (offered->RefFloor->FloorID != floorID)
        return error = "the unlock panel offers floor " + std::to_string(offered->RefFloor->FloorID), nullptr;
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    FactoryUI* panel = view && view->GetFactoryInfo() == factory ? view->GetFactoryUI() : nullptr;
    if (!panel || panel->GetFloorInfo() != offered) return error = "no unlock panel is shown", nullptr;
    return panel;
}

// The card window the price button opened: turns `picks` cards (each after the first behind the window's ad
// button) and presses claim, which builds the floor.
std::string takeCards(int picks, bool resumed) {
    FloorCardWindow* win = FloorCardWindow::Instance();
    if (!win || !WindowMgr::Instance().IsOpen("FloorCardWindow")) return "the card window cannot be shown";
    auto faceDown = [win]() -> FloorCardView* {
        for (auto& v : win->view1List)
            if (v && !v->floorCardData && pressable(v->btnClick.get())) return v.get();
        return nullptr;
    };
    int turned = 0;
    for (int i = 0; i < picks; ++i) {
        if (i > 0) {
            // The ad button, back to the face-down row, shows while one more pick is allowed.
            if (!press(win->btnAd.get())) break;
            // The pick comes with the ad's reward, frames later: the window stays open for the next call.
            if (!faceDown()) return {};
        }
        FloorCardView* slot = faceDown();
        if (!slot) break;
        press(slot->btnClick.get());
        if (!slot->floorCardData) break;
        ++turned;
    }
    if (turned == 0 && !resumed) {
        WindowMgr::Instance().CloseWindow<FloorCardWindow>();
        return "no card could be turned";
    }
    if (!press(win->btnClaim.get())) return "the card window shows no claim button";
    return {};
}

// The price button; a floor with a card opens the card window, where `picks` cards are turned.
// After an ad for one more pick the window is still open: the next card is turned there, and the cards claimed.
std::string pressPrice(FactoryUI& panel, int picks) {
    if (WindowMgr::Instance().IsOpen("FloorCardWindow")) return takeCards(picks, true);
    panel.Unlock(false);
    if (WindowMgr::Instance().IsOpen("FloorCardWindow")) return takeCards(picks, false);
    return {};
}

std::string floorUnlock(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    std::string error;
    FactoryUI* panel = unlockPanel(id, error);
    if (!panel) return error;
    FloorInfo& floor = *panel->GetFloorInfo();
    if (floor.State == FloorState::WaitCutDown) return "floor " + std::to_string(id) + " waits for its permit";
    if (FactoryUI::ShowsPriceButton(floor)) return pressPrice(*panel, 1);
    panel->Unlock(true);  // the permit's button
    return {};
}

std::string cardChoose(const Args& a) {
    int id = 0, picks = 1;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    if (a.size() > 1)
        if (auto e = intArg(a, 1, picks, "N"); !e.empty()) return e;
    if (picks < 1) return "N must be at least 1";
    std::string error;
    FactoryUI* panel = unlockPanel(id, error);
    if (!panel) return error;
    if (!FactoryUI::ShowsPriceButton(*panel->GetFloorInfo()))
        return "floor " + std::to_string(id) + " shows no price button";
    if (!FloorCardMgr::Instance().GetInfo(id)) return "floor " + std::to_string(id) + " has no card";
    return pressPrice(*panel, picks);
}

std::string floorSkip(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    if (a.size() < 2 || (a[1] != "diamond" && a[1] != "ad")) return "expected diamond or ad";
    std::string error;
    FactoryUI* panel = unlockPanel(id, error);
    if (!panel) return error;
    if (panel->GetFloorInfo()->State != FloorState::WaitCutDown)
        return "floor " + std::to_string(id) + " has no running wait";
    if (a[1] == "ad")
        panel->OnADClick();
    else
        panel->OnSkipClick();
    return {};
}

std::string floorLevelUp(const Args& a) {
    int id = 0, times = 1;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    if (a.size() > 1)
        if (auto e = intArg(a, 1, times, "N"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = currentFloor(id, error);
    if (!floor) return error;
    if (floor->Level() < 1) return "floor " + std::to_string(id) + " is not built";
    for (int i = 0; i < times; ++i) {
        if (FloorUI::ShowsResetOffer(*floor))
            return i == 0 ? "floor " + std::to_string(id) + " offers prestige instead" : "";
        FloorUI::UpgradeFloor(floor);
    }
    return {};
}

std::string floorPrestige(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = currentFloor(id, error);
    if (!floor) return error;
    if (!FloorUI::ShowsResetOffer(*floor)) return "floor " + std::to_string(id) + " shows no prestige button";
    FloorUI::OpenResetWindow(floor);
    ResetFloorWindow* win = ResetFloorWindow::Instance();
    if (!win || !WindowMgr::Instance().IsOpen("ResetFloorWindow")) return "the prestige window cannot be shown";
    if (!press(win->btnReset)) return "the prestige window shows no ad button";
    return {};
}

// The collect button and this action share the one collect function.
std::string collect(const Args&) {
    BottomPanelProxy::CollectCurrentFactory();
    return {};
}

// A button of the open main window's bottom panel.
std::string pressBottom(engine::ui::Button* BottomPanelProxy::*button, const char* notShown) {
    BottomPanelProxy* panel = BottomPanelProxy::Open();
    if (!panel || !press(panel->*button)) return notShown;
    return {};
}

std::string factoryNext(const Args&) {
    return pressBottom(&BottomPanelProxy::btnNext, "no next-factory button is shown");
}

std::string factoryPrev(const Args&) {
    return pressBottom(&BottomPanelProxy::btnPre, "no previous-factory button is shown");
}

// The portal button, then the new-world window's enter button (which does nothing until every factory of the
// world is complete).
std::string worldPortal(const Args&) {
    if (auto e = pressBottom(&BottomPanelProxy::btnPortal, "no portal button is shown"); !e.empty()) return e;
    if (NewWorldWindow* win = NewWorldWindow::Instance(); win && WindowMgr::Instance().IsOpen("NewWorldWindow"))
        press(win->btnEnter);
    return {};
}

// The flying reward's offer for `type`, as a tap on a bonus of that kind opens it, and its ad button pressed;
// the grant comes when the ad has been watched.
std::string flyReward(FlyRewardType type) {
    FlyRewardWindow* win = FlyRewardWindow::Instance();
    if (!win) return "no flying-reward window";
    win->OpenWindow(type, 0.0);
    if (!press(win->RewardButton())) return "the flying-reward window shows no ad button";
    return {};
}

// No button grants a boost item yet (the shop and the boost window come later): the item is granted and used
// directly.
std::string boostAdd(const Args& a) {
    if (a.empty()) return "expected a boost type";
    auto type = engine::enumParse<BoostType>(a[0]);
    if (!type) return "unknown boost type " + a[0];
    for (auto [index, row] : RefBoost::cacheMap())
        if (row.BoostType == *type) {
            BoostMgr::Instance().AddBoost(index, true, true);
            return {};
        }
    return "no boost row of type " + a[0];
}

// The research window's rows exist only for the lines that fit its list; the action calls what a row's
// buttons call.
std::string researchBuy(const Args& a) {
    int index = 0;
    if (auto e = intArg(a, 0, index, "INDEX"); !e.empty()) return e;
    bool free = a.size() > 1 && a[1] == "free";
    UpgradeInfo* line = nullptr;
    for (auto type : {UpgradeType::Common, UpgradeType::Epic})
        for (auto* info : UpgradeMgr::Instance().GetTypeList(type))
            if (info->refUpgrade && info->refUpgrade->Index == index) line = info;
    if (!line) return "no research line " + std::to_string(index);
    if (free) {
        if (line->refUpgrade->UpgradeType != UpgradeType::Common || line->CanFreeUpgradeCount() <= 0)
            return "research line " + std::to_string(index) + " offers no free level";
        UpgradeView::OfferFreeLevel([line] { return line; });
        return {};
    }
    if (line->IsMax()) return "research line " + std::to_string(index) + " is at its top level";
    UpgradeView::Buy(line);  // a tap on an unaffordable line does nothing
    return {};
}

// An achievement's claim button, through what the button calls (the window keeps cells only for the rows in view).
std::string achievementClaim(const Args& a) {
    int index = 0;
    if (auto e = intArg(a, 0, index, "INDEX"); !e.empty()) return e;
    for (auto* data : AchievementMgr::Instance().GetDataList()) {
        if (!data->refAchievement || data->refAchievement->Index != index) continue;
        if (data->State() != AchievementState::Doing)
            return "achievement " + std::to_string(index) + " shows no claim button";
        AchievementView::Claim(data);
        return {};
    }
    return "achievement " + std::to_string(index) + " is not listed";
}

// The new-drill window shown for the next drill (opened if it is not up yet).
NewDrillWindow* drillWindow(DrillInfo* next) {
    NewDrillWindow* win = NewDrillWindow::Instance();
    if (!win) return nullptr;
    if (!WindowMgr::Instance().IsOpen("NewDrillWindow")) {
        WindowMgr::Instance().OpenWindow<NewDrillWindow>();
        if (next) win->SetData(next);
    }
    return win;
}

std::string drillStart(const Args&) {
    NewDrillWindow* win = drillWindow(DrillMgr::Instance().GetNextDrill());
    if (!win) return "the new-drill window cannot be shown";
    if (!press(win->btnSure)) return "the new-drill window shows no start button";
    return {};
}

std::string drillSkip(const Args&) {
    DrillInfo* next = DrillMgr::Instance().GetNextDrill();
    if (!next || next->State != DrillState::WaitUnlock || !next->IsShowUnlockButton())
        return "the new-drill window shows no ad button";
    NewDrillWindow* win = drillWindow(next);
    if (!win) return "the new-drill window cannot be shown";
    if (!press(win->btnUnlock)) return "the new-drill window shows no ad button";
    return {};
}

OilInfo* wellInState(int factoryID, OilState state) {
    if (auto* wells = OilMgr::Instance().GetOilInfos(factoryID))
        for (auto* w : *wells)
            if (w && w->State() == state) return w;
    return nullptr;
}

// The floor panel's oil-well button, then the oil window's buy button.
std::string oilBuy(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FACTORYID"); !e.empty()) return e;
    OilInfo* well = wellInState(id, OilState::Lock);
    if (!well) return "factory " + std::to_string(id) + " has no oil well to sell";
    FloorUI::OpenOilUnlockWindow(well);
    UnlockOilWindow* win = UnlockOilWindow::Instance();
    if (!win || !WindowMgr::Instance().IsOpen("UnlockOilWindow")) return "the oil window cannot be shown";
    if (!press(win->btnCost)) return "the oil window shows no buy button";
    return {};
}

std::string oilCollect(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FACTORYID"); !e.empty()) return e;
    OilInfo* well = wellInState(id, OilState::WaitDrilling);
    if (!well) return "factory " + std::to_string(id) + " has no oil well ready to drill";
    FloorUI::StartOilDrilling(well);
    return {};
}

// The antique marker riding on a product: the tap that opens its dig.
std::string antiqueTap(const Args&) {
    AntiqueProxy* marker = engine::Engine::current().scene().firstLive<AntiqueProxy>();
    if (!marker) return "no antique marker is in the mine";
    marker->onColliderClick();
    return {};
}

AntiqueWindow* openDig() {
    AntiqueWindow* win = AntiqueWindow::Instance();
    return win && WindowMgr::Instance().IsOpen("AntiqueWindow") ? win : nullptr;
}

// The dig's sell button, once the antique is clean.
std::string antiqueSell(const Args&) {
    AntiqueWindow* win = openDig();
    if (!win) return "no antique window is open";
    if (!press(win->btnSell)) return "the antique window shows no sell button";
    return {};
}

// The dig's replace button: the floor it offers may be named to check it.
std::string antiquePlace(const Args& a) {
    AntiqueWindow* win = openDig();
    if (!win) return "no antique window is open";
    if (!win->floorInfo || !win->ReplaceRoot || !win->ReplaceRoot->treeActive())
        return "the antique window offers no floor";
    if (!a.empty()) {
        int id = 0;
        if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
        if (win->floorInfo->RefFloor && win->floorInfo->RefFloor->FloorID != id)
            return "the antique window offers floor " + std::to_string(win->floorInfo->RefFloor->FloorID);
    }
    if (!press(win->btnReplace)) return "the antique window shows no replace button";
    return {};
}

// The game-clear window's go button, the one way on from a world reset.
std::string worldReset(const Args&) {
    GameClearWindow* win = GameClearWindow::Instance();
    if (!win || !WindowMgr::Instance().IsOpen("GameClearWindow")) return "no game-clear window is open";
    if (!press(win->btnGO)) return "the game-clear window shows no go button";
    return {};
}

[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("floor.unlock", "FLOORID", floorUnlock);
    PlayerActions::Register("floor.skip", "FLOORID diamond|ad", floorSkip);
    PlayerActions::Register("floor.levelup", "FLOORID [N]", floorLevelUp);
    PlayerActions::Register("floor.prestige", "FLOORID", floorPrestige);
    PlayerActions::Register("card.choose", "FLOORID [N]", cardChoose);
    PlayerActions::Register("collect", "", collect);
    PlayerActions::Register("factory.next", "", factoryNext);
    PlayerActions::Register("factory.prev", "", factoryPrev);
    PlayerActions::Register("world.portal", "", worldPortal);
    PlayerActions::Register("world.reset", "", worldReset);
    PlayerActions::Register("boost.x3", "", [](const Args&) { return flyReward(FlyRewardType::Boost); });
    PlayerActions::Register("autocollect", "", [](const Args&) { return flyReward(FlyRewardType::AutoCollect); });
    PlayerActions::Register("boost.add", "BOOSTTYPE", boostAdd);
    PlayerActions::Register("research.buy", "INDEX [free]", researchBuy);
    PlayerActions::Register("achievement.claim", "INDEX", achievementClaim);
    PlayerActions::Register("drill.start", "", drillStart);
    PlayerActions::Register("drill.skip", "", drillSkip);
    PlayerActions::Register("oil.buy", "FACTORYID", oilBuy);
    PlayerActions::Register("oil.collect", "FACTORYID", oilCollect);
    PlayerActions::Register("antique.tap", "", antiqueTap);
    PlayerActions::Register("antique.sell", "", antiqueSell);
    PlayerActions::Register("antique.place", "[FLOORID]", antiquePlace);
    return true;
}();

}  // namespace

}  // namespace game
