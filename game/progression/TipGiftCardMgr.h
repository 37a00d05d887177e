#pragma once

#include <string>
#include <vector>

#include "game/config/RefEnums.h"
#include "game/core/Singleton.h"

namespace game {

class RefGiftCard;

// The cards a cash gift draws: a stack of cash, a few diamonds or guardian experience. Draws a card by weight,
// sizes its reward and pays it.
class TipGiftCardMgr : public Singleton<TipGiftCardMgr> {
public:
    // Takes the card rows in table order.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // A card drawn by weight; a guardian card weighs nothing while no guardian is unlocked. Null when nothing
    // can be drawn (no cards, or every weight 0).
    const RefGiftCard* GetRandomGiftCard() const;
    const RefGiftCard* GetRandomGiftCard(bool anyGuardianUnlocked) const;
    // The language key of the card's title.
    static std::string GetTitle(GiftCardType giftCardType);
    // Cash: the income per second times 10 to 29; diamonds: 2 in 30 % of draws, else 1; guardian experience:
    // what a guardian gift is worth.
    double GetGiftCardReward(GiftCardType giftCardType) const;
    // Pays `reward`: cash, diamonds, or experience (truncated) to every unlocked guardian.
    void AddGiftCardReward(GiftCardType giftCardType, double reward);
    // The icons of the unlocked guardians, whom a guardian card pays.
    std::vector<std::string> GuardianIcons() const;

    std::vector<const RefGiftCard*> refGiftCardList;
};

}  // namespace game
