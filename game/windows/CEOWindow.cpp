/*
 * Lists all CEOs in cells cloned from a template and offers a random hire. RefreshView does all
 * the drawing, on opening and on each CEOUpgrade message, while the message is registered. The
 * cells in viewList are kept between refreshes, and their number only grows.
 */
#include "game/windows/CEOWindow.h"

#include "engine/core/Template.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/CEOMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

STRATA_REGISTER_WINDOW(CEOWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr int kHireListener = 2;
}  // namespace

void CEOWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClose = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    hire = go->find("Root/BG/hire");
    btnHire = Util::GetChildControl<engine::ui::Button>(hire, "btnHire");
    txtHireCost = Util::GetChildControl<engine::ui::Text>(hire, "btnHire/txtCount");
    viewPrefab = go->find("Root/BG/CEOBG/CEOS/CEO");
    // Only the template is switched off here; SetData activates each clone when it is filled.
    if (viewPrefab) viewPrefab->setActive(false);
}

void CEOWindow::InitMsg() {
    Send::RegisterMsg(SendType::CEOUpgrade, Listener<&CEOWindow::OnCEOUpgrade>(this));
    if (btnClose) btnClose->addListener(this, kCloseListener, [] { WindowMgr::Instance().CloseWindow<CEOWindow>(); });
    if (btnHire) btnHire->addListener(this, kHireListener, [this] { OnHireClick(); });
}

void CEOWindow::ClearMsg() {
    // Must name the same message and method as the registration, or the window would go on
    // receiving it.
    Send::UnregisterMsg(SendType::CEOUpgrade, Listener<&CEOWindow::OnCEOUpgrade>(this));
    if (btnClose) btnClose->removeListener(this, kCloseListener);
    if (btnHire) btnHire->removeListener(this, kHireListener);
}

void CEOWindow::RefreshView() {
    auto& ceo = CEOMgr::Instance();
    size_t i = 0;
    for (const auto& info : ceo.infoList) {
        // A cell is cloned only when the list has run out of them. Without a template or a clone
        // the loop stops, and the remaining CEOs get no cell.
        if (i == viewList.size()) {
            if (!viewPrefab) break;
            engine::SceneObject* copy = engine::cloneObject(*viewPrefab->scene(), *viewPrefab, viewPrefab->parent());
            if (!copy) break;
            viewList.push_back(std::make_unique<CEOView>(copy));
        }
        viewList[i++]->SetData(info.get());
    }
    // Cells left over from a longer list are hidden and kept: with 5 cells and 3 CEOs, the last
    // two are cleared.
    for (; i < viewList.size(); ++i) viewList[i]->Clear();

    if (hire) hire->setActive(ceo.HasCEOLock());
    if (txtHireCost) {
        // The price rises by 20 with each hire: none so far gives 0 and reads "Free", three give
        // 60.
        const double cost = 20.0 * ceo.HireCount();
        txtHireCost->text = cost < 1 ? RefLanguage::GetValue("Free") : ToolMgr::Instance().ACNum(cost);
    }
}

// Nothing is redrawn here; the cells and the price follow when a CEOUpgrade message arrives.
void CEOWindow::OnHireClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto& ceo = CEOMgr::Instance();
    // The hiring window is the headquarters' own: building 0, whose price follows the hire count.
    if (ceo.CanHire(0))
        ceo.RandomHire(false);
    else
        MsgTipWindow::ShowTip("Not much diamonds");
}

}  // namespace game
