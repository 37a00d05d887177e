#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "game/raid/GuardCarMgr.h"

namespace game {

// The guardian-card draw. Until its window lands this keeps its rules without a picture: opened by name through
// the window manager it deals three cards; one is revealed free and each further one after an ad; a new
// guardian is unlocked, a known one gets the card's EXP; Claim closes it and opens the guardian choice.
class GuardCardWindow : public Singleton<GuardCardWindow> {
public:
    static constexpr const char* kName = "GuardCardWindow";
    static constexpr int length = 3;

    static bool IsOpen();
    void Open();
    // Tapping card `index`; false when it is revealed, empty, or no pick is open.
    bool OnCardClick(int index);
    bool IsShowAd() const { return IsChoose && ChooseCount < length; }
    bool IsShowClaim() const { return IsChoose; }
    bool OnAdClick();
    bool OnClaimClick();

    struct Card {
        CardReward reward;
        bool isChoose = false;
    };
    std::vector<Card> cards;
    int ChooseCount = 0;
    bool IsChoose = false;

private:
    void Close();
};

}  // namespace game
