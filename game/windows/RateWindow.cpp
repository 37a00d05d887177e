/*
 * Turns the two buttons of the prompt into their actions: both play the click and close the
 * window, and Yes first passes the request on to RateMgr. The buttons are looked up once and may
 * be null, so wiring and unwiring test them.
 */
#include "game/windows/RateWindow.h"

#include "engine/log/Log.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/progression/RateMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(RateWindow);

namespace {
constexpr int kYesListener = 1;
constexpr int kNoListener = 2;
}  // namespace

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnYes");
    btnNo = Util::GetChildControl<engine::ui::Button>(object(), "Root/BG/btnNo");
}

void RateWindow::InitMsg() {
    if (btnYes) btnYes->addListener(this, kYesListener, [this] { OnYesClick(); });
    if (btnNo) btnNo->addListener(this, kNoListener, [this] { OnNoClick(); });
}

// Takes off what InitMsg added, by the same owner and id.
void RateWindow::ClearMsg() {
    if (btnYes) btnYes->removeListener(this, kYesListener);
    if (btnNo) btnNo->removeListener(this, kNoListener);
}

void RateWindow::OnYesClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    ShowRate();
    WindowMgr::Instance().CloseWindow<RateWindow>();
}

void RateWindow::OnNoClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<RateWindow>();
}

// Counts the request before handing it on, so the count covers requests, not ratings given.
void RateWindow::ShowRate() {
    ++rateRequests;
    RateMgr::Instance().ShowRate();
}

}  // namespace game
