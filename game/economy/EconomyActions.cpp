// Player actions of the economy, for scenario scripts. Each one does what the matching button of the game does
// (the in-world floor panels, the bottom panel, the economy windows), through the same logic calls; a press the
// rules refuse behaves as the button would (a toast, or nothing). Presses of buttons that are not on screen in
// the current state are reported as errors of the script.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Enum.h"
#include "engine/log/Log.h"
#include "engine/text/Text.h"
#include "game/config/RefBoost.h"
#include "game/config/RefLanguage.h"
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
#include "game/factory_windows/FloorCardWindow.h"
#include "game/factory_windows/GameClearWindow.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/factory_windows/NewWorldWindow.h"
#include "game/factory_windows/ResetFloorWindow.h"
#include "game/factory_windows/UnlockOilWindow.h"
#include "game/progression/AchievementData.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/progression/GuideMgr.h"
#include "game/services/AdManager.h"
#include "game/services/SDKBundle.h"
#include "game/ui/BottomPanelProxy.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {

using Args = std::vector<std::string>;

std::string intArg(const Args& a, size_t i, int& out, const char* what) {
    if (i >= a.size()) return std::string("expected ") + what;
    auto v = engine::text::parseInt(a[i]);
    if (!v) return std::string("not a number: ") + a[i];
    out = *v;
    return {};
}

void click() { SettingsMgr::Instance().PlaySound(SoundType::Click); }

// The floor of the current factory with that id, or an error.
FloorInfo* currentFloor(int floorID, std::string& error) {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    FloorInfo* floor = factory ? factory->GetFloorInfoFromID(floorID) : nullptr;
    if (!floor) error = "floor " + std::to_string(floorID) + " is not in the current factory";
    return floor;
}

// The floor the unlock panel of the current factory offers, when it is `floorID`.
FloorInfo* offeredFloor(int floorID, std::string& error) {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return error = "no current factory", nullptr;
    FloorInfo* offered = factory->GetLastFloor(false);
    if (!offered) return error = "every floor of the factory is built", nullptr;
    if (offered->RefFloor->FloorID != floorID)
        return error = "the unlock panel offers floor " + std::to_string(offered->RefFloor->FloorID), nullptr;
    return offered;
}

// The unlock panel shows its price button (and not the permit panel) for this floor.
bool priceButtonShown(const FloorInfo& f) {
    if (f.State == FloorState::Lock) return f.TotalUnlockTime <= 0;
    return f.State == FloorState::CompleteCutDown;
}

void buildOffered(FloorInfo& floor, bool adSelectCard) { floor.TryUnlock(false, adSelectCard); }

// The card window of a floor: deals the candidates, turns `picks` cards (each after the first behind a rewarded
// ad) and claims the last one, which builds the floor.
std::string chooseCard(FloorInfo& floor, FloorCardInfo& card, int picks) {
    FloorCardWindow* win = FloorCardWindow::Instance();
    if (!win) return "the card window cannot be shown";
    WindowMgr::Instance().OpenWindow<FloorCardWindow>();
    FloorInfo* building = &floor;
    win->SetData(&card, [building](bool adSelectCard) { buildOffered(*building, adSelectCard); });
    auto faceDown = [win]() -> FloorCardView* {
        for (auto& v : win->view1List)
            if (v && !v->floorCardData) return v.get();
        return nullptr;
    };
    int turned = 0;
    for (int i = 0; i < picks; ++i) {
        if (i > 0) {
            if (!card.CanPickAgain()) break;
            win->OnAdClick();  // back to the face-down row for one more pick
        }
        FloorCardView* slot = faceDown();
        if (!slot) break;
        win->SelectCard(slot);
        if (!slot->floorCardData) break;
        ++turned;
    }
    if (turned == 0) {
        WindowMgr::Instance().CloseWindow<FloorCardWindow>();
        return "no card could be turned";
    }
    win->OnClaimClick();
    return {};
}

std::string floorUnlock(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = offeredFloor(id, error);
    if (!floor) return error;
    if (floor->State == FloorState::WaitCutDown) return "floor " + std::to_string(id) + " waits for its permit";
    bool priceButton = priceButtonShown(*floor);
    click();
    if (!floor->CanUnlock()) {
        MsgTipWindow::ShowTip("Not much cash");
        return {};
    }
    if (priceButton) {
        if (FloorCardInfo* card = FloorCardMgr::Instance().GetInfo(id)) {
            // The price button offers the card first; the card window builds the floor.
            return chooseCard(*floor, *card, 1);
        }
    }
    buildOffered(*floor, false);
    return {};
}

std::string cardChoose(const Args& a) {
    int id = 0, picks = 1;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    if (a.size() > 1)
        if (auto e = intArg(a, 1, picks, "N"); !e.empty()) return e;
    if (picks < 1) return "N must be at least 1";
    std::string error;
    FloorInfo* floor = offeredFloor(id, error);
    if (!floor) return error;
    if (!priceButtonShown(*floor)) return "floor " + std::to_string(id) + " shows no price button";
    FloorCardInfo* card = FloorCardMgr::Instance().GetInfo(id);
    if (!card) return "floor " + std::to_string(id) + " has no card";
    click();
    if (!floor->CanUnlock()) {
        MsgTipWindow::ShowTip("Not much cash");
        return {};
    }
    return chooseCard(*floor, *card, picks);
}

std::string floorSkip(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    if (a.size() < 2 || (a[1] != "diamond" && a[1] != "ad")) return "expected diamond or ad";
    std::string error;
    FloorInfo* floor = offeredFloor(id, error);
    if (!floor) return error;
    if (floor->State != FloorState::WaitCutDown) return "floor " + std::to_string(id) + " has no running wait";
    click();
    if (a[1] == "ad") {
        ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::skip_unlock_time,
                                                       [floor] { floor->TrySkipUnlockTime(UnLockType::AD); });
    } else if (floor->CanSkipUnlockTime()) {
        floor->TrySkipUnlockTime(UnLockType::Diamond);
    } else {
        MsgTipWindow::ShowTip("Not much diamonds");
    }
    return {};
}

// The floor panel's prestige offer replaces its upgrade button.
bool prestigeOffered(const FloorInfo& f) { return f.IsMax() && !f.IsPrestigeMax(); }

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
        if (prestigeOffered(*floor)) return i == 0 ? "floor " + std::to_string(id) + " offers prestige instead" : "";
        click();
        if (floor->CanUpgrade() && floor->TryUpgrade()) SettingsMgr::Instance().Vibrate();
    }
    return {};
}

std::string floorPrestige(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = currentFloor(id, error);
    if (!floor) return error;
    if (!prestigeOffered(*floor)) return "floor " + std::to_string(id) + " shows no prestige button";
    click();
    ResetFloorWindow* win = ResetFloorWindow::Instance();
    if (!win) return "the prestige window cannot be shown";
    win->SetData(floor);
    WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
    win->OnResetClick();
    return {};
}

std::string collect(const Args&) {
    BottomPanelProxy::CollectCurrentFactory();
    return {};
}

std::string factoryNext(const Args&) {
    auto& fm = FactoryMgr::Instance();
    if (!(GuideMgr::Instance().IsGuideOpen(GuideType::Map) && fm.IsShowNextWorld()))
        return "no next-factory button is shown";
    click();
    Send::SendMsg(SendType::NextFactory);
    return {};
}

std::string factoryPrev(const Args&) {
    if (!FactoryMgr::Instance().IsShowPreWorld()) return "no previous-factory button is shown";
    click();
    Send::SendMsg(SendType::ShowTopPanel);
    Send::SendMsg(SendType::PreFactory);
    return {};
}

// The portal button, then the new-world window's enter button (which does nothing until every factory of the
// world is complete).
std::string worldPortal(const Args&) {
    auto& fm = FactoryMgr::Instance();
    if (!fm.IShowPortalworld()) return "no portal button is shown";
    click();
    Send::SendMsg(SendType::ShowPortal);
    Send::SendMsg(SendType::HideTopPanel);
    // The portal opened the window; its enter button does nothing until every factory of the world is complete.
    if (NewWorldWindow* win = NewWorldWindow::Instance(); win && WindowMgr::Instance().IsOpen("NewWorldWindow"))
        win->OnEnterClick();
    return {};
}

// The flying reward's ad buttons.
std::string flyReward(SendType message) {
    click();
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::fly, [message] { Send::SendMsg(message); });
    return {};
}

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
        click();
        ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::FreeUpgrade, [line] {
            line->Upgrade(true);
            SettingsMgr::Instance().Vibrate();
        });
        return {};
    }
    if (line->IsMax()) return "research line " + std::to_string(index) + " is at its top level";
    if (!line->CanUpgrade()) return {};  // a tap on an unaffordable line does nothing
    click();
    line->Upgrade(false);
    SettingsMgr::Instance().Vibrate();
    return {};
}

std::string achievementClaim(const Args& a) {
    int index = 0;
    if (auto e = intArg(a, 0, index, "INDEX"); !e.empty()) return e;
    for (auto* data : AchievementMgr::Instance().GetDataList()) {
        if (!data->refAchievement || data->refAchievement->Index != index) continue;
        if (data->State() != AchievementState::Doing) return "achievement " + std::to_string(index) + " shows no claim button";
        if (!data->CanComplete()) return {};
        click();
        data->Complete();
        engine::logInfo("[achievement] " + RefLanguage::GetValueParam("Reward: {0} profit X{1}",
                                                                     {std::string(RefLanguage::GetValue("Miner")),
                                                                      engine::text::toText(data->refAchievement->Profit)}));
        SettingsMgr::Instance().Vibrate();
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
    win->OnSureClick();
    return {};
}

std::string drillSkip(const Args&) {
    DrillInfo* next = DrillMgr::Instance().GetNextDrill();
    if (!next || next->State != DrillState::WaitUnlock || !next->IsShowUnlockButton())
        return "the new-drill window shows no ad button";
    NewDrillWindow* win = drillWindow(next);
    if (!win) return "the new-drill window cannot be shown";
    win->OnADClick();
    return {};
}

OilInfo* wellInState(int factoryID, OilState state) {
    if (auto* wells = OilMgr::Instance().GetOilInfos(factoryID))
        for (auto* w : *wells)
            if (w && w->State() == state) return w;
    return nullptr;
}

std::string oilBuy(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FACTORYID"); !e.empty()) return e;
    OilInfo* well = wellInState(id, OilState::Lock);
    if (!well) return "factory " + std::to_string(id) + " has no oil well to sell";
    click();
    UnlockOilWindow* win = UnlockOilWindow::Instance();
    if (!win) return "the oil window cannot be shown";
    win->SetData(well);
    WindowMgr::Instance().OpenWindow<UnlockOilWindow>();
    win->OnCostClick();
    return {};
}

std::string oilCollect(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "FACTORYID"); !e.empty()) return e;
    OilInfo* well = wellInState(id, OilState::WaitDrilling);
    if (!well) return "factory " + std::to_string(id) + " has no oil well ready to drill";
    click();
    well->DrillingOil();
    return {};
}

// Tapping an antique marker and digging it out: the reward the window offers.
struct Dig {
    int antiqueIndex;
    double gold;
    FloorInfo* floor;
};
Dig digAntique() {
    click();
    ZarnGames::SDKBundle::TrackCustomEvent("archeology", {std::string("click")});
    int r = engine::Engine::current().random().range(10, 30);
    Dig d{};
    d.gold = FactoryMgr::Instance().FactorysPerSecondIncome * r * 3;
    d.antiqueIndex = AntiqueMgr::Instance().GetAntiqueIndex();
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    d.floor = factory ? factory->GetReplaceFloor(d.antiqueIndex) : nullptr;
    WindowMgr::Instance().OpenWindow("AntiqueWindow");
    return d;
}

std::string antiqueSell(const Args&) {
    auto& am = AntiqueMgr::Instance();
    if (am.AntiqueFirstTeach()) return "the first antique can only be placed";
    Dig d = digAntique();
    SettingsMgr::Instance().PlaySound(SoundType::Collect);
    am.SetAntiqueSaveIdnex(am.AntiqueSaveIdnex() + 1);
    CurrencyMgr::Instance().AddCoin(d.gold);
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, glm::vec3(0.0f), 20));
    WindowMgr::Instance().CloseWindow("AntiqueWindow");
    ZarnGames::AdManager::Instance()->ShowInterstitialAD();
    return {};
}

std::string antiquePlace(const Args& a) {
    Dig d = digAntique();
    if (!d.floor) {
        WindowMgr::Instance().CloseWindow("AntiqueWindow");
        return "the antique window offers no floor";
    }
    if (!a.empty()) {
        int id = 0;
        if (auto e = intArg(a, 0, id, "FLOORID"); !e.empty()) return e;
        if (d.floor->RefFloor->FloorID != id) {
            WindowMgr::Instance().CloseWindow("AntiqueWindow");
            return "the antique window offers floor " + std::to_string(d.floor->RefFloor->FloorID);
        }
    }
    auto place = [d] {
        auto& am = AntiqueMgr::Instance();
        d.floor->SetAntique(d.antiqueIndex);
        Send::SendMsg(SendType::MoveCameraToReplace, MakeArgs(d.floor));
        am.SetAntiqueSaveIdnex(am.AntiqueSaveIdnex() + 1);
        WindowMgr::Instance().CloseWindow("AntiqueWindow");
    };
    click();
    auto& am = AntiqueMgr::Instance();
    if (am.AntiqueFirstTeach()) {
        place();
        am.SetAntiqueFirstTeach(false);
    } else {
        ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::ReplaceProduct, place);
    }
    return {};
}

// The game-clear window's go button, the one way on from a world reset.
std::string worldReset(const Args&) {
    GameClearWindow* win = GameClearWindow::Instance();
    if (!win || !WindowMgr::Instance().IsOpen("GameClearWindow")) return "no game-clear window is open";
    win->OnGoClick();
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
    PlayerActions::Register("boost.x3", "", [](const Args&) { return flyReward(SendType::OpenBoost); });
    PlayerActions::Register("autocollect", "", [](const Args&) { return flyReward(SendType::OpenAutoCollect); });
    PlayerActions::Register("boost.add", "BOOSTTYPE", boostAdd);
    PlayerActions::Register("research.buy", "INDEX [free]", researchBuy);
    PlayerActions::Register("achievement.claim", "INDEX", achievementClaim);
    PlayerActions::Register("drill.start", "", drillStart);
    PlayerActions::Register("drill.skip", "", drillSkip);
    PlayerActions::Register("oil.buy", "FACTORYID", oilBuy);
    PlayerActions::Register("oil.collect", "FACTORYID", oilCollect);
    PlayerActions::Register("antique.sell", "", antiqueSell);
    PlayerActions::Register("antique.place", "[FLOORID]", antiquePlace);
    return true;
}();

}  // namespace

}  // namespace game
