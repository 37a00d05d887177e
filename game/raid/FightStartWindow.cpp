/*
 * Drives the raid panel from the state held by EnemyMgr, SoldierMgr and AirSupportMgr. Opening
 * sets the title and refreshes the button, the time text and the air-support block; after that,
 * three broadcasts repeat just the part they concern. The reward rows are separate: SetData
 * computes and draws them, and OnPreOpen does not call it, so the opener has to. Rows are kept in
 * itemProxyList and reused from one filling to the next. The Fight button does not start the fight
 * itself but sends TryStartFight and closes the panel.
 */
#include "game/raid/FightStartWindow.h"

#include "engine/core/SceneObject.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/raid/AirSupportMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/RaidWindowUtil.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(FightStartWindow);

using raid_ui::objectOf;

namespace {
constexpr int kCloseListener = 1;
constexpr int kFightListener = 2;
constexpr int kAdListener = 3;
}  // namespace

bool FightStartWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void FightStartWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/btnClose");
    btnFight = Util::GetChildControl<engine::ui::Button>(go, "Root/BtnRoot/btnFight");
    imgBtn = Util::GetChildControl<engine::ui::Image>(go, "Root/BtnRoot/btnFight");
    shadow = Util::GetChildControl<engine::ui::Text>(go, "Root/BtnRoot/btnFight/txt");
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "Root/title");
    txtTime = Util::GetChildControl<engine::ui::Text>(go, "Root/txtTime");
    airSupportGO = go->find("Root/BtnRoot/AirSupport");
    btnAd = Util::GetChildControl<engine::ui::Button>(go, "Root/BtnRoot/AirSupport/btnAd");
    txtReady = go->find("Root/BtnRoot/AirSupport/txtReady");
    BGRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/BG");
    SR = Util::GetChildControl<engine::ui::ScrollRect>(go, "Root/SR");
    contentRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/SR/content");
    layoutGroup = Util::GetChildControl<engine::ui::GridLayoutGroup>(go, "Root/SR/content");
    itemTemplate = go->find("Root/SR/content/imgIcon");
    // The template stays hidden for good; the visible rows are clones of it under the same content
    // object.
    Util::SetExpandActive(itemTemplate, false);
}

void FightStartWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnFight) btnFight->addListener(this, kFightListener, [this] { OnFightClick(); });
    if (btnAd) btnAd->addListener(this, kAdListener, [this] { OnAdClick(); });
    Send::RegisterMsg(SendType::AirSupportChange, Listener<&FightStartWindow::OnAirSupportChange>(this));
    Send::RegisterMsg(SendType::ShowEnemyTimeChange, Listener<&FightStartWindow::OnShowEnemyTimeChange>(this));
    Send::RegisterMsg(SendType::EnemyFightStateChange, Listener<&FightStartWindow::OnEnemyFightStateChange>(this));
}

// Mirrors InitMsg: buttons are matched by owner and listener id, so both must use the same
// constants.
void FightStartWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnFight) btnFight->removeListener(this, kFightListener);
    if (btnAd) btnAd->removeListener(this, kAdListener);
    Send::UnregisterMsg(SendType::AirSupportChange, Listener<&FightStartWindow::OnAirSupportChange>(this));
    Send::UnregisterMsg(SendType::ShowEnemyTimeChange, Listener<&FightStartWindow::OnShowEnemyTimeChange>(this));
    Send::UnregisterMsg(SendType::EnemyFightStateChange, Listener<&FightStartWindow::OnEnemyFightStateChange>(this));
}

void FightStartWindow::OnPreOpen() {
    // OnAdClick may have hidden the close button during an earlier opening, so it is shown again
    // here.
    Util::SetExpandActive(objectOf(btnClose), true);
    RefreshSupport();
    // Each fifth level is titled as a boss level: 10 gives the word for "Boss!" and 10, 7 the word
    // for "Level" and 7.
    const int level = EnemyMgr::Instance().EnemyAttackLevel();
    // The level follows the word directly ("Boss!5").
    if (txtTitle) txtTitle->text = RefLanguage::GetValue(level % 5 == 0 ? "Boss!" : "Level") + std::to_string(level);
    RefreshEnemy();
}

void FightStartWindow::OnOpen() {
    if (SR) SR->setScrollFraction({0.0f, 1.0f});
}

void FightStartWindow::OnClose() {
    for (auto& row : itemProxyList) row->ClearData();
    BaseWindow::OnClose();
}

void FightStartWindow::SetData() {
    ++setDataCount;
    auto& enemy = EnemyMgr::Instance();
    // The two setters come first because the gold amount and the guardian list read below are
    // their results.
    enemy.SetRewardGold();
    auto& roster = SoldierMgr::Instance();
    roster.SetRewardSoldier();
    soldierInfoList = roster.RewardSoldierList;
    // All rows are freed first, so guardians can fill them by index from 0 and FreeRow then finds
    // the first one left over for the gold.
    for (auto& row : itemProxyList) row->ClearData();
    size_t n = 0;
    for (SoldierInfo* s : soldierInfoList) {
        if (!s) continue;
        // A locked guardian is listed with "+1" and the new mark in place of an EXP amount.
        const int64_t exp = s->DayEventBonusExpValue(1);
        if (auto* row = ExpItemView::RowAt(itemProxyList, n++, itemTemplate))
            row->SetData(s->GetIconName(), "+" + std::to_string(s->IsUnlock() ? exp : 1), !s->IsUnlock());
    }
    if (auto* gold = ExpItemView::FreeRow(itemProxyList, itemTemplate)) {
        gold->SetData("coin_34", ToolMgr::Instance().ACNum(enemy.rewardGold, false, 3), false);
        // The gold is filled last but moved to the front among its siblings; its place in
        // itemProxyList does not change.
        if (gold->ItemGO) gold->ItemGO->setSiblingIndex(0);
    }
    if (contentRT && layoutGroup) {
        // The division is on integers, and n leaves out the gold. At four cells to a line, n
        // guardians and the gold need n / 4 + 1 lines, so one line's height is spare: 7 guardians
        // give 1 + 2 = 3 lines, while their 8 cells fill 2.
        const float rows = static_cast<float>(static_cast<int>(n) / 4 + 2);
        contentRT->sizeDelta.y = rows * (layoutGroup->cellSize.y + layoutGroup->spacing.y);
    }
    if (SR) SR->setScrollFraction({0.0f, 1.0f});
}

void FightStartWindow::SetFightButton(bool interactable, const char* color, const char* outline) {
    if (btnFight) btnFight->interactable = interactable;
    if (imgBtn) imgBtn->color = ToolMgr::Instance().HexToColor(color);
    if (shadow) shadow->outlineColor = ToolMgr::Instance().HexToColor(outline);
}

void FightStartWindow::RefreshEnemy() {
    RefreshSupport();
    auto& enemy = EnemyMgr::Instance();
    // Without a factory to fight over, the countdown shows and the button is grey. With one, the
    // button keeps its blue in any fight state but reacts only in WaitAttack.
    if (!enemy.FightFactotryInfo) {
        RefreshTime();
        SetFightButton(false, "#C6C6C6FF", "#666666FF");
        return;
    }
    if (txtTime) txtTime->text = RefLanguage::GetValue("Ready!");
    SetFightButton(enemy.FightState() == EnemyFightState::WaitAttack, "#55D5FFFF", "#157287FF");
}

void FightStartWindow::RefreshTime() {
    // The factory test keeps a late countdown message from overwriting "Ready!".
    if (txtTime && !EnemyMgr::Instance().FightFactotryInfo) txtTime->text = EnemyMgr::Instance().GetShowEnemyTimeDes();
}

void FightStartWindow::RefreshSupport() {
    const auto& enemy = EnemyMgr::Instance();
    const bool show = enemy.FightState() != EnemyFightState::None && enemy.IsCompleteTeach();
    Util::SetExpandActive(airSupportGO, show);
    if (BGRT) {
        // Without the air-support block the background is 97.27 shorter and shifted by 48.63,
        // about half of that, so with a centred pivot one edge stays in place and the other closes
        // the gap.
        BGRT->anchoredPosition = show ? glm::vec2(0.0f, 0.0f) : glm::vec2(0.0f, 48.63f);
        BGRT->sizeDelta = show ? glm::vec2(627.6f, 864.3f) : glm::vec2(627.6f, 767.03f);
    }
    if (!show) return;
    const bool on = AirSupportMgr::Instance().IsAirSupport();
    Util::SetExpandActive(txtReady, on);
    Util::SetExpandActive(objectOf(btnAd), !on);
}

void FightStartWindow::OnFightClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Send::SendMsg(SendType::HideFlyReward);
    Send::SendMsg(SendType::TryStartFight);
    // Nothing after this call touches a member, so the handler does not depend on the window
    // outliving it.
    WindowMgr::Instance().CloseWindow<FightStartWindow>();
    Send::SendMsg(SendType::CheckAirSupport);
}

void FightStartWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<FightStartWindow>();
    Send::SendMsg(SendType::CheckAirSupport);
}

void FightStartWindow::OnAdClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto* ads = ZarnGames::AdManager::Instance();
    if (!ads) return;
    // The window may be gone when the ad ends, so the callback checks a Ref before using it; the
    // air support is granted by message either way.
    engine::Ref<FightStartWindow> self(this);
    ads->ShowRewardAD(ZarnGames::AdType::AirSupport, [self] {
        Send::SendMsg(SendType::ShowAirSupport);
        // Bought: the panel can now only be left by Fight.
        if (auto* win = self.get()) Util::SetExpandActive(objectOf(win->btnClose), false);
    });
}

}  // namespace game
