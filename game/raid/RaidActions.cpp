// Player actions of the raid, for scenario scripts. Each presses the real button of its window, opened the way
// the game opens it; a tap on a robber runs the click of the robber's model. A press the window refuses (a
// disabled button, a hidden one, a robber not shown) is reported as an error of the script.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/text/Text.h"
#include "game/core/ActionHelpers.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/ChooseSoldierItemView.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/EnemyClickProxy.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/EnemyVictoryWindow.h"
#include "game/raid/EnemyView.h"
#include "game/raid/EnemyViewMgr.h"
#include "game/raid/FightStartWindow.h"
#include "game/raid/GuardCardWindow.h"
#include "game/raid/RewardTreasureWindow.h"
#include "game/raid/SoldierClickProxy.h"
#include "game/raid/SoldierDataWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/raid/SoldiersWindow.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"
#include "game/scene/FloorView.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {

using Args = std::vector<std::string>;
using actions::intArg;
using actions::press;

// The raid panel, opened the way the raid button over the factory opens it, unless it is up already.
FightStartWindow* openRaidPanel() {
    if (!FightStartWindow::IsOpen()) {
        WindowMgr::Instance().OpenWindow(FightStartWindow::kName);
        if (auto* panel = FightStartWindow::Instance()) panel->SetData();
    }
    return FightStartWindow::Instance();
}

std::string raidFight(const Args&) {
    if (EnemyMgr::Instance().FightState() != EnemyFightState::WaitAttack)
        return "no wave waits: the Fight button is disabled";
    FightStartWindow* panel = openRaidPanel();
    if (!panel) return "the raid panel cannot be shown";
    if (!press(panel->btnFight)) return "the Fight button cannot be pressed";
    return {};
}

// A tap on a robber's model: the robber's click, as the collider click delivers it when a press and release land
// on the robber (the scene camera's ray finding its collider is the physics click's own work).
std::string raidTap(const Args& a) {
    int index = 0;
    if (auto e = intArg(a, 0, index, "ROBBER"); !e.empty()) return e;
    EnemyInfo* robber = nullptr;
    for (EnemyInfo* e : EnemyMgr::Instance().UseEnemyInfoList)
        if (e->Index == index) robber = e;
    if (!robber) return "no robber " + std::to_string(index) + " in the wave";
    EnemyView* view = EnemyViewMgr::Instance().GetViewFromInfo(robber);
    engine::SceneObject* go = view ? view->ItemGO() : nullptr;
    if (!go || !go->treeActive()) return "robber " + std::to_string(index) + " is not shown";
    EnemyClickProxy* proxy = view->ClickProxy();
    if (!proxy || !go->get<engine::physics::BoxCollider>())
        return "robber " + std::to_string(index) + " has nothing to tap";
    proxy->onColliderClick();
    return {};
}

std::string raidChest(const Args&) {
    auto* chest = RewardTreasureWindow::Instance();
    if (!RewardTreasureWindow::IsOpen() || !chest) return "the victory chest is not open";
    if (!press(chest->btnSure)) return "the chest's button is not shown yet";
    return {};
}

std::string raidClose(const Args&) {
    auto* win = EnemyVictoryWindow::Instance();
    if (!EnemyVictoryWindow::IsOpen() || !win) return "the defeat window is not open";
    if (!press(win->btnClsoe)) return "the defeat window's close button cannot be pressed";
    return {};
}

SoldierInfo* unlockedGuardian(int id, std::string& error) {
    SoldierInfo* s = SoldierMgr::Instance().GetSoldier(id);
    if (!s)
        error = "no guardian " + std::to_string(id);
    else if (!s->IsUnlock())
        error = "guardian " + std::to_string(id) + " is locked";
    return error.empty() ? s : nullptr;
}

// The guard post of a built floor of the current factory: the choice window opens for it.
FloorInfo* guardPost(int floorID, std::string& error) {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    FloorInfo* floor = factory ? factory->GetFloorInfoFromID(floorID) : nullptr;
    if (!floor)
        error = "floor " + std::to_string(floorID) + " is not in the current factory";
    else if (floor->Level() < 1)
        error = "floor " + std::to_string(floorID) + " is not built";
    else if (!floor->IsShowSoldierClick())
        error = "the guard posts are hidden until the first guardian is given";
    return error.empty() ? floor : nullptr;
}

// The cell of guardian `s` in a list window's grid.
ChooseSoldierItemView* cellOf(SoldierListView& list, SoldierInfo* s) {
    for (auto& cell : list.itemProxyList)
        if (cell->IsShown() && cell->CurSoldierInfo == s) return cell.get();
    return nullptr;
}

// The details of a guardian through a tap on its cell: in the choice window of `floor`, or in the guardian list
// without one. Null (and `error` set) when no cell shows it.
SoldierDataWindow* openDetails(SoldierInfo* s, FloorInfo* floor, std::string& error) {
    auto& windows = WindowMgr::Instance();
    ChooseSoldierItemView* cell = nullptr;
    if (floor) {
        // A tap on the floor's empty guard post, or on the guardian standing there.
        if (auto* choice = ChooseSoldierWindow::Instance()) {
            choice->SetData(floor);
            windows.CloseWindow("TopDataWindow");
            windows.OpenWindow<ChooseSoldierWindow>();
            cell = cellOf(choice->list, s);
        }
    } else if (auto* list = SoldiersWindow::Instance()) {
        // The top panel's guardian button.
        list->SetData();
        windows.OpenWindow<SoldiersWindow>();
        windows.CloseWindow("TopDataWindow");
        cell = cellOf(list->list, s);
    }
    if (!cell || !press(cell->btn)) {
        error = "no cell shows guardian " + std::to_string(s->ID());
        return nullptr;
    }
    return SoldierDataWindow::Instance();
}

// Leaves the details with its close button, then the list window it was opened from.
void closeDetails(SoldierDataWindow* win, bool fromFloor) {
    if (win) press(win->btnClose);
    if (fromFloor) {
        if (auto* choice = ChooseSoldierWindow::Instance(); choice && ChooseSoldierWindow::IsOpen())
            press(choice->btnClose);
    } else if (auto* list = SoldiersWindow::Instance(); list && SoldiersWindow::IsOpen()) {
        press(list->btnClose);
    }
}

std::string guardianPlace(const Args& a) {
    int floorID = 0, id = 0;
    if (auto e = intArg(a, 0, floorID, "FLOOR"); !e.empty()) return e;
    if (auto e = intArg(a, 1, id, "ID"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = guardPost(floorID, error);
    if (!floor) return error;
    SoldierInfo* s = unlockedGuardian(id, error);
    if (!s) return error;
    SoldierDataWindow* win = openDetails(s, floor, error);
    if (!win) return error;
    if (win->IsRemove()) {
        closeDetails(win, true);
        return "guardian " + std::to_string(id) + " already stands on floor " + std::to_string(floorID);
    }
    const bool pressed = press(win->btnSure);
    closeDetails(win, true);
    return pressed ? std::string() : "the Assign button cannot be pressed";
}

// A tap on a floor's guard post in the factory scene: the choice window for an empty post, the details of the
// guardian standing there otherwise. It runs the post's collider click, for tests; a script's `tap` on the post's
// `btnGuard` makes the real press.
std::string guardianPost(const Args& a) {
    int floorID = 0;
    if (auto e = intArg(a, 0, floorID, "FLOOR"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = guardPost(floorID, error);
    if (!floor) return error;
    FactoryView* factory = FactoryViewMgr::Instance().GetFactoryViewFromID(floor->FactoryInfo->FactoryID);
    FloorView* view = factory ? factory->GetFloorViewWithID(floorID) : nullptr;
    if (!view || !view->btnClickProxy) return "floor " + std::to_string(floorID) + " shows no guard post";
    view->btnClickProxy->onColliderClick();
    return {};
}

std::string guardianRemove(const Args& a) {
    int floorID = 0;
    if (auto e = intArg(a, 0, floorID, "FLOOR"); !e.empty()) return e;
    std::string error;
    FloorInfo* floor = guardPost(floorID, error);
    if (!floor) return error;
    if (!floor->UseSoldierInfo) return "floor " + std::to_string(floorID) + " has no guardian";
    // A tap on the floor's guardian opens its details for that floor, where the button reads "Remove".
    auto& windows = WindowMgr::Instance();
    windows.CloseWindow("TopDataWindow");
    windows.OpenWindow<SoldierDataWindow>();
    SoldierDataWindow* win = SoldierDataWindow::Instance();
    if (!win) return "the guardian details cannot be shown";
    win->SetData(floor->UseSoldierInfo, floor);
    const bool pressed = press(win->btnSure);
    closeDetails(win, false);
    return pressed ? std::string() : "the Remove button cannot be pressed";
}

std::string guardianUpgrade(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "ID"); !e.empty()) return e;
    const bool ad = a.size() > 1 && a[1] == "ad";
    if (a.size() > 1 && !ad) return "expected ad or nothing after the id";
    std::string error;
    SoldierInfo* s = unlockedGuardian(id, error);
    if (!s) return error;
    SoldierDataWindow* win = openDetails(s, nullptr, error);
    if (!win) return error;
    const bool pressed = press(ad ? win->btnUpgradeAD : win->btnUpgrade);
    // The ad's reward comes some frames later: the window stays open for it when it was asked for.
    if (!ad || !pressed) closeDetails(win, false);
    if (!pressed)
        return ad ? "the ad upgrade is hidden: the EXP reaches the next level" : "not enough EXP for the next level";
    return {};
}

std::string guardianRelive(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "ID"); !e.empty()) return e;
    std::string error;
    SoldierInfo* s = unlockedGuardian(id, error);
    if (!s) return error;
    if (s->fightState != FightState::Death || !s->CurFloorInfo)
        return "guardian " + std::to_string(id) + " shows no revive button";
    // The revive button over the guardian's model (its view is built elsewhere) calls this.
    s->TryRelive();
    return {};
}

std::string airSupport(const Args&) {
    FightStartWindow* panel = openRaidPanel();
    if (!panel) return "the raid panel cannot be shown";
    if (!press(panel->btnAd)) return "the raid panel offers no air support now";
    return {};
}

std::string guardCardDraw(const Args&) {
    if (SoldierMgr::Instance().m_isFirstUnlockSoldier) return "the guardian button is hidden until the first guardian";
    // The guardian list, as the top panel's guardian button opens it, then its add button.
    auto* list = SoldiersWindow::Instance();
    if (!list) return "the guardian list cannot be shown";
    if (!SoldiersWindow::IsOpen()) {
        list->SetData();
        WindowMgr::Instance().OpenWindow<SoldiersWindow>();
        WindowMgr::Instance().CloseWindow("TopDataWindow");
    }
    if (!press(list->btnAdd)) return "the guardian list's ad button cannot be pressed";
    return {};
}

std::string guardCardPick(const Args& a) {
    int index = 0;
    if (auto e = intArg(a, 0, index, "INDEX"); !e.empty()) return e;
    auto* win = GuardCardWindow::Instance();
    if (!GuardCardWindow::IsOpen() || !win) return "the card window is not open";
    if (win->IsChoose) return "a card was revealed: a further one comes after the window's ad";
    if (index < 0 || index >= static_cast<int>(win->itemProxyList.size()))
        return "card " + std::to_string(index) + " cannot be revealed";
    auto& card = *win->itemProxyList[static_cast<size_t>(index)];
    if (!card.reward.soldierInfo || !press(card.btnCard))
        return "card " + std::to_string(index) + " cannot be revealed";
    return {};
}

std::string guardCardAd(const Args&) {
    auto* win = GuardCardWindow::Instance();
    if (!GuardCardWindow::IsOpen() || !win) return "the card window is not open";
    if (!press(win->btnAD)) return "the card window shows no ad button";
    return {};
}

std::string guardCardClaim(const Args&) {
    auto* win = GuardCardWindow::Instance();
    if (!GuardCardWindow::IsOpen() || !win) return "the card window is not open";
    if (!press(win->btnClaim)) return "reveal a card first";
    return {};
}

[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("raid.fight", "", raidFight);
    PlayerActions::Register("raid.tap", "ROBBER", raidTap);
    PlayerActions::Register("raid.chest", "", raidChest);
    PlayerActions::Register("raid.close", "", raidClose);
    PlayerActions::Register("guardian.place", "FLOOR ID", guardianPlace);
    PlayerActions::Register("guardian.remove", "FLOOR", guardianRemove);
    PlayerActions::Register("guardian.post", "FLOOR", guardianPost);
    PlayerActions::Register("guardian.upgrade", "ID [ad]", guardianUpgrade);
    PlayerActions::Register("guardian.relive", "ID", guardianRelive);
    PlayerActions::Register("airsupport", "", airSupport);
    PlayerActions::Register("guardcard.draw", "", guardCardDraw);
    PlayerActions::Register("guardcard.pick", "INDEX", guardCardPick);
    PlayerActions::Register("guardcard.ad", "", guardCardAd);
    PlayerActions::Register("guardcard.claim", "", guardCardClaim);
    return true;
}();

}  // namespace

}  // namespace game
