/*
 * Closes the window on the button's click, switches the factory data to the reset world and then
 * announces the new world, with the button listened to between InitMsg and ClearMsg.
 */
#include "game/factory_windows/GameClearWindow.h"

#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(GameClearWindow);

namespace {
constexpr int kGoListener = 1;
}  // namespace

void GameClearWindow::InitCtrl() { btnGO = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnGo"); }

void GameClearWindow::InitMsg() {
    if (btnGO) btnGO->addListener(this, kGoListener, [this] { OnGoClick(); });
}

void GameClearWindow::ClearMsg() {
    if (btnGO) btnGO->removeListener(this, kGoListener);
}

// No click sound here: the new world's arrival is the feedback.
void GameClearWindow::OnGoClick() {
    WindowMgr::Instance().CloseWindow<GameClearWindow>();
    // EnterResetWorld comes before the NewWorld message, which therefore goes out with the switch
    // already made.
    FactoryMgr::Instance().EnterResetWorld();
    Send::SendMsg(SendType::NewWorld);
}

}  // namespace game
