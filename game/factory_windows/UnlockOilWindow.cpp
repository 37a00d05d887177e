/*
 * Shows the price of one oil well and passes a click on the price button to that well's TryUnlock.
 * InitCtrl finds the controls, and InitMsg and ClearMsg attach and detach the two click handlers
 * under matching ids. SetData must supply the well before a purchase can work, because OnClose
 * drops it again.
 */
#include "game/factory_windows/UnlockOilWindow.h"

#include <string>

#include "engine/log/Log.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/economy/OilInfo.h"

namespace game {

STRATA_REGISTER_WINDOW(UnlockOilWindow);

namespace {
constexpr int kCostListener = 1;
constexpr int kCloseListener = 2;
}  // namespace

void UnlockOilWindow::InitCtrl() {
    txtCost = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/btnCost/txtCost");
    btnCost = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnCost");
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnClose");
}

void UnlockOilWindow::InitMsg() {
    if (btnCost) btnCost->addListener(this, kCostListener, [this] { OnCostClick(); });
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
}

void UnlockOilWindow::ClearMsg() {
    if (btnCost) btnCost->removeListener(this, kCostListener);
    if (btnClose) btnClose->removeListener(this, kCloseListener);
}

// A null well leaves the previous price text in place, and OnCostClick then logs an error instead
// of buying.
void UnlockOilWindow::SetData(OilInfo* oilInfo) {
    curOilInfo = oilInfo;
    if (curOilInfo && txtCost) txtCost->text = std::to_string(curOilInfo->GetCost());
}

void UnlockOilWindow::OnCostClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (!curOilInfo) {
        engine::logError("error UnlockOilWindow.OnCostClick: no oil well");
        return;
    }
    if (curOilInfo->TryUnlock()) WindowMgr::Instance().CloseWindow<UnlockOilWindow>();
}

void UnlockOilWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<UnlockOilWindow>();
}

void UnlockOilWindow::OnClose() {
    BaseWindow::OnClose();
    // The window does not own the well. Forgetting it here keeps a later opening without SetData
    // from buying the previous one.
    curOilInfo = nullptr;
}

}  // namespace game
