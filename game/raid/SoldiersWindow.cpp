/*
 * Runs the guardian list window by turning button clicks into messages or calls on the shared list
 * view, and by rebuilding or refreshing that list when messages come back. InitCtrl finds the
 * controls, InitMsg hooks them up, and ClearMsg undoes exactly what InitMsg did, so those two must
 * change together. Sorting makes a round trip: a click sends TryChangeSortType, and the label and
 * list change only once SortTypeChange arrives.
 */
#include "game/raid/SoldiersWindow.h"

#include "engine/core/Enum.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/GuardCardWindow.h"
#include "game/raid/SoldierMgr.h"
#include "game/services/AdManager.h"

namespace game {

STRATA_REGISTER_WINDOW(SoldiersWindow);

namespace {
// A listener is removed by its owner and this id, so ClearMsg must pass the same id as InitMsg.
constexpr int kAddListener = 1;
constexpr int kCloseListener = 2;
constexpr int kSortListener = 3;
}  // namespace

bool SoldiersWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void SoldiersWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnAdd = Util::GetChildControl<engine::ui::Button>(go, "Root/SoldierData/btnAdd");
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/SoldierData/btnClose");
    btnSort = Util::GetChildControl<engine::ui::Button>(go, "Root/SoldierData/btnSort");
    txtSortDes = Util::GetChildControl<engine::ui::Text>(go, "Root/SoldierData/btnSort/txtDes");
    list.Bind(go);
}

void SoldiersWindow::InitMsg() {
    if (btnAdd) btnAdd->addListener(this, kAddListener, [this] { OnAddClick(); });
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (btnSort) btnSort->addListener(this, kSortListener, [this] { OnSortClick(); });
    Send::RegisterMsg(SendType::SortTypeChange, Listener<&SoldiersWindow::OnSortTypeChange>(this));
    Send::RegisterMsg(SendType::AddSoldierInfoSuccess, Listener<&SoldiersWindow::OnAddSoldierInfoSuccess>(this));
    Send::RegisterMsg(SendType::SoldierInfoExpChange, Listener<&SoldiersWindow::OnSoldierInfoExpChange>(this));
}

void SoldiersWindow::ClearMsg() {
    if (btnAdd) btnAdd->removeListener(this, kAddListener);
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnSort) btnSort->removeListener(this, kSortListener);
    Send::UnregisterMsg(SendType::SortTypeChange, Listener<&SoldiersWindow::OnSortTypeChange>(this));
    Send::UnregisterMsg(SendType::AddSoldierInfoSuccess, Listener<&SoldiersWindow::OnAddSoldierInfoSuccess>(this));
    Send::UnregisterMsg(SendType::SoldierInfoExpChange, Listener<&SoldiersWindow::OnSoldierInfoExpChange>(this));
}

// Opening rebuilds both label and list from the sort type SoldierMgr holds now; the scroll reset
// waits for OnOpen.
void SoldiersWindow::OnPreOpen() {
    RefreshSortDes();
    list.InitList(nullptr);
}

void SoldiersWindow::OnOpen() { list.ScrollToTop(); }

void SoldiersWindow::RefreshSortDes() {
    if (!txtSortDes) return;
    const SoldierSortType type = SoldierMgr::Instance().GetCurSortType();
    // The text of the enum value doubles as the language key, so renaming a sort type also changes
    // which entry is looked up.
    txtSortDes->text = RefLanguage::GetValue("Sort By") + " " + RefLanguage::GetValue(engine::enumText(type));
}

void SoldiersWindow::OnSortTypeChange(const Args&) {
    RefreshSortDes();
    list.InitList(nullptr);
}

void SoldiersWindow::OnSortClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Send::SendMsg(SendType::TryChangeSortType);
}

void SoldiersWindow::OnAddClick() { SoldierListView::OnAddClick(std::string(kTypeName)); }

void SoldiersWindow::OnCloseClick() { SoldierListView::OnCloseClick(std::string(kTypeName)); }

}  // namespace game
