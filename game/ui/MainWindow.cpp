/*
 * Runs the main screen by passing the window's open, close and frame calls on to three proxies,
 * each bound to a child of "Root". It also decides when the panels' buttons appear, checking for
 * income before opening and again at each FloorUnlock, and hides the whole display while the farm
 * is shown.
 */
#include "game/ui/MainWindow.h"

#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(MainWindow);

void MainWindow::InitCtrl() {
    rootPanel = object()->find("Root");
    flyRewardProxy = std::make_unique<FlyRewardProxy>(object()->find("Root/FlyReward"));
    topPanelProxy = std::make_unique<TopPanelProxy>(object()->find("Root/Top"));
    bottomPanelProxy = std::make_unique<BottomPanelProxy>(object()->find("Root/Bottom"));
}

// ShowBtn runs before the window opens, so the panels are already in the right state when it
// appears.
void MainWindow::OnPreOpen() {
    if (topPanelProxy) topPanelProxy->OnPreOpen();
    ShowBtn();
}

void MainWindow::OnOpen() {
    if (topPanelProxy) topPanelProxy->OnOpen();
    if (bottomPanelProxy) bottomPanelProxy->OnOpen();
    if (flyRewardProxy) flyRewardProxy->OnOpen();
}

void MainWindow::OnClose() {
    if (topPanelProxy) topPanelProxy->OnClose();
    if (bottomPanelProxy) bottomPanelProxy->OnClose();
    if (flyRewardProxy) flyRewardProxy->OnClose();
    // This override replaces the base version, so the base's own closing work happens only through
    // this call.
    BaseWindow::OnClose();
}

void MainWindow::InitMsg() {
    Send::RegisterMsg(SendType::ShowFarm, Listener<&MainWindow::OnShowFarm>(this));
    Send::RegisterMsg(SendType::FloorUnlock, Listener<&MainWindow::OnFloorUnlock>(this));
}

void MainWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::ShowFarm, Listener<&MainWindow::OnShowFarm>(this));
    Send::UnregisterMsg(SendType::FloorUnlock, Listener<&MainWindow::OnFloorUnlock>(this));
}

// The flying bonus is a plain object, not a component, so its time-out advances only through this
// call.
void MainWindow::onFrame(float) {
    if (flyRewardProxy) flyRewardProxy->Update();
    if (topPanelProxy) topPanelProxy->Update();
}

// While there is no income the panels are told false on each call. The first call that finds
// income passes true and latches the flag, and later calls return early.
void MainWindow::ShowBtn() {
    // Once shown, the panels stay: only the first income counts.
    if (isShowBtn) return;
    isShowBtn = FactoryMgr::Instance().HasIncome();
    if (topPanelProxy) topPanelProxy->ShowBtn(isShowBtn);
    if (bottomPanelProxy) bottomPanelProxy->ShowBtn(isShowBtn);
}

// The argument is true when the farm appears, hence the negation. Only "Root" is switched, which
// takes both panels and the flying bonus with it; the window's own object is left alone.
void MainWindow::OnShowFarm(const Args& args) {
    bool shown = false;
    if (!ArgAt(args, 0, shown)) return;
    Util::SetExpandActive(rootPanel, !shown);
}

}  // namespace game
