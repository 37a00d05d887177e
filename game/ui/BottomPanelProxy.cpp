/*
 * Finds the controls of the bottom panel by path, then keeps them in step with the game managers
 * while the main window is open. OnOpen draws the current state, attaches the button handlers,
 * registers for bus messages and publishes the panel through a static pointer; OnClose undoes the
 * last three. In between, data comes in through messages whose handlers re-read the managers
 * instead of keeping copies here. Presses leave as messages, window openings or the static collect
 * step, which also works with no panel open.
 */
#include "game/ui/BottomPanelProxy.h"

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Enum.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/progression/AchievementMgr.h"
#include "game/progression/MissionMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/ui/GuideClickProxy.h"
#include "game/ui/WindowMgr.h"

namespace game {

using engine::ui::Button;
using engine::ui::Text;

// Set at the end of OnOpen and cleared by OnClose or the destructor, in both cases only if it
// still points at that same panel, so a late close cannot unpublish a newer one.
BottomPanelProxy* BottomPanelProxy::open_ = nullptr;

namespace {

// Lets a control that was not found pass through as a null object instead of being dereferenced.
engine::SceneObject* objectOf(engine::Component* c) { return c ? c->object() : nullptr; }

// Tolerates a missing control, and writes only on a difference, so repeated refreshes with the
// same value leave the text component untouched.
void setText(Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

void click() { SettingsMgr::Instance().PlaySound(SoundType::Click); }

// Button listener ids of this panel.
enum BtnId { kPre, kNext, kPortal, kShop, kMission, kCollect, kUpgrade, kAchievement };

}  // namespace

// With no object the control pointers keep their null defaults, which setText, AddButtons and
// RemoveButtons skip. Otherwise the controls are looked up by path, so the strings must match the
// panel's object names letter for letter, including btnMisson, which differs from the field's
// spelling.
BottomPanelProxy::BottomPanelProxy(engine::SceneObject* go) : itemGO_(go) {
    if (!go) {
        engine::logError("BottomPanelProxy: no panel object");
        return;
    }
    trans_ = &go->transform();
    btnShop = Util::GetChildControl<Button>(go, "btnShop");
    shopTipTR = go->find("btnShop/tip");
    txtShopTip = Util::GetChildControl<Text>(go, "btnShop/tip/Text");
    btnMission = Util::GetChildControl<Button>(go, "btnMisson");
    missionTipTR = go->find("btnMisson/tip");
    txtMissionTip = Util::GetChildControl<Text>(go, "btnMisson/tip/Text");
    btnCollect = Util::GetChildControl<Button>(go, "btnCollect");
    txtCoin = Util::GetChildControl<Text>(go, "btnCollect/txtGold");
    psCoin = Util::GetChildControl<engine::ParticleSystem>(go, "btnCollect/FX_box_ui");
    imgResetWorldTR = go->find("btnCollect/imgResetWorld");
    txtRestWorldLevel = Util::GetChildControl<Text>(go, "btnCollect/imgResetWorld/Text");
    btnNext = Util::GetChildControl<Button>(go, "btnNext");
    btnPre = Util::GetChildControl<Button>(go, "btnPre");
    btnPortal = Util::GetChildControl<Button>(go, "btnPortal");
    btnUpgrade = Util::GetChildControl<Button>(go, "btnUpgrade");
    btnAchievement = Util::GetChildControl<Button>(go, "btnAchievement");
    achTipTR = go->find("btnAchievement/tip");
    txtAchTip = Util::GetChildControl<Text>(go, "btnAchievement/tip/Text");

    // Every guide marker below the panel, hidden ones too; a later marker of a step replaces an earlier one.
    std::vector<GuideClickProxy*> markers;
    go->getAllBelow<GuideClickProxy>(markers, true);
    for (auto* marker : markers) GuideDic[marker->guideType] = marker;
}

// Button handlers and bus callbacks hold this panel's address and are taken off in OnClose, not
// here, so an opened panel has to be closed before it is destroyed.
BottomPanelProxy::~BottomPanelProxy() {
    if (open_ == this) open_ = nullptr;
}

void BottomPanelProxy::ShowBtn(bool show) { Util::SetExpandActive(itemGO_, show); }

void BottomPanelProxy::Refresh() {
    RefreshResetWorld();
    RefreshMissionTip();
    RefreshFactoryCoin();
    RefreshAchievement();
    RefreshWorldBtn();
}

// Level 0 hides the badge and leaves its old text alone; level 2 shows it with "2".
void BottomPanelProxy::RefreshResetWorld() {
    int level = ResetWorldMgr::Instance().ResetWorldLevel;
    if (level < 1) {
        Util::SetExpandActive(imgResetWorldTR, false);
        return;
    }
    Util::SetExpandActive(imgResetWorldTR, true);
    setText(txtRestWorldLevel, std::to_string(level));
}

// The number is written even when the badge is hidden: a count of 0 hides the tip and stores "0",
// a count of 3 shows it with "3".
void BottomPanelProxy::RefreshMissionTip() {
    const int count = MissionMgr::Instance().CompleteCount();
    Util::SetExpandActive(missionTipTR, count > 0);
    setText(txtMissionTip, std::to_string(count));
}

void BottomPanelProxy::RefreshAchievement() {
    int n = AchievementMgr::Instance().GetCanCompleteCount();
    Util::SetExpandActive(achTipTR, n > 0);
    setText(txtAchTip, std::to_string(n));
}

// Without a current factory the last amount stays on the button.
void BottomPanelProxy::RefreshFactoryCoin() {
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return;
    setText(txtCoin, ToolMgr::Instance().ACNum(factory->Coin(), false, 3));
}

// During an attack this leaves the buttons as they are, so a FloorUnlock or FactoryChange arriving
// mid-fight cannot bring back what SetTipActive(false) has hidden.
void BottomPanelProxy::RefreshWorldBtn() {
    if (EnemyMgr::Instance().fightState == EnemyFightState::Attack) return;
    auto& fm = FactoryMgr::Instance();
    // The next button has two conditions, the Map guide being open and the factory manager
    // offering a next world; the other two depend on the factory manager alone.
    Util::SetExpandActive(objectOf(btnNext), GuideMgr::Instance().IsGuideOpen(GuideType::Map) && fm.IsShowNextWorld());
    Util::SetExpandActive(objectOf(btnPre), fm.IsShowPreWorld());
    Util::SetExpandActive(objectOf(btnPortal), fm.IShowPortalworld());
}

// Hiding is unconditional, but showing recomputes each button's own condition. Because
// RefreshWorldBtn reads the fight state from EnemyMgr, that state must already have left Attack,
// or the early return there keeps the buttons hidden.
void BottomPanelProxy::SetTipActive(bool show) {
    if (show) {
        RefreshWorldBtn();
        return;
    }
    Util::SetExpandActive(objectOf(btnPortal), false);
    Util::SetExpandActive(objectOf(btnNext), false);
    Util::SetExpandActive(objectOf(btnPre), false);
}

// Uses find rather than indexing, so asking for a step without a marker is logged and does not add
// an empty entry to the map.
void BottomPanelProxy::HideGuide(GuideType type) {
    auto it = GuideDic.find(type);
    if (it == GuideDic.end()) {
        engine::logError("GuideType Error :" + engine::enumText(type));
        return;
    }
    if (it->second) it->second->HideGuid();
}

// The first message goes out even without a current factory, and the last one even when there was
// nothing to collect. With 0 coin both are sent, but there is no sound, no payout and no particle
// burst.
void BottomPanelProxy::CollectCurrentFactory() {
    Send::SendMsg(SendType::FactoryCoinCollect);
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory) return;
    if (factory->Coin() > 0) {
        SettingsMgr::Instance().PlaySound(SoundType::Collect);
        factory->CollectCoin();
        if (open_) open_->OnCollected();
    }
    // An open panel hears this too and redraws the coin text through OnFactoryCoinChange, which is
    // why the text is not refreshed directly here.
    Send::SendMsg(SendType::FactoryCoinChange, MakeArgs(factory->FactoryID));
}

void BottomPanelProxy::OnCollected() {
    if (psCoin) psCoin->play();
    HideGuide(GuideType::Collect);
}

void BottomPanelProxy::OnBtnPre() {
    click();
    Send::SendMsg(SendType::ShowTopPanel);
    Send::SendMsg(SendType::PreFactory);
}

void BottomPanelProxy::OnBtnNext() {
    click();
    Send::SendMsg(SendType::NextFactory);
}

void BottomPanelProxy::OnBtnPortal() {
    click();
    Send::SendMsg(SendType::ShowPortal);
    Send::SendMsg(SendType::HideTopPanel);
}

// A factory change also brings the top panel back, which the portal button hides.
void BottomPanelProxy::OnFactoryChange(const Args&) {
    RefreshFactoryCoin();
    RefreshWorldBtn();
    Send::SendMsg(SendType::ShowTopPanel);
}

void BottomPanelProxy::OnUnlockAllView(const Args&) {
    ShowBtn(true);
    Refresh();
}

// A message without a readable state is ignored. Attack hides the navigation; any other state,
// None included, recomputes it.
void BottomPanelProxy::OnEnemyFightStateChange(const Args& args) {
    EnemyFightState state = EnemyFightState::None;
    if (!ArgAt(args, 0, state)) return;
    SetTipActive(state != EnemyFightState::Attack);
}

void BottomPanelProxy::AddButtons() {
    // The returned handler keeps the bare pointer, not a copy of the text, so the name must
    // outlive the button listener; string literals do.
    auto open = [](const char* name) {
        return [name] {
            click();
            WindowMgr::Instance().OpenWindow(name);
        };
    };
    if (btnPre) btnPre->addListener(this, kPre, [this] { OnBtnPre(); });
    if (btnNext) btnNext->addListener(this, kNext, [this] { OnBtnNext(); });
    if (btnPortal) btnPortal->addListener(this, kPortal, [this] { OnBtnPortal(); });
    if (btnShop) btnShop->addListener(this, kShop, open("ShopWindow"));
    if (btnMission) btnMission->addListener(this, kMission, open("MissionWindow"));
    if (btnCollect) btnCollect->addListener(this, kCollect, [] { CollectCurrentFactory(); });
    if (btnUpgrade) btnUpgrade->addListener(this, kUpgrade, open("UpgradeWindow"));
    if (btnAchievement) btnAchievement->addListener(this, kAchievement, open("AchievementWindow"));
}

// The pairs must match the ids used in AddButtons. A button added there needs its entry here too,
// or its handler stays attached after closing.
void BottomPanelProxy::RemoveButtons() {
    const std::pair<Button*, int> buttons[] = {
        {btnPre, kPre},         {btnNext, kNext},       {btnPortal, kPortal},   {btnShop, kShop},
        {btnMission, kMission}, {btnCollect, kCollect}, {btnUpgrade, kUpgrade}, {btnAchievement, kAchievement}};
    for (auto& [btn, id] : buttons)
        if (btn) btn->removeListener(this, id);
}

// One list serves both registering and unregistering, so the two cannot drift apart. A new message
// needs just one line here.
template <class F>
void BottomPanelProxy::EachMsg(F&& f) {
    f(SendType::MissionTip, Listener<&BottomPanelProxy::OnMissionTip>(this));
    f(SendType::FloorUnlock, Listener<&BottomPanelProxy::OnFloorUnlock>(this));
    f(SendType::FactoryChange, Listener<&BottomPanelProxy::OnFactoryChange>(this));
    f(SendType::UnlockAllView, Listener<&BottomPanelProxy::OnUnlockAllView>(this));
    f(SendType::FactoryCoinChange, Listener<&BottomPanelProxy::OnFactoryCoinChange>(this));
    f(SendType::AchievementCanComplete, Listener<&BottomPanelProxy::OnAchievementChange>(this));
    f(SendType::AchievementProfitChange, Listener<&BottomPanelProxy::OnAchievementChange>(this));
    f(SendType::EnemyFightStateChange, Listener<&BottomPanelProxy::OnEnemyFightStateChange>(this));
    f(SendType::ResetWorldLevelChange, Listener<&BottomPanelProxy::OnResetWorldLevelChange>(this));
    f(SendType::NewWorld, Listener<&BottomPanelProxy::OnNewWorld>(this));
}

// Refreshes first because messages sent while the panel was closed never reached it. Each call is
// to be paired with one OnClose.
void BottomPanelProxy::OnOpen() {
    Refresh();
    AddButtons();
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
    open_ = this;
}

void BottomPanelProxy::OnClose() {
    RemoveButtons();
    // Listener is built afresh from the same method and panel as in OnOpen, and that pairing is
    // what identifies the registration to remove.
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
    if (open_ == this) open_ = nullptr;
}

}  // namespace game
