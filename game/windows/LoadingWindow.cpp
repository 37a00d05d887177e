#include "game/windows/LoadingWindow.h"

namespace game {

STRATA_REGISTER_WINDOW(LoadingWindow);

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, Listener<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, Listener<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::OnLoadingProgress(const Args& args) {
    float progress = 0.0f;
    if (!ArgAt(args, 0, progress)) return;
    // The template has no progress bar: the value is read and dropped.
    (void)progress;
}

}  // namespace game
