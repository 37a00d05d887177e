#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The ad on screen, as this desktop shows it: a top-most layer that covers the game and takes every tap. A
// rewarded ad counts down to its reward, offering Skip (no reward) until then and Close after; an interstitial
// closes by itself. The window follows the ad network: it closes when the ad is no longer on screen.
class AdOverlayWindow : public BaseWindowWrapper<AdOverlayWindow> {
    STRATA_COMPONENT(AdOverlayWindow)
public:
    // Opens the overlay for the ad the network now shows.
    static void Open();

    engine::ui::Text* txtTitle = nullptr;
    engine::ui::Text* txtCountdown = nullptr;
    engine::ui::Button* btnSkip = nullptr;
    engine::ui::Button* btnClose = nullptr;

    void OnSkipClick();
    void OnCloseClick();
    void onFrame(float dt) override;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;

private:
    // Shows what the ad on screen is at; closes the window when there is none.
    void Refresh();

    int shownState_ = -1;
};

}  // namespace game
