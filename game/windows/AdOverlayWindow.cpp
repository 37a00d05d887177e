/*
 * Mirrors the ad network's current ad on screen, keeping almost no state of its own. Refresh reads
 * the ad, derives one of three states from it, and sets the texts and buttons to match. It runs
 * before opening, on every frame and right after a click, so a click only has to tell the network
 * what happened. When the network shows no ad, Refresh closes the window.
 */
#include "game/windows/AdOverlayWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/config/RefLanguage.h"
#include "game/core/Util.h"

namespace game {

STRATA_REGISTER_WINDOW(AdOverlayWindow);

namespace {
constexpr int kSkipListener = 1;
constexpr int kCloseListener = 2;
engine::AdNetworkService& network() { return engine::Engine::current().services().ads(); }
enum State { Counting = 0, Earned = 1, Interstitial = 2 };
}  // namespace

void AdOverlayWindow::Open() {
    if (!Instance()) return;
    WindowMgr::Instance().OpenWindow<AdOverlayWindow>();
}

void AdOverlayWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<engine::ui::Text>(object(), "Root/Panel/txtTitle");
    txtCountdown = Util::GetChildControl<engine::ui::Text>(object(), "Root/Panel/txtCountdown");
    btnSkip = Util::GetChildControl<engine::ui::Button>(object(), "Root/Panel/btnSkip");
    btnClose = Util::GetChildControl<engine::ui::Button>(object(), "Root/Panel/btnClose");
}

void AdOverlayWindow::InitMsg() {
    if (btnSkip) btnSkip->addListener(this, kSkipListener, [this] { OnSkipClick(); });
    if (btnClose) btnClose->addListener(this, kCloseListener, [this] { OnCloseClick(); });
}

void AdOverlayWindow::ClearMsg() {
    if (btnSkip) btnSkip->removeListener(this, kSkipListener);
    if (btnClose) btnClose->removeListener(this, kCloseListener);
}

void AdOverlayWindow::OnPreOpen() {
    // No state has the value -1, so the Refresh below sets both buttons even if the last ad ended
    // in the same state.
    shownState_ = -1;
    Refresh();
}

void AdOverlayWindow::OnSkipClick() {
    network().skip();
    Refresh();
}

void AdOverlayWindow::OnCloseClick() {
    network().close();
    Refresh();
}

void AdOverlayWindow::onFrame(float) { Refresh(); }

void AdOverlayWindow::Refresh() {
    const auto& showing = network().showing();
    if (!showing) {
        // Refresh can run again without an ad, so the close is requested only while the window
        // counts as open.
        if (WindowMgr::Instance().IsOpen(std::string(kTypeName))) WindowMgr::Instance().CloseWindow<AdOverlayWindow>();
        return;
    }
    const bool rewarded = showing->format == engine::AdNetworkService::Format::Rewarded;
    const int state = !rewarded ? Interstitial : showing->rewarded ? Earned : Counting;
    // Rounded up, so 30 s long with 12.4 s elapsed shows 18, and 0 appears only once the full
    // length has passed. An ad running past its length stays at 0 instead of going negative.
    const int seconds =
        state == Counting ? static_cast<int>(std::ceil(std::max(0.0, showing->length - showing->elapsed))) : 0;
    // The texts follow the language too: they are worked out each frame and set when they change.
    const std::string title = RefLanguage::GetValue("Advertisement");
    const std::string countdown = state == Counting ? RefLanguage::GetValueParam("Reward in {0} s", {seconds})
                                  : state == Earned ? RefLanguage::GetValue("Reward earned!")
                                                    : std::string();
    if (txtTitle && txtTitle->text != title) txtTitle->text = title;
    if (txtCountdown && txtCountdown->text != countdown) txtCountdown->text = countdown;
    // The buttons depend on the state alone, so they are touched only when it changes.
    if (state == shownState_) return;
    shownState_ = state;
    // An interstitial matches neither test, so both buttons are hidden.
    if (btnSkip) btnSkip->object()->setActive(state == Counting);
    if (btnClose) btnClose->object()->setActive(state == Earned);
}

}  // namespace game
