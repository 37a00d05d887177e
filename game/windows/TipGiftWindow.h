#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/TipInfo.h"
#include "game/ui/TipInfoWindow.h"
#include "game/windows/GiftExpItemView.h"

namespace engine {
class RoutineRunner;
}  // namespace engine

namespace game {

class RefGiftCard;
class TipGiftInfo;

// The gift a cash gift tip opens: a random gift card, collected once, or ten times after a rewarded ad. The
// ad button is there at once, the plain collect button after 2 s. The close button gives the gift up.
class TipGiftWindow : public TipInfoWindow<TipGiftWindow> {
    STRATA_COMPONENT(TipGiftWindow)
public:
    static constexpr float kOkDelay = 2.0f;

    // Draws a card for the gift tip, sizes its reward and opens the window. A tip that is not a gift opens
    // nothing.
    void OpenWindow(TipInfo* _tipInfo);
    void OnOKClick() override;
    void OnCloseClick() override;
    void OnADClick();
    void Refresh() override;
    // Pays the card's reward times `mul` and closes; a window collects at most once per opening.
    void CollectReward(float mul);

    TipGiftInfo* tipGiftInfo = nullptr;
    const RefGiftCard* refGiftCard = nullptr;
    double reward = 0.0;
    float adMul = 10.0f;
    engine::RoutineHandle coDelay;

    engine::ui::Image* imgRewardIcon = nullptr;
    engine::ui::Image* imgCountIcon = nullptr;
    engine::ui::Image* imgADCountIcon = nullptr;
    engine::ui::Text* txtDesc = nullptr;
    engine::ui::Text* txtRewardCount = nullptr;
    engine::ui::Button* btnAD = nullptr;
    engine::ui::Image* imgAD = nullptr;
    engine::ui::Text* txtAdMul = nullptr;
    engine::ui::Text* txtADReward = nullptr;
    engine::SceneObject* SR = nullptr;
    engine::SceneObject* contentRT = nullptr;
    engine::SceneObject* imgIconTemplate = nullptr;
    // The guardians' icons shown in the experience row.
    std::vector<std::string> soldierInfoList;
    std::vector<std::unique_ptr<GiftExpItemView>> itemProxyList;

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnClose() override;

private:
    engine::Routine CoDelay();
    void RefreshGuardians(bool show);

    engine::RoutineRunner* runner_ = nullptr;
    // Counts the openings, so that an ad that ends after its window closed pays nothing.
    unsigned openSerial_ = 0;
    bool collected_ = false;
    bool adPending_ = false;
};

}  // namespace game
