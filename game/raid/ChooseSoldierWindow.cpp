/*
 * Connects the guardian list to its window for one floor. InitCtrl finds the controls and binds
 * the list, InitMsg hooks the buttons and messages, and OnPreOpen builds the list from floorInfo,
 * which is why SetData must come before opening. While the window listens, messages that can
 * change the order or the set of guardians rebuild the list with InitList, and those that change
 * only a cell's values go to RefreshList.
 */
#include "game/raid/ChooseSoldierWindow.h"

#include "engine/core/SceneObject.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/GuardCardWindow.h"
#include "game/raid/SoldierMgr.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(ChooseSoldierWindow);

namespace {
// The ids name the listeners under this owner, so ClearMsg can remove exactly the ones InitMsg
// added.
constexpr int kAddListener = 1;
constexpr int kCloseListener = 2;
}  // namespace

bool ChooseSoldierWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void ChooseSoldierWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnAdd = Util::GetChildControl<engine::ui::Button>(go, "Root/SoldierData/btnAdd");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/SoldierData/btnClose");
    FloorRT = go->find("Root/FloorData");
    SoldierRT = go->find("Root/SoldierData");
    list.Bind(go);
}

void ChooseSoldierWindow::InitMsg() {
    if (btnAdd) btnAdd->addListener(this, kAddListener, [this] { OnAddClick(); });
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    Send::RegisterMsg(SendType::SortTypeChange, Listener<&ChooseSoldierWindow::OnRebuild>(this));
    Send::RegisterMsg(SendType::AddSoldierInfoSuccess, Listener<&ChooseSoldierWindow::OnRebuild>(this));
    Send::RegisterMsg(SendType::FloorInfoSoldierChange, Listener<&ChooseSoldierWindow::OnFloorInfoSoldierChange>(this));
    Send::RegisterMsg(SendType::SoldierInfoExpChange, Listener<&ChooseSoldierWindow::OnSoldierInfoExpChange>(this));
}

// Mirrors InitMsg line by line; a message left out here would keep calling a window that has
// stopped listening.
void ChooseSoldierWindow::ClearMsg() {
    if (btnAdd) btnAdd->removeListener(this, kAddListener);
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    Send::UnregisterMsg(SendType::SortTypeChange, Listener<&ChooseSoldierWindow::OnRebuild>(this));
    Send::UnregisterMsg(SendType::AddSoldierInfoSuccess, Listener<&ChooseSoldierWindow::OnRebuild>(this));
    Send::UnregisterMsg(SendType::FloorInfoSoldierChange,
                        Listener<&ChooseSoldierWindow::OnFloorInfoSoldierChange>(this));
    Send::UnregisterMsg(SendType::SoldierInfoExpChange, Listener<&ChooseSoldierWindow::OnSoldierInfoExpChange>(this));
}

void ChooseSoldierWindow::OnPreOpen() {
    UPY = 340.0f;
    list.InitList(floorInfo);
}

void ChooseSoldierWindow::OnOpen() { list.ScrollToTop(); }

void ChooseSoldierWindow::OnFloorInfoSoldierChange(const Args&) {
    // When sorted by status, a change of post can move a guardian to another place, so the list is
    // built anew. In any other order the places stay and only the cells' contents need updating.
    if (SoldierMgr::Instance().GetCurSortType() == SoldierSortType::Status)
        list.InitList(floorInfo);
    else
        list.RefreshList();
}

void ChooseSoldierWindow::OnAddClick() { SoldierListView::OnAddClick(std::string(kTypeName)); }

void ChooseSoldierWindow::OnCloseClick() { SoldierListView::OnCloseClick(std::string(kTypeName)); }

}  // namespace game
