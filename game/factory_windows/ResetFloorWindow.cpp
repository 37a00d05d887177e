/*
 * Shows what the next prestige stage of one floor brings and raises the floor after a rewarded ad.
 * SetData stores the floor and Refresh computes the texts from its level; nothing redraws them
 * later. The reset button only asks for the ad, and OnPrestigeWatched, run as its reward, does the
 * upgrade, sends the effect message and closes the window.
 */
#include "game/factory_windows/ResetFloorWindow.h"

#include <cstdint>
#include <string>

#include "engine/text/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/FloorInfo.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(ResetFloorWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr int kResetListener = 2;
}  // namespace

void ResetFloorWindow::InitCtrl() {
    engine::SceneObject* go = object();
    txtCurStage = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtCurStage");
    txtNextStage = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtNextStage");
    txtProfit = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtProfit");
    txtGuard = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/txtGuard");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/imgIcon");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    btnReset = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/Buttons/btnAD");
    imgAD = Util::GetChildControl<engine::ui::Image>(go, "Root/BG/Buttons/btnAD/icon");
}

void ResetFloorWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnReset) btnReset->addListener(this, kResetListener, [this] { OnResetClick(); });
}

void ResetFloorWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnReset) btnReset->removeListener(this, kResetListener);
}

void ResetFloorWindow::SetData(FloorInfo* info) {
    floorInfo = info;
    Refresh();
}

// Both stages come from one reading of the level. At level 0 the window shows "Stage 0" with the
// MAX word, "Stage 1" as the next, and the badge "ranking1", so the badge belongs to the next
// stage.
void ResetFloorWindow::Refresh() {
    if (!floorInfo) return;
    const int lv = floorInfo->PrestigeLv();
    if (imgIcon) Util::SetSprite(imgIcon, "ranking" + std::to_string(lv + 1), "UI");
    const auto cur = static_cast<int64_t>(lv);
    const auto next = static_cast<int64_t>(lv + 1);
    Util::SetText(txtCurStage, "Stage {0} - {1}", {cur, RefLanguage::GetValue("MAX")});
    Util::SetText(txtNextStage, "Stage {0}", {next});
    // The next stage's gain multiplier minus the one the floor has at stage 0: 2^(lv+1) - 1.
    Util::SetText(txtProfit, "Profit + {0}",
                  {engine::text::formatNumber(floorInfo->GetPrestigeProfit(lv + 1) - 1.0, "0%")});
    // Unlike the profit, the guard value goes in as it comes, with no 1 taken off: a profit
    // multiplier of 4 is shown as a gain of 3, a guard value of 0.5 as 0.5, both in percent
    // format.
    Util::SetText(txtGuard, "Guard Defense + {0}",
                  {engine::text::formatNumber(floorInfo->GetPrestigeSoldier(lv + 1), "0%")});
}

void ResetFloorWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<ResetFloorWindow>();
}

// The click leaves the floor as it is; closing the ad without its reward therefore costs the
// player nothing here.
void ResetFloorWindow::OnResetClick() {
    if (!floorInfo) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::Prestige, [this] { OnPrestigeWatched(); });
}

// Checks the floor again because the reward comes later than the click.
void ResetFloorWindow::OnPrestigeWatched() {
    if (!floorInfo) return;
    SettingsMgr::Instance().PlaySound(SoundType::Upgrade);
    // The upgrade comes before the message, which carries the floor already raised. The texts are
    // not refreshed, since the window closes straight after.
    floorInfo->PrestigeUpgrade();
    Send::SendMsg(SendType::TryShowFlyReset, MakeArgs(floorInfo));
    WindowMgr::Instance().CloseWindow<ResetFloorWindow>();
}

}  // namespace game
