#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "game/core/Send.h"
#include "game/raid/GuardCardItemView.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The guardian-card draw after the guardian ad: three cards dealt face down; one is revealed free and each
// further one after an ad, so at most three. A new guardian joins, a known one gets the card's EXP. Claim closes
// it and opens the guardian choice.
class GuardCardWindow : public BaseWindowWrapper<GuardCardWindow> {
    STRATA_COMPONENT(GuardCardWindow)
public:
    static constexpr const char* kName = "GuardCardWindow";
    static constexpr int length = 3;

    static bool IsOpen();
    void RefreshTip();
    void OnAdClick();
    void OnClaimClick();

    engine::ui::Button* btnAD = nullptr;
    engine::ui::Button* btnClaim = nullptr;
    engine::SceneObject* txtSelect = nullptr;
    engine::SceneObject* cardTemplate = nullptr;
    std::vector<std::unique_ptr<GuardCardItemView>> itemProxyList;
    int ChooseCount = 0;
    bool IsChoose = false;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnClose() override;

private:
    void OnChooseSoldierCar(const Args&);
    // The cards still face down take taps again (or stop taking them).
    void SetOpenCards(bool on);
};

}  // namespace game
