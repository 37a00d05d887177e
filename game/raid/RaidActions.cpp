// Player actions of the raid, for scenario scripts. The raid's windows are not built yet, so each action calls
// what its button is to call, through the same functions the stand-ins of those windows keep; a tap on a robber
// runs the click of the robber's model. A press the rules refuse (a disabled button, a hidden one, a robber not
// shown) is reported as an error of the script.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/text/Text.h"
#include "game/core/ActionHelpers.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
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
#include "game/raid/SoldierDataWindow.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/raid/SoldiersWindow.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {

using Args = std::vector<std::string>;
using actions::intArg;

// The raid panel, opened the way the raid button over the factory opens it, unless it is up already.
void openRaidPanel() {
    if (FightStartWindow::IsOpen()) return;
    WindowMgr::Instance().OpenWindow(FightStartWindow::kName);
    FightStartWindow::Instance().SetData();
}

std::string raidFight(const Args&) {
    if (EnemyMgr::Instance().FightState() != EnemyFightState::WaitAttack)
        return "no wave waits: the Fight button is disabled";
    openRaidPanel();
    if (!FightStartWindow::Instance().OnFightClick()) return "the Fight button cannot be pressed";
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
    if (!RewardTreasureWindow::IsOpen()) return "the victory chest is not open";
    if (!RewardTreasureWindow::Instance().OnBtnSureClick()) return "the chest's button is not shown yet";
    return {};
}

std::string raidClose(const Args&) {
    if (!EnemyVictoryWindow::Instance().OnCloseClick()) return "the defeat window is not open";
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

// The details window of a guardian, opened from the choice window of `floor` (or from the list without one).
SoldierDataWindow& openDetails(SoldierInfo* s, FloorInfo* floor) {
    if (floor) {
        ChooseSoldierWindow::Instance().SetData(floor);
        WindowMgr::Instance().OpenWindow("ChooseSoldierWindow");
    }
    WindowMgr::Instance().OpenWindow(SoldierDataWindow::kName);
    SoldierDataWindow::Instance().SetData(s, floor);
    return SoldierDataWindow::Instance();
}

void closeDetails(bool fromFloor) {
    SoldierDataWindow::Instance().OnCloseClick();
    if (fromFloor) WindowMgr::Instance().CloseWindow("ChooseSoldierWindow");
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
    SoldierDataWindow& win = openDetails(s, floor);
    if (win.IsRemove()) {
        closeDetails(true);
        return "guardian " + std::to_string(id) + " already stands on floor " + std::to_string(floorID);
    }
    win.OnSureClick();
    closeDetails(true);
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
    SoldierDataWindow& win = openDetails(floor->UseSoldierInfo, floor);
    win.OnSureClick();
    closeDetails(false);
    return {};
}

std::string guardianUpgrade(const Args& a) {
    int id = 0;
    if (auto e = intArg(a, 0, id, "ID"); !e.empty()) return e;
    const bool ad = a.size() > 1 && a[1] == "ad";
    if (a.size() > 1 && !ad) return "expected ad or nothing after the id";
    std::string error;
    SoldierInfo* s = unlockedGuardian(id, error);
    if (!s) return error;
    SoldierDataWindow& win = openDetails(s, nullptr);
    const bool pressed = ad ? win.OnUpgradeADClick() : win.OnUpgradeClick();
    // The ad's reward may come a frame later: the window stays open for it when it was asked for.
    if (!ad) closeDetails(false);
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
    s->TryRelive();
    return {};
}

std::string airSupport(const Args&) {
    openRaidPanel();
    if (!FightStartWindow::Instance().OnAdClick()) return "the raid panel offers no air support now";
    return {};
}

std::string guardCardDraw(const Args&) {
    if (SoldierMgr::Instance().m_isFirstUnlockSoldier) return "the guardian button is hidden until the first guardian";
    // The guardian list, as the top panel's guardian button opens it, then its add button.
    WindowMgr::Instance().OpenWindow("SoldiersWindow");
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::get_guardian, [] {
        Send::SendMsg(SendType::SetChestData);
        WindowMgr::Instance().CloseWindow("SoldiersWindow");
        WindowMgr::Instance().OpenWindow("TopDataWindow");
        GuardCardWindow::Instance().Open();
    });
    return {};
}

std::string guardCardPick(const Args& a) {
    int index = 0;
    if (auto e = intArg(a, 0, index, "INDEX"); !e.empty()) return e;
    auto& win = GuardCardWindow::Instance();
    if (!GuardCardWindow::IsOpen()) return "the card window is not open";
    if (win.IsChoose) return "a card was revealed: a further one comes after the window's ad";
    if (!win.OnCardClick(index)) return "card " + std::to_string(index) + " cannot be revealed";
    return {};
}

std::string guardCardAd(const Args&) {
    if (!GuardCardWindow::IsOpen()) return "the card window is not open";
    if (!GuardCardWindow::Instance().OnAdClick()) return "the card window shows no ad button";
    return {};
}

std::string guardCardClaim(const Args&) {
    if (!GuardCardWindow::IsOpen()) return "the card window is not open";
    if (!GuardCardWindow::Instance().OnClaimClick()) return "reveal a card first";
    return {};
}

[[maybe_unused]] const bool registered = [] {
    PlayerActions::Register("raid.fight", "", raidFight);
    PlayerActions::Register("raid.tap", "ROBBER", raidTap);
    PlayerActions::Register("raid.chest", "", raidChest);
    PlayerActions::Register("raid.close", "", raidClose);
    PlayerActions::Register("guardian.place", "FLOOR ID", guardianPlace);
    PlayerActions::Register("guardian.remove", "FLOOR", guardianRemove);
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
