/*
 * Follows a store purchase or restore and reports the outcome to one callback. ShowWindow stores
 * the callback before opening; the store messages then set the text and isSuccess and end in
 * ShowOK, while a timed routine started in OnOpen reveals the same button if nothing has stopped
 * it first. OnCloseClick hands over whatever isSuccess holds at that moment.
 */
#include "game/windows/IAPWaitWindow.h"

#include "game/core/CoDelegator.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_WINDOW(IAPWaitWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr const char* kPendingText =
    "Transaction submitted and waiting for processing, the reward will be get a few minutes after payment";
}  // namespace

// One callback is held at a time, so a further call replaces the one stored before it.
void IAPWaitWindow::ShowWindow(std::function<void(bool)> callback) {
    auto* win = Instance();
    if (!win) return;
    win->successCallBack = std::move(callback);
    WindowMgr::Instance().OpenWindow<IAPWaitWindow>();
}

void IAPWaitWindow::InitCtrl() {
    // These paths start below the root itself, with no "Root/".
    txtDesc = Util::GetChildControl<engine::ui::Text>(object(), "BG/txtDesc");
    txtBtn = Util::GetChildControl<engine::ui::Text>(object(), "BG/btnClose/Text");
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "BG/btnClose");
}

void IAPWaitWindow::InitMsg() {
    // The pair of `this` and kCloseListener identifies the listener, and ClearMsg must pass the
    // same pair to remove it.
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    Send::RegisterMsg(SendType::PurchaseSuccess, Listener<&IAPWaitWindow::OnPurchaseSuccess>(this));
    Send::RegisterMsg(SendType::PurchaseFail, Listener<&IAPWaitWindow::OnPurchaseFail>(this));
    Send::RegisterMsg(SendType::PurchasePending, Listener<&IAPWaitWindow::OnPurchasePending>(this));
    Send::RegisterMsg(SendType::PurchaseRestoreResult, Listener<&IAPWaitWindow::OnRestoreResult>(this));
}

void IAPWaitWindow::ClearMsg() {
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    Send::UnregisterMsg(SendType::PurchaseSuccess, Listener<&IAPWaitWindow::OnPurchaseSuccess>(this));
    Send::UnregisterMsg(SendType::PurchaseFail, Listener<&IAPWaitWindow::OnPurchaseFail>(this));
    Send::UnregisterMsg(SendType::PurchasePending, Listener<&IAPWaitWindow::OnPurchasePending>(this));
    Send::UnregisterMsg(SendType::PurchaseRestoreResult, Listener<&IAPWaitWindow::OnRestoreResult>(this));
}

void IAPWaitWindow::OnPreOpen() {
    Util::SetText(txtDesc, "Waiting...");
    // The window object is reused, so a true left by an earlier purchase would otherwise be
    // reported when the player leaves without an answer.
    isSuccess = false;
    ShowButton(false);
}

void IAPWaitWindow::OnOpen() {
    // A routine left from an earlier opening would show the button too soon: reopened 3 s into the
    // old wait, it would appear after 2 s instead of 5.
    StopDelay();
    coDelay = CoDelegator::Coroutine(DelayClose());
}

// Leaves isSuccess alone, so closing on a timeout reports false. The messages stay registered, and
// a late answer can still replace the text and turn "Close" into "OK".
engine::Routine IAPWaitWindow::DelayClose() {
    co_await engine::wait::seconds(kCloseDelay);
    Util::SetText(txtBtn, "Close");
    ShowButton(true);
}

void IAPWaitWindow::StopDelay() {
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = nullptr;
}

void IAPWaitWindow::ShowButton(bool show) {
    if (btnClose) btnClose->object()->setActive(show);
}

void IAPWaitWindow::ShowOK() {
    Util::SetText(txtBtn, "OK");
    // Otherwise the running delay would later relabel the button "Close".
    StopDelay();
    ShowButton(true);
}

void IAPWaitWindow::OnPurchaseSuccess(const Args&) {
    isSuccess = true;
    Util::SetText(txtDesc, "Purchase Success");
    ShowOK();
}

void IAPWaitWindow::OnPurchaseFail(const Args&) {
    isSuccess = false;
    Util::SetText(txtDesc, "Purchase Fail");
    ShowOK();
}

// isSuccess is not touched: with no earlier outcome it is still false from OnPreOpen, and the
// callback gets false for a pending payment.
void IAPWaitWindow::OnPurchasePending(const Args&) {
    Util::SetText(txtDesc, kPendingText);
    ShowOK();
}

void IAPWaitWindow::OnRestoreResult(const Args& args) {
    bool ok = false;
    // A message without a bool in first place is ignored and the window goes on waiting.
    if (!ArgAt(args, 0, ok)) return;
    isSuccess = ok;
    Util::SetText(txtDesc, ok ? "Restore Success" : "Restore Fail");
    ShowOK();
}

void IAPWaitWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // Taken out of the member before the call, so one stored callback runs at most once.
    auto callback = std::move(successCallBack);
    successCallBack = nullptr;
    if (callback) callback(isSuccess);
    WindowMgr::Instance().CloseWindow<IAPWaitWindow>();
}

}  // namespace game
