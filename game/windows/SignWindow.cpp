/*
 * Lists the sign-in days as cells and lets the player claim a day. SignMgr owns the day records; a
 * cell points at one, asks it for its state and shows the matching mark. Opening the window or
 * receiving SignDayChange runs RefreshList, which reuses existing cells, clones the template for
 * further ones and hides the surplus. A claim goes from the cell's button to SignMgr, after which
 * the cell redraws itself.
 */
#include "game/windows/SignWindow.h"

#include <string>

#include "engine/core/Template.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/profile/SignMgr.h"
#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(SignWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr int kClaimListener = 2;
}  // namespace

// Finds the cell's parts by name, attaches the claim listener and fills the cell last, because
// SetData writes to the parts found above. The listener captures this view, so the view must keep
// its address; the window holds it by unique_ptr, which lets the list grow without moving it.
SignItemView::SignItemView(engine::SceneObject* go, SignInfo* info) : signGo(go) {
    imgGet = go ? go->find("imgGet") : nullptr;
    btnCanGet = Util::GetChildControl<engine::ui::Button>(go, "btnCanGet");
    btnLock = go ? go->find("btnLock") : nullptr;
    txtDay = Util::GetChildControl<engine::ui::Text>(go, "txtDay");
    txtReward = Util::GetChildControl<engine::ui::Text>(go, "txtReward");
    if (auto* b = btnCanGet.get()) b->addListener(this, kClaimListener, [this] { OnClaimClick(); });
    SetData(info);
}

// The button is reached through its Ref and tested again, since the cell's object may be gone
// before the view.
SignItemView::~SignItemView() {
    if (auto* b = btnCanGet.get()) b->removeListener(this, kClaimListener);
}

// A null record hides the cell; a record shows it again, which also switches on a fresh copy of
// the inactive template.
void SignItemView::SetData(SignInfo* info) {
    signInfo = info;
    if (signGo) signGo->setActive(info != nullptr);
    Refresh();
}

void SignItemView::Refresh() {
    if (!signInfo || !signInfo->refSign) return;
    // The record brings its state up to date first; the marks below depend on it.
    signInfo->Refresh();
    if (txtDay) txtDay->text = RefLanguage::GetValueParam("Day {0}", {static_cast<int64_t>(signInfo->refSign->Day)});
    if (txtReward) txtReward->text = ToolMgr::Instance().ACNum(signInfo->refSign->RewardNum);
    // The three marks test one state against three different values, so at most one of them is
    // visible.
    if (auto* b = btnCanGet.get()) b->object()->setActive(signInfo->signState == SignState::CanSign);
    if (imgGet) imgGet->setActive(signInfo->signState == SignState::Signed);
    if (btnLock) btnLock->setActive(signInfo->signState == SignState::SignLock);
}

// The result of TrySign is not consulted: Refresh reads the state again, so the cell shows
// whatever the claim led to.
void SignItemView::OnClaimClick() {
    if (!signInfo || !signInfo->refSign) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    SignMgr::Instance().TrySign(signInfo->refSign->Day);
    Refresh();
}

// Hides the cell but keeps it for reuse by a later RefreshList.
void SignItemView::Clear() { SetData(nullptr); }

void SignWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "btnClose");
    transListParent = go->find("panelDay");
    dayPrefab = go->find("panelDay/dayPrefab");
    // The template sits in the same panel as its copies and is hidden so that it does not show up
    // as an extra day.
    if (dayPrefab) dayPrefab->setActive(false);
}

// The close listener captures nothing, as it goes through WindowMgr; it is still added under this
// window as owner, so that ClearMsg can remove it.
void SignWindow::InitMsg() {
    Send::RegisterMsg(SendType::SignDayChange, Listener<&SignWindow::OnSignDayChange>(this));
    if (btnClose) btnClose->addListener(this, kCloseListener, [] { WindowMgr::Instance().CloseWindow<SignWindow>(); });
}

void SignWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::SignDayChange, Listener<&SignWindow::OnSignDayChange>(this));
    if (btnClose) btnClose->removeListener(this, kCloseListener);
}

// Matches cells to records by position. With 7 records and no cells, 7 copies are made; if a later
// call finds 5 records, the first 5 cells are refilled and the last 2 hidden.
void SignWindow::RefreshList() {
    size_t i = 0;
    for (const auto& info : SignMgr::Instance().signInfoList) {
        if (i == signProxyList.size()) {
            // Without a template or a copy the list stops at the cells it has. At that point i
            // equals the number of cells, so the hiding loop below has nothing to do.
            if (!dayPrefab) break;
            engine::SceneObject* copy = engine::cloneObject(*dayPrefab->scene(), *dayPrefab, transListParent);
            if (!copy) break;
            signProxyList.push_back(std::make_unique<SignItemView>(copy, info.get()));
        } else {
            signProxyList[i]->SetData(info.get());
        }
        ++i;
    }
    for (; i < signProxyList.size(); ++i) signProxyList[i]->Clear();
}

}  // namespace game
