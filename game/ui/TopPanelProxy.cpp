/*
 * Decides which heads-up buttons, labels and side panels are visible, and turns button clicks into
 * opened windows or bus messages. The constructor finds the controls once; OnOpen brings
 * everything up to date and then starts listening, and OnClose stops listening. Each message
 * handler re-runs the small Refresh methods its event can affect, and these read the managers
 * afresh instead of keeping copies of game state. The exception is nextDrillInfo, which is held
 * until SetNextDrill replaces it or the new-drill animation clears it. The raid state cuts across
 * the rest: during an attack SetTipActive hides several controls that other handlers would
 * otherwise show.
 */
#include "game/ui/TopPanelProxy.h"

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/farm/FarmMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/FightStartWindow.h"
#include "game/raid/SoldierMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/ui/GuideClickProxy.h"
#include "game/ui/WindowMgr.h"

namespace game {

using engine::ui::Button;
using engine::ui::Text;

namespace {

// Lets a control that was not found pass through as a null object, so callers need no check of
// their own.
engine::SceneObject* objectOf(engine::Component* c) { return c ? c->object() : nullptr; }

void setText(Text* text, const std::string& value) {
    // Refreshes run often with unchanged values; a label that already has the text is not written
    // again.
    if (text && text->text != value) text->text = value;
}

void click() { SettingsMgr::Instance().PlaySound(SoundType::Click); }

bool raidHasTargetFactory() { return EnemyMgr::Instance().FightFactotryInfo != nullptr; }
bool robbersAnnounced() { return EnemyMgr::Instance().m_isShowEnemy; }
std::string robbersTimeDes() { return EnemyMgr::Instance().GetShowEnemyTimeDes(); }
bool soldierCanUpgrade() { return SoldierMgr::Instance().IsCanUpgradeSoldier(); }

// Ids that pair with `this` to identify each button's listener. AddButtons and RemoveButtons must
// agree on them.
enum BtnId { kSpin, kFight, kSecurity, kFarmBuild, kNewFloor, kNewDrill, kShowEnemy };

}  // namespace

TopPanelProxy::TopPanelProxy(engine::SceneObject* go) : itemGO_(go) {
    if (!go) {
        engine::logError("TopPanelProxy: no panel object");
        // With no panel object, all control pointers keep their null defaults and neither side
        // panel is made.
        return;
    }
    trans_ = &go->transform();
    btnSpin = Util::GetChildControl<Button>(go, "btnSpin");
    btnNewFloor = Util::GetChildControl<Button>(go, "dynamicRoot/btnNewFloor");
    timePanelGO = go->find("dynamicRoot/LeftPanel/TimeProgress");
    tipPanelGO = go->find("dynamicRoot/LeftPanel/Tip");
    // Each side panel exists only if its node was found, which is why every later use of timePanel
    // and tipPanel is checked.
    if (timePanelGO) timePanel = std::make_unique<TimePanelProxy>(timePanelGO);
    if (tipPanelGO) tipPanel = std::make_unique<TipPanelProxy>(tipPanelGO);
    btnSecurity = Util::GetChildControl<Button>(go, "dynamicRoot/LeftPanel/btnSecurity");
    upgradeTipGO = go->find("dynamicRoot/LeftPanel/btnSecurity/UpgradeTip");
    btnFarmBuild = Util::GetChildControl<Button>(go, "dynamicRoot/LeftPanel/btnFarmBuild");
    farmBuildTip = go->find("dynamicRoot/LeftPanel/btnFarmBuild/UpgradeTip");
    btnFight = Util::GetChildControl<Button>(go, "btnFight");
    txtFightTime = Util::GetChildControl<Text>(go, "btnFight/txtTime");
    btnNewDrill = Util::GetChildControl<Button>(go, "btnDrill");
    txtNewDrillTime = Util::GetChildControl<Text>(go, "btnDrill/txtTime");
    txtNewDrillComplete = Util::GetChildControl<Text>(go, "btnDrill/txtComplete");
    newDrillTipGO = go->find("btnDrill/UpgradeTip");
    btnShowEnemey = Util::GetChildControl<Button>(go, "btnShowEnemy");

    // Every guide marker below the panel, hidden ones too; a later marker of a step replaces an earlier one.
    std::vector<GuideClickProxy*> markers;
    go->getAllBelow<GuideClickProxy>(markers, true);
    for (auto* marker : markers) GuideDic[marker->guideType] = marker;
}

void TopPanelProxy::ShowBtn(bool show) { Util::SetExpandActive(itemGO_, show); }

void TopPanelProxy::RefreshNewFloorTip() {
    // Leaves the button exactly as it is during an attack. SetTipActive(false) has hidden it by
    // then, and a gold or camera message arriving mid-raid must not bring it back;
    // SetTipActive(true) calls this again afterwards.
    if (EnemyMgr::Instance().fightState == EnemyFightState::Attack) return;
    auto& fm = FactoryMgr::Instance();
    // IsClosest is true while the camera is two floors or more above the lowest it may go.
    Util::SetExpandActive(objectOf(btnNewFloor),
                          fm.IsLastFloorCanUnlock() && CameraViewMgr::Instance().IsClosest && !fm.InPortal);
}

void TopPanelProxy::RefreshBtnShowEnemy() {
    // Offers the jump to the robbers only while they wait to attack and the camera is somewhere
    // else. The answer depends on the camera, so it is worked out again on each CameraPosChange.
    Util::SetExpandActive(objectOf(btnShowEnemey), EnemyMgr::Instance().fightState == EnemyFightState::WaitAttack &&
                                                       !CameraViewMgr::Instance().IsNearEnmeyPos());
}

void TopPanelProxy::RefreshEnemy() {
    // The text is written before the label may be shown, because OnShowEnemyTimeChange skips
    // updates while the label is hidden and its text can be out of date.
    RefreshShowEnemyTime();
    // The label is hidden only when a raid has a target factory and its state is not None. With no
    // target it shows in any state.
    Util::SetExpandActive(objectOf(txtFightTime),
                          !raidHasTargetFactory() || EnemyMgr::Instance().fightState == EnemyFightState::None);
}

void TopPanelProxy::RefreshShowEnemyTime() {
    setText(txtFightTime, RefLanguage::GetValue("Robbers") + "\n" + robbersTimeDes());
}

void TopPanelProxy::ShowFightBtn() {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    // All four conditions must hold: robbers announced, a current factory, that factory unlocked,
    // and no raid in progress. A change in any one of them needs this call again, hence the many
    // handlers that make it.
    Util::SetExpandActive(objectOf(btnFight), robbersAnnounced() && factory && factory->IsUnlock() &&
                                                  EnemyMgr::Instance().fightState == EnemyFightState::None);
}

void TopPanelProxy::RefreshSoldier() {
    Util::SetExpandActive(objectOf(btnSecurity), !SoldierMgr::Instance().m_isFirstUnlockSoldier);
}

void TopPanelProxy::RefreshFarmBuildTip() {
    Util::SetExpandActive(farmBuildTip, FarmMgr::Instance().CanUnlockOrUpgrade());
}

void TopPanelProxy::RefreshUpgradeTip() { Util::SetExpandActive(upgradeTipGO, soldierCanUpgrade()); }

void TopPanelProxy::SetNextDrill() {
    // May be null when there is no next drill; RefreshDrill then hides the button.
    nextDrillInfo = DrillMgr::Instance().GetNextDrill();
    RefreshDrill();
}

void TopPanelProxy::RefreshDrill() {
    if (!nextDrillInfo || nextDrillInfo->State == DrillState::Lock) {
        Util::SetExpandActive(objectOf(btnNewDrill), false);
        return;
    }
    Util::SetExpandActive(objectOf(btnNewDrill), true);
    // The marker and the "complete" label both mean the Unlock state. Any state other than Lock
    // and Unlock shows the button with its countdown and no marker.
    Util::SetExpandActive(newDrillTipGO, nextDrillInfo->State == DrillState::Unlock);
    RefreshDrillTime(nextDrillInfo);
}

void TopPanelProxy::RefreshDrillTime(DrillInfo* drill) {
    // The drill may be null here: OnDrillUnlockTimeChange passes nextDrillInfo as it stands, and
    // OnShowNewDrillAnim clears it.
    if (!drill) return;
    if (drill->State == DrillState::Unlock) {
        Util::SetExpandActive(objectOf(txtNewDrillTime), false);
        Util::SetExpandActive(objectOf(txtNewDrillComplete), true);
        return;
    }
    Util::SetExpandActive(objectOf(txtNewDrillTime), true);
    setText(txtNewDrillTime, RefLanguage::GetValue("New Drill") + "\n" + drill->GetUnlockTimeDes());
    Util::SetExpandActive(objectOf(txtNewDrillComplete), false);
}

void TopPanelProxy::SetTipActive(bool show) {
    Util::SetExpandActive(timePanelGO, show);
    // The tip panel also waits for its guide step: a raid's end must not bring it up before the guide does.
    const auto* tipMarker = tipPanelGO ? tipPanelGO->get<GuideClickProxy>() : nullptr;
    // Without a marker the panel simply follows `show`. With one, show = true while its step is
    // not yet open still leaves the panel hidden.
    Util::SetExpandActive(tipPanelGO, show && (!tipMarker || GuideMgr::Instance().IsGuideOpen(tipMarker->guideType)));
    // The two sides are not mirror images: hiding is unconditional, but showing only asks each
    // button's own rule again, so a button may stay hidden after show = true.
    if (show) {
        RefreshNewFloorTip();
        if (robbersAnnounced())
            ShowFightBtn();
        else
            Util::SetExpandActive(objectOf(btnFight), false);
        return;
    }
    Util::SetExpandActive(objectOf(btnNewFloor), false);
    Util::SetExpandActive(objectOf(btnFight), false);
}

void TopPanelProxy::OnFloorUnlock(const Args&) {
    RefreshEnemy();
    ShowFightBtn();
    RefreshNewFloorTip();
}

void TopPanelProxy::OnWorldChange(const Args&) {
    RefreshEnemy();
    ShowFightBtn();
}

void TopPanelProxy::OnShowFarm(const Args& args) {
    bool shown = false;
    if (!ArgAt(args, 0, shown)) return;
    // Only leaving the farm matters, as what was done there may have changed whether something can
    // be unlocked or upgraded.
    if (!shown) RefreshFarmBuildTip();
}

void TopPanelProxy::OnUnlockAllView(const Args&) {
    ShowBtn(true);
    RefreshSoldier();
}

void TopPanelProxy::OnFactoryChange(const Args&) {
    RefreshEnemy();
    ShowFightBtn();
    RefreshNewFloorTip();
    RefreshBtnShowEnemy();
}

void TopPanelProxy::OnShowEnemyTimeChange(const Args&) {
    // Checks the whole parent chain, not just the label, so a hidden button or panel also saves
    // building the text on each time change.
    if (txtFightTime && txtFightTime->object()->treeActive()) RefreshShowEnemyTime();
}

void TopPanelProxy::OnIsShowEnemyChange(const Args&) {
    if (robbersAnnounced()) ShowFightBtn();
}

void TopPanelProxy::OnEnemyFightStateChange(const Args& args) {
    EnemyFightState state = EnemyFightState::None;
    if (!ArgAt(args, 0, state)) return;
    RefreshEnemy();
    ShowFightBtn();
    // Comes after ShowFightBtn so that the hiding done for an attack has the last word. Going from
    // WaitAttack to Attack takes down the timer, the tips, the new-floor button and the raid
    // button; any other state lets them return under their own rules.
    SetTipActive(state != EnemyFightState::Attack);
    RefreshBtnShowEnemy();
}

void TopPanelProxy::OnGuildRefresh(const Args&) {
    // The guide's marker has just shown the tip panel (it hears the guide first); a raid under way keeps it down.
    if (EnemyMgr::Instance().fightState == EnemyFightState::Attack) Util::SetExpandActive(tipPanelGO, false);
}

void TopPanelProxy::OnShowNewDrillAnim(const Args&) {
    Util::SetExpandActive(objectOf(btnNewDrill), false);
    // Forgetting the drill keeps the button down: a later RefreshDrill finds null and hides it,
    // until NewDrillWaitUnlock makes SetNextDrill fetch another.
    nextDrillInfo = nullptr;
}

void TopPanelProxy::AddButtons() {
    if (btnSpin)
        btnSpin->addListener(this, kSpin, [] {
            click();
            WindowMgr::Instance().OpenWindow("SpinWindow");
        });
    if (btnFight)
        btnFight->addListener(this, kFight, [] {
            click();
            auto& enemy = EnemyMgr::Instance();
            FactoryInfo* target = enemy.FightFactotryInfo;
            // Three outcomes. With no target, or with the target being the current factory and the
            // raid still in WaitAttack, the start window opens. If the current factory is the
            // target in any other state, the camera moves to the fight floor. If the target is a
            // different factory, EnterFightWorld is sent, even in WaitAttack.
            if (!target || (target == FactoryMgr::Instance().GetCurrentFactory() &&
                            enemy.fightState == EnemyFightState::WaitAttack)) {
                WindowMgr::Instance().OpenWindow(FightStartWindow::kName);
                if (auto* panel = FightStartWindow::Instance()) panel->SetData();
            } else if (target == FactoryMgr::Instance().GetCurrentFactory()) {
                Send::SendMsg(SendType::CameraToFightFloor);
            } else {
                Send::SendMsg(SendType::EnterFightWorld);
            }
        });
    if (btnSecurity)
        btnSecurity->addListener(this, kSecurity, [] {
            click();
            WindowMgr::Instance().OpenWindow("SoldiersWindow");
            WindowMgr::Instance().CloseWindow("TopDataWindow");
            Send::SendMsg(SendType::HideFlyReward);
        });
    if (btnFarmBuild)
        btnFarmBuild->addListener(this, kFarmBuild, [] {
            click();
            Send::SendMsg(SendType::ShowFarm, MakeArgs(true));
        });
    if (btnNewFloor)
        btnNewFloor->addListener(this, kNewFloor, [] {
            click();
            Send::SendMsg(SendType::CameraToLastLockFloor);
        });
    if (btnNewDrill)
        btnNewDrill->addListener(this, kNewDrill, [this] {
            click();
            WindowMgr::Instance().OpenWindow<NewDrillWindow>();
            if (auto* win = NewDrillWindow::Instance()) win->SetData(nextDrillInfo);
        });
    if (btnShowEnemey)
        btnShowEnemey->addListener(this, kShowEnemy, [] {
            click();
            Send::SendMsg(SendType::CameraToEnmeyPos);
        });
}

void TopPanelProxy::RemoveButtons() {
    // Must list every button that AddButtons binds, each with the same id.
    const std::pair<Button*, int> buttons[] = {
        {btnSpin, kSpin},         {btnFight, kFight},       {btnSecurity, kSecurity},   {btnFarmBuild, kFarmBuild},
        {btnNewFloor, kNewFloor}, {btnNewDrill, kNewDrill}, {btnShowEnemey, kShowEnemy}};
    for (auto& [btn, id] : buttons)
        if (btn) btn->removeListener(this, id);
}

// The single list of message and handler pairs, walked once to register and once to unregister, so
// the two can't drift apart. Add a new message here and nowhere else. The body can stay in this
// source file because only OnOpen and OnClose use it.
template <class F>
void TopPanelProxy::EachMsg(F&& f) {
    f(SendType::FloorUnlock, Listener<&TopPanelProxy::OnFloorUnlock>(this));
    f(SendType::WorldChange, Listener<&TopPanelProxy::OnWorldChange>(this));
    f(SendType::ShowFarm, Listener<&TopPanelProxy::OnShowFarm>(this));
    f(SendType::GoldChange, Listener<&TopPanelProxy::OnGoldChange>(this));
    f(SendType::ShowTopPanel, Listener<&TopPanelProxy::OnShowTopPanel>(this));
    f(SendType::HideTopPanel, Listener<&TopPanelProxy::OnHideTopPanel>(this));
    f(SendType::UnlockAllView, Listener<&TopPanelProxy::OnUnlockAllView>(this));
    f(SendType::DiamondChange, Listener<&TopPanelProxy::OnDiamondChange>(this));
    f(SendType::FactoryChange, Listener<&TopPanelProxy::OnFactoryChange>(this));
    f(SendType::FirstSoldierReward, Listener<&TopPanelProxy::OnFirstSoldierReward>(this));
    f(SendType::TotalBoostMulChange, Listener<&TopPanelProxy::OnTotalBoostMulChange>(this));
    f(SendType::ShowEnemyTimeChange, Listener<&TopPanelProxy::OnShowEnemyTimeChange>(this));
    f(SendType::IsShowEnemyChange, Listener<&TopPanelProxy::OnIsShowEnemyChange>(this));
    f(SendType::SkipFloorUnlockTime, Listener<&TopPanelProxy::OnSkipFloorUnlockTime>(this));
    f(SendType::EnemyFightStateChange, Listener<&TopPanelProxy::OnEnemyFightStateChange>(this));
    f(SendType::SoldierInfoExpChange, Listener<&TopPanelProxy::OnSoldierInfoExpChange>(this));
    f(SendType::ChangeFactoryEnemy, Listener<&TopPanelProxy::OnChangeFactoryEnemy>(this));
    f(SendType::CameraClosetChange, Listener<&TopPanelProxy::OnCameraClosetChange>(this));
    f(SendType::UnlockNewDrill, Listener<&TopPanelProxy::OnUnlockNewDrill>(this));
    f(SendType::ShowNewDrillAnim, Listener<&TopPanelProxy::OnShowNewDrillAnim>(this));
    f(SendType::DrillUnlockTimeChange, Listener<&TopPanelProxy::OnDrillUnlockTimeChange>(this));
    f(SendType::NewDrillWaitUnlock, Listener<&TopPanelProxy::OnNewDrillWaitUnlock>(this));
    f(SendType::NewWorld, Listener<&TopPanelProxy::OnNewWorld>(this));
    f(SendType::CameraPosChange, Listener<&TopPanelProxy::OnCameraPosChange>(this));
    f(SendType::GuildRefresh, Listener<&TopPanelProxy::OnGuildRefresh>(this));
}

void TopPanelProxy::OnOpen() {
    // Messages sent while the panel was closed were not heard, so the state is read from the
    // managers before listening starts. The drill button is not among these calls: OnPreOpen has
    // already set it through SetNextDrill.
    RefreshNewFloorTip();
    RefreshBtnShowEnemy();
    RefreshEnemy();
    ShowFightBtn();
    RefreshSoldier();
    RefreshFarmBuildTip();
    RefreshUpgradeTip();
    AddButtons();
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
    if (timePanel) timePanel->SetData();
    if (tipPanel) tipPanel->SetData();
}

void TopPanelProxy::OnClose() {
    // Undoes OnOpen for the buttons, the bus and both side panels. What is visible is left alone,
    // since the next opening refreshes it.
    RemoveButtons();
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
    if (timePanel) timePanel->ClearData();
    if (tipPanel) tipPanel->ClearData();
}

}  // namespace game
