/*
 * Finds the window's controls and wires the OK button, whose click plays a sound and closes the
 * window.
 */
#include "game/factory_windows/WorldTipWindow.h"

#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_WINDOW(WorldTipWindow);

namespace {
// Identifies the click handler together with the window as its owner, so ClearMsg must pass the
// same pair that InitMsg used.
constexpr int kOKListener = 1;
}  // namespace

void WorldTipWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnOK = Util::GetChildControl<engine::ui::Button>(go, "Root/NewWorld/BG/btnOK");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/NewWorld/icon/icon");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/NewWorld/BG/txtTip");
}

void WorldTipWindow::InitMsg() {
    if (btnOK) btnOK->addListener(this, kOKListener, [this] { OnOKClick(); });
}

void WorldTipWindow::ClearMsg() {
    if (btnOK) btnOK->removeListener(this, kOKListener);
}

void WorldTipWindow::OnOKClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<WorldTipWindow>();
}

}  // namespace game
