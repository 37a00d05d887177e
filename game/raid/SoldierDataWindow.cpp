/*
 * Shows one guardian's details and lets the player assign, remove or upgrade it. SetData stores
 * the guardian and the floor, then fills the texts and picks a preview model; the buttons act on
 * those same two pointers. Upgrades are not drawn by the click handlers: SoldierInfo changes
 * itself and broadcasts, and the message handlers here refresh the widgets. OnClose drops both
 * pointers, so late callbacks find no guardian to act on. Preview models stay in soldierDic
 * between openings, and soldierView merely points at the current one.
 */
#include "game/raid/SoldierDataWindow.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefSoldier.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ParticleMgr.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/ChooseSoldierWindow.h"
#include "game/raid/RaidWindowUtil.h"
#include "game/raid/SoldierInfo.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(SoldierDataWindow);

using raid_ui::objectOf;

namespace {
constexpr int kCloseListener = 1;
constexpr int kSureListener = 2;
constexpr int kUpgradeListener = 3;
constexpr int kUpgradeADListener = 4;
constexpr int kPointer = 5;

// Turns a fraction into a signed whole percentage: 0.25 becomes "+25%".
std::string percent(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "+%.0f%%", v * 100.0);
    return buf;
}
}  // namespace

void SoldierDataWindow::InitCtrl() {
    engine::SceneObject* go = object();
    imgCtrl = Util::GetChildControl<engine::ui::EventTrigger>(go, "Root/imgCtrl");
    txtName = Util::GetChildControl<engine::ui::Text>(go, "Root/txtName");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/imgIcon");
    txtQuality = Util::GetChildControl<engine::ui::Text>(go, "Root/txtQuality");
    // What is collected is the first child of each star slot, so RefreshData toggles that child
    // and leaves the slot itself in place.
    if (engine::SceneObject* stars = go->find("Root/txtQuality/stars"))
        for (size_t i = 0; i < stars->childCount(); ++i)
            if (engine::SceneObject* star = stars->child(i)->child(0)) starList.push_back(star);
    txtPos = Util::GetChildControl<engine::ui::Text>(go, "Root/Position/txtPos");
    txtHP = Util::GetChildControl<engine::ui::Text>(go, "Root/Hp/txtHP");
    txtHPProfit = Util::GetChildControl<engine::ui::Text>(go, "Root/Hp/txtProfit");
    txtControl = Util::GetChildControl<engine::ui::Text>(go, "Root/Control/txtControl");
    txtControlProfit = Util::GetChildControl<engine::ui::Text>(go, "Root/Control/txtProfit");
    txtLevel = Util::GetChildControl<engine::ui::Text>(go, "Root/txtLevel");
    txtExp = Util::GetChildControl<engine::ui::Text>(go, "Root/Fill/txtExp");
    imgFill = Util::GetChildControl<engine::ui::Image>(go, "Root/Fill/imgFill");
    txtAbility1 = Util::GetChildControl<engine::ui::Text>(go, "Root/Ability1/txtDes");
    imgAbility1 = Util::GetChildControl<engine::ui::Image>(go, "Root/Ability1/imgIcon");
    txtAbility2 = Util::GetChildControl<engine::ui::Text>(go, "Root/Ability2/txtDes");
    imgAbility2 = Util::GetChildControl<engine::ui::Image>(go, "Root/Ability2/imgIcon");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/btnRoot/btnClose");
    btnSure = Util::GetChildControl<engine::ui::Button>(go, "Root/btnRoot/btnSure");
    imgSure = Util::GetChildControl<engine::ui::Image>(go, "Root/btnRoot/btnSure");
    txtSure = Util::GetChildControl<engine::ui::Text>(go, "Root/btnRoot/btnSure/txtSure");
    btnUpgrade = Util::GetChildControl<engine::ui::Button>(go, "Root/btnUpgrade");
    btnUpgradeAD = Util::GetChildControl<engine::ui::Button>(go, "Root/btnUpgradeAD");
    soldierTR = go->find("Root/SoldierRoot");
    effectTR = go->find("Root/SoldierRoot/Effect");
}

void SoldierDataWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnSure) btnSure->addListener(this, kSureListener, [this] { OnSureClick(); });
    if (btnUpgrade) btnUpgrade->addListener(this, kUpgradeListener, [this] { OnUpgradeClick(); });
    if (btnUpgradeAD) btnUpgradeAD->addListener(this, kUpgradeADListener, [this] { OnUpgradeADClick(); });
    using engine::ui::PointerEventType;
    // The three pointer events share one listener id; the event type keeps them apart, and
    // ClearMsg removes them by the same pairs.
    Util::AddListener(imgCtrl, PointerEventType::PointerDown, this, kPointer,
                      [this](const auto& d) { OnPointerDown(d); });
    Util::AddListener(imgCtrl, PointerEventType::PointerUp, this, kPointer, [this](const auto& d) { OnPointerUp(d); });
    Util::AddListener(imgCtrl, PointerEventType::Drag, this, kPointer, [this](const auto& d) { OnDrag(d); });
    Send::RegisterMsg(SendType::SoldierInfoUpgrade, Listener<&SoldierDataWindow::OnSoldierInfoUpgrade>(this));
    Send::RegisterMsg(SendType::SoldierInfoExpChange, Listener<&SoldierDataWindow::OnSoldierInfoExpChange>(this));
}

// Mirrors InitMsg: a listener added there has to be removed here with the same id, since the
// lambdas capture this window.
void SoldierDataWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnSure) btnSure->removeListener(this, kSureListener);
    if (btnUpgrade) btnUpgrade->removeListener(this, kUpgradeListener);
    if (btnUpgradeAD) btnUpgradeAD->removeListener(this, kUpgradeADListener);
    using engine::ui::PointerEventType;
    for (auto type : {PointerEventType::PointerDown, PointerEventType::PointerUp, PointerEventType::Drag})
        Util::RemoveListener(imgCtrl, type, this, kPointer);
    Send::UnregisterMsg(SendType::SoldierInfoUpgrade, Listener<&SoldierDataWindow::OnSoldierInfoUpgrade>(this));
    Send::UnregisterMsg(SendType::SoldierInfoExpChange, Listener<&SoldierDataWindow::OnSoldierInfoExpChange>(this));
}

// Forgets a press left over from an earlier opening, so a drag cannot turn the model from an
// outdated downPoint.
void SoldierDataWindow::OnOpen() { isPointDown = false; }

void SoldierDataWindow::OnClose() {
    if (soldierView) soldierView->ClearData();
    // Drops the pointer but not the view, which soldierDic still owns and GetPreview can hand out
    // again.
    soldierView = nullptr;
    SoldierInfo = nullptr;
    EnterFloorInfo = nullptr;
    BaseWindow::OnClose();
}

void SoldierDataWindow::SetData(game::SoldierInfo* soldier, game::FloorInfo* floor) {
    SoldierInfo = soldier;
    EnterFloorInfo = floor;
    // A null guardian is logged and still passes through: RefreshState hides the assign button,
    // RefreshData returns early and no preview is chosen.
    if (!soldier) engine::logError("Soldier Info is Error!");
    RefreshState();
    RefreshData();
    // The old preview is cleared before the next is looked up. Reopening for the same guardian
    // yields the same view, so clearing it afterwards would wipe the one just set up.
    if (soldierView) soldierView->ClearData();
    soldierView = soldier ? GetPreview(soldier) : nullptr;
    if (soldierView) {
        soldierView->SetData();
        // The preview's animation depends on whether the guardian is stationed on a floor;
        // OnSureClick repeats this call when that changes.
        soldierView->SetAnim(soldier->soldierState == SoldierState::Use);
    }
}

// Looks a preview up by model name and builds it on the first request, so guardians sharing a name
// would share a view.
SoldierUIView* SoldierDataWindow::GetPreview(game::SoldierInfo* soldier) {
    const std::string name = soldier->GetSoldierName();
    auto it = soldierDic.find(name);
    if (it != soldierDic.end()) return it->second.get();
    std::unique_ptr<SoldierUIView> view;
    if (auto tpl = LocalAssetMgr::Instance().Load_Prefab("Fight/" + name); tpl && soldierTR) {
        if (engine::SceneObject* go = engine::instantiate(engine::Engine::current().scene(), tpl, soldierTR)) {
            // The local transform is reset so that the model sits exactly on its root, whatever
            // pose the prefab was saved with.
            go->transform().setLocalPosition(glm::vec3(0.0f));
            go->transform().setLocalEuler(glm::vec3(0.0f));
            go->transform().setLocalScale(glm::vec3(1.0f));
            view = std::make_unique<SoldierUIView>(go);
        }
    }
    // The plain pointer is taken before the move empties view. It stays valid when the map grows,
    // because the map holds the owner and not the object itself.
    SoldierUIView* raw = view.get();
    soldierDic.emplace(name, std::move(view));
    return raw;
}

bool SoldierDataWindow::IsRemove() const {
    // The null checks matter: without them a guardian with no floor, in a window opened without
    // one, would compare null with null and count as removable.
    return SoldierInfo && EnterFloorInfo && SoldierInfo->CurFloorInfo == EnterFloorInfo;
}

void SoldierDataWindow::RefreshState() {
    // Assigning needs both a guardian and a floor, so a window opened without a floor shows no
    // assign button.
    Util::SetExpandActive(objectOf(btnSure), SoldierInfo && EnterFloorInfo);
    Util::SetExpandActive(objectOf(txtPos), SoldierInfo && SoldierInfo->soldierState == SoldierState::Use);
    if (txtPos && SoldierInfo) txtPos->text = SoldierInfo->GetPos();
    const bool remove = IsRemove();
    if (txtSure) {
        txtSure->text = RefLanguage::GetValue(remove ? "Remove" : "Assign");
        txtSure->outlineColor = ToolMgr::Instance().HexToColor(remove ? "#87101BFF" : "#E66739FF");
    }
    if (imgSure) imgSure->color = ToolMgr::Instance().HexToColor(remove ? "#FD2001FF" : "#FFA400FF");
    // The bonus comes from the floor the guardian stands on now, not from the one the window was
    // opened for. Without a floor it is zero and both bonus texts are hidden.
    FloorInfo* floor = SoldierInfo ? SoldierInfo->CurFloorInfo : nullptr;
    const double bonus = floor ? floor->GetPrestigeSoldier(floor->PrestigeLv()) : 0.0;
    for (engine::ui::Text* t : {txtHPProfit, txtControlProfit}) {
        Util::SetExpandActive(objectOf(t), bonus > 0.0);
        if (t && bonus > 0.0) t->text = percent(bonus);
    }
}

void SoldierDataWindow::RefreshData() {
    game::SoldierInfo* s = SoldierInfo;
    if (!s) {
        engine::logError("Soldier Info is Error!");
        return;
    }
    const RefSoldier* row = s->CurRefSoldier;
    if (txtName) txtName->text = row ? RefLanguage::GetValue(row->Name) : std::string();
    Util::SetSprite(imgIcon, s->GetIconName(), "UI");
    Util::SetSprite(imgAbility1, s->GetAbility1IconName(), "UI");
    Util::SetSprite(imgAbility2, s->GetAbility2IconName(), "UI");
    if (txtPos) txtPos->text = s->GetPos();
    if (txtQuality && row)
        txtQuality->text =
            RefLanguage::GetValue(engine::enumText(row->SoldierQuality)) + " " + RefLanguage::GetValue("Guardian");
    // Without a table row one star is shown. With a StarLevel of 3, indices 0 to 2 are lit and the
    // rest are hidden.
    const int stars = row ? row->StarLevel : 1;
    for (size_t i = 0; i < starList.size(); ++i) Util::SetExpandActive(starList[i], static_cast<int>(i) < stars);
    // The level-dependent part is separate so that an upgrade can redraw it without setting the
    // name and icons again.
    RefreshUpgrade();
}

void SoldierDataWindow::RefreshUpgrade() {
    // Null is possible here: the upgrade message can arrive while no guardian is set.
    game::SoldierInfo* s = SoldierInfo;
    if (!s) return;
    if (txtAbility1) txtAbility1->text = s->GetAbility1Des();
    if (txtAbility2) txtAbility2->text = s->GetAbility2Des();
    if (txtHP) txtHP->text = std::to_string(s->OriginHP);
    if (txtControl) txtControl->text = std::to_string(s->Control);
    if (txtExp) txtExp->text = s->GetExpDes();
    // From level 1000 on the bar is full whatever the EXP; below that GetExpFill gives the share
    // of the next level's cost.
    if (imgFill) imgFill->fillAmount = s->SoldierLevel() >= 1000 ? 1.0f : s->GetExpFill();
    if (txtLevel) txtLevel->text = RefLanguage::GetValue("Lv") + "." + std::to_string(s->SoldierLevel());
    const bool canUpgrade = s->IsCanUpgrade();
    // The two buttons exclude each other: the EXP upgrade shows when it is affordable, otherwise
    // the ad upgrade takes its place.
    Util::SetExpandActive(objectOf(btnUpgrade), canUpgrade);
    Util::SetExpandActive(objectOf(btnUpgradeAD), !canUpgrade);
}

void SoldierDataWindow::OnSoldierInfoUpgrade(const Args&) {
    // LevelUp sends this message without arguments, so it cannot tell which guardian rose; the one
    // on display is redrawn.
    RefreshUpgrade();
    if (effectTR)
        ParticleMgr::Instance().CreateParticle(ParticleType::ui_Upgrade, &effectTR->transform(), glm::vec3(0.0f));
}

void SoldierDataWindow::OnSureClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    game::SoldierInfo* guardian = SoldierInfo;
    // Both are needed: the guardian to move and the floor to move it to.
    if (!guardian || !EnterFloorInfo) return;
    // Three cases follow. A guardian on this window's floor is just removed, one on another floor
    // is removed there and then added here, and one without a floor is just added.
    if (FloorInfo* old = guardian->CurFloorInfo) {
        old->RemoveSoldier();
        if (old != EnterFloorInfo) EnterFloorInfo->AddSoldier(guardian);
    } else {
        EnterFloorInfo->AddSoldier(guardian);
    }
    // The move changes what IsRemove answers, so the button's text and colours are worked out
    // again.
    RefreshState();
    if (soldierView) soldierView->SetAnim(guardian->soldierState == SoldierState::Use);
}

void SoldierDataWindow::OnUpgradeClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Upgrade);
    // The result can be ignored: a successful upgrade redraws the window through its messages, and
    // a refused one changes nothing.
    if (SoldierInfo) SoldierInfo->TryUpgrade();
}

void SoldierDataWindow::OnUpgradeADClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The ad finishes later, when the window may be gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    engine::Ref<SoldierDataWindow> self(this);
    ads->ShowRewardAD(ZarnGames::AdType::GuardianUpgrade, [self] {
        auto* win = self.get();
        // OnClose clears SoldierInfo, so a window closed during the ad ends up here as well, and
        // no upgrade is made.
        if (!win || !win->SoldierInfo) {
            engine::logError(std::string("SoldierInfo RewardUpgrade is Error ") +
                             (win && win->hasOpen ? "True" : "False"));
            return;
        }
        win->SoldierInfo->TryAdUpgrade();
        SettingsMgr::Instance().PlaySound(SoundType::Upgrade);
    });
}

void SoldierDataWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<SoldierDataWindow>();
    // The top bar is opened again unless the guardian chooser is still up, in which case the
    // player returns to that window.
    if (!ChooseSoldierWindow::IsOpen()) WindowMgr::Instance().OpenWindow("TopDataWindow");
}

void SoldierDataWindow::OnPointerDown(const engine::ui::PointerEventData& data) {
    downPoint = data.position;
    isPointDown = true;
}

void SoldierDataWindow::OnPointerUp(const engine::ui::PointerEventData&) {
    isPointDown = false;
    // Releasing the pointer undoes the turning done by OnDrag.
    if (soldierView) soldierView->ResetRotate();
}

void SoldierDataWindow::OnDrag(const engine::ui::PointerEventData& data) {
    // Drags that did not begin with a press on the control are ignored, since downPoint would not
    // belong to them.
    if (!isPointDown) return;
    if (soldierView) soldierView->Rotate(data.position.x - downPoint.x);
    // The reference point moves along, so each drag turns the model by the latest step alone: x
    // going 100, 110, 125 rotates by 10 and then by 15, not 25.
    downPoint = data.position;
}

}  // namespace game
