/*
 * Runs the two-tab research window by building one UpgradePanelProxy per tab and forwarding window
 * events to them. Opening shows the chosen panel and refills both lists, and closing detaches
 * their title buttons. A tab click comes back from the proxy into ChangeUpgradeType, which only
 * switches the active panel. Between InitMsg and ClearMsg, currency and research messages redraw
 * the rows without fetching the list of lines again.
 */
#include "game/factory_windows/UpgradeWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_WINDOW(UpgradeWindow);

void UpgradeWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnClose");
    common = InitProxy("Root/BG/Common", "Root/BG/btnCommon", UpgradeType::Common);
    epic = InitProxy("Root/BG/Epic", "Root/BG/btnEpic", UpgradeType::Epic);
}

std::unique_ptr<UpgradePanelProxy> UpgradeWindow::InitProxy(std::string_view panelPath, std::string_view btnPath,
                                                            UpgradeType type) {
    // A missing panel still yields a proxy: its constructor logs the error and leaves the list
    // pointer null, which SetData and RefreshList check.
    return std::make_unique<UpgradePanelProxy>(object()->find(panelPath), type,
                                               Util::GetChildControl<engine::ui::Button>(object(), btnPath));
}

void UpgradeWindow::OnPreOpen() {
    if (common) common->Show(upgradeType);
    if (epic) epic->Show(upgradeType);
    // Refilled on every opening, so the lines of a newly entered world appear.
    if (common) common->SetData();
    // The hidden tab is filled too, because switching tabs only toggles visibility and loads no
    // rows.
    if (epic) epic->SetData();
}

void UpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    if (common) common->ClearData();
    if (epic) epic->ClearData();
}

void UpgradeWindow::InitMsg() {
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    // ClearMsg must mirror these registrations, with the same message, method and object for each.
    Send::RegisterMsg(SendType::GoldChange, Listener<&UpgradeWindow::OnGoldChange>(this));
    Send::RegisterMsg(SendType::DiamondChange, Listener<&UpgradeWindow::OnDiamondChange>(this));
    Send::RegisterMsg(SendType::ResearchRefresh, Listener<&UpgradeWindow::OnResearchRefresh>(this));
}

void UpgradeWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    Send::UnregisterMsg(SendType::GoldChange, Listener<&UpgradeWindow::OnGoldChange>(this));
    Send::UnregisterMsg(SendType::DiamondChange, Listener<&UpgradeWindow::OnDiamondChange>(this));
    Send::UnregisterMsg(SendType::ResearchRefresh, Listener<&UpgradeWindow::OnResearchRefresh>(this));
}

void UpgradeWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
}

void UpgradeWindow::ChangeUpgradeType(UpgradeType type) {
    // A click on the tab already shown has no effect beyond the sound the proxy has played.
    if (type == upgradeType) return;
    upgradeType = type;
    if (common) common->Show(type);
    if (epic) epic->Show(type);
}

// Coins pay for common lines, so the epic rows need no redraw here.
void UpgradeWindow::OnGoldChange(const Args&) {
    if (common) common->RefreshList();
}

void UpgradeWindow::OnDiamondChange(const Args&) {
    if (epic) epic->RefreshList();
}

void UpgradeWindow::OnResearchRefresh(const Args&) {
    if (common) common->RefreshList();
    if (epic) epic->RefreshList();
}

}  // namespace game
