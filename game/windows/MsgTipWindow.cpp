/*
 * Shows a toast and times its closing. ShowTip resolves the text, records it and opens the window;
 * onFrame counts up to closeTime, then starts the fade and the CoCloseDelay routine together.
 * coDelay marks the closing phase: while it runs, Closing() holds back both the count and taps,
 * and a new opening cancels it.
 */
#include "game/windows/MsgTipWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/config/RefLanguage.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_WINDOW(MsgTipWindow);

namespace {
constexpr int kCloseListener = 1;
constexpr float kPopFrom = 0.85f;  // the panel's scale when it appears
constexpr float kPopTime = 0.15f;
}  // namespace

MsgTipWindow* MsgTipWindow::Window() { return WindowMgr::Instance().GetWindow<MsgTipWindow>(); }

void MsgTipWindow::ShowTip(const std::string& titleStr, std::span<const engine::text::Arg> objs) {
    std::string text = RefLanguage::GetValueParam(titleStr, objs);
    engine::logInfo("[toast] " + text);
    Instance().shown.push_back(text);
    MsgTipWindow* win = Window();
    if (!win) return;  // the window manager has logged why
    if (win->txtTitle) win->txtTitle->text = text;
    WindowMgr::Instance().OpenWindow<MsgTipWindow>();
}

void MsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<engine::ui::Text>(object(), "Root/imgBG/txtTitle");
    imgBG = object()->find("Root/imgBG");
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/btnClose");
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
    if (imgBG) bgGroup_ = imgBG->addMissing<engine::ui::CanvasGroup>();
    runner_ = object()->addMissing<engine::RoutineRunner>();
}

void MsgTipWindow::OnPreOpen() { curTime = 0.0f; }

void MsgTipWindow::OnOpen() {
    RestartAnim();
    // A close routine still running from the previous toast would otherwise shut the new one
    // within half a second.
    StopCloseDelay();
}

void MsgTipWindow::onFrame(float dt) {
    if (Closing()) return;
    curTime += dt;
    // With closeTime at 1.5 and frames of 0.5 s, the closing starts on the third frame.
    if (curTime < closeTime) return;
    curTime = 0.0f;
    PlayCloseAnim();
    if (runner_) coDelay = runner_->start(CoCloseDelay(), engine::Ref<engine::SceneObject>(object()), "CoDelay");
}

void MsgTipWindow::OnCloseClick() {
    if (Closing()) return;
    // Only moves the count to its limit; the next onFrame starts the closing, so a tap and a
    // timeout share one path.
    curTime = closeTime;
}

engine::Routine MsgTipWindow::CoCloseDelay() {
    co_await engine::wait::seconds(closeDelay);
    // Dropped before the window closes, so the next opening finds no routine to stop.
    coDelay.reset();
    WindowMgr::Instance().CloseWindow<MsgTipWindow>();
}

void MsgTipWindow::StopCloseDelay() {
    if (!coDelay) return;
    if (runner_) runner_->stop(coDelay);
    coDelay.reset();
}

// The panel's animation runs on engine tweens: the default state pops the panel in at full opacity, the
// "Close" trigger fades it out over the closing delay. Both follow scaled game time like the count.
void MsgTipWindow::RestartAnim() {
    // The pop and the fade share anim_, so an old fade has to end before it can lower the opacity
    // restored below.
    anim_.kill();
    anim_ = {};
    if (!imgBG) return;
    if (bgGroup_) bgGroup_->alpha = 1.0f;
    imgBG->transform().setLocalScale(glm::vec3(kPopFrom));
    // Grows from 0.85 to full size; OutBack goes slightly past 1 before it settles.
    anim_ = engine::tween::scaleTo(imgBG, 1.0f, kPopTime).ease(engine::Ease::OutBack).boundTo(this);
}

void MsgTipWindow::PlayCloseAnim() {
    anim_.kill();
    anim_ = {};
    if (!imgBG) return;
    // An early tap can cut the pop short, so the panel is set to full size before it fades.
    imgBG->transform().setLocalScale(glm::vec3(1.0f));
    // Lasts as long as the wait in CoCloseDelay, so the panel is fully faded about when the window
    // closes.
    if (bgGroup_) anim_ = engine::tween::fadeTo(bgGroup_, 0.0f, closeDelay).boundTo(this);
}

}  // namespace game
