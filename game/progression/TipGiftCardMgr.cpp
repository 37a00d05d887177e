/*
 * Draws a gift card by weight, sizes its reward and pays it as coins, diamonds or guardian
 * experience. Init must fill refGiftCardList before a draw. Sizing and paying are separate calls,
 * and the caller carries the amount from GetGiftCardReward to AddGiftCardReward.
 */
#include "game/progression/TipGiftCardMgr.h"

#include <algorithm>
#include <cstdint>

#include "game/config/RefGiftCard.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"

namespace game {

namespace {

// The guardian card pays experience to every unlocked guardian; with none unlocked it is never drawn.
bool anyGuardianUnlocked() { return !SoldierMgr::Instance().GetCurrentUnlockSoldier().empty(); }
double guardianGiftReward() { return static_cast<double>(SoldierMgr::Instance().GetGiftReward()); }
// Each unlocked guardian gets the full amount; it is not split between them.
void addGuardianExp(int64_t exp) {
    for (SoldierInfo* s : SoldierMgr::Instance().GetCurrentUnlockSoldier())
        if (s) s->AddExp(exp);
}
std::vector<std::string> guardianIcons() {
    std::vector<std::string> icons;
    for (SoldierInfo* s : SoldierMgr::Instance().GetCurrentUnlockSoldier())
        if (s) icons.push_back(s->GetIconName());
    return icons;
}

}  // namespace

void TipGiftCardMgr::Init() {
    refGiftCardList.clear();
    for (auto [index, row] : RefGiftCard::cacheMap()) refGiftCardList.push_back(&row);
}

const RefGiftCard* TipGiftCardMgr::GetRandomGiftCard() const { return GetRandomGiftCard(anyGuardianUnlocked()); }

const RefGiftCard* TipGiftCardMgr::GetRandomGiftCard(bool guardians) const {
    std::vector<int> weights;
    weights.reserve(refGiftCardList.size());
    for (const RefGiftCard* card : refGiftCardList)
        weights.push_back(card->GiftCardType == GiftCardType::Card && !guardians ? 0 : card->Prob);
    return ToolMgr::Instance().RandomWithWeight(refGiftCardList, weights);
}

std::vector<std::string> TipGiftCardMgr::GuardianIcons() const { return guardianIcons(); }

std::string TipGiftCardMgr::GetTitle(GiftCardType giftCardType) {
    switch (giftCardType) {
    case GiftCardType::Gold: return "A Stack Of Cash";
    case GiftCardType::Diamond: return "A Stack Of Diamond";
    case GiftCardType::Card: return "Add Guardian Exp";
    }
    return {};
}

// Cash and diamonds are rolled anew on each call, so call this once per card and keep the result,
// or the sum shown and the sum paid can differ.
double TipGiftCardMgr::GetGiftCardReward(GiftCardType giftCardType) const {
    switch (giftCardType) {
    case GiftCardType::Gold:
        // At 100 per second this gives 1000 to 2900.
        return FactoryMgr::Instance().FactorysPerSecondIncome * ToolMgr::Instance().RangeWithMax(10, 29);
    // The roll has 100 equally likely values, 0 to 99, and 30 of them lie below 30.
    case GiftCardType::Diamond: return ToolMgr::Instance().RangeWithMax(0, 99) < 30 ? 2.0 : 1.0;
    case GiftCardType::Card: return guardianGiftReward();
    }
    return 1.0;
}

// For experience, 12.9 pays 12 and a negative reward pays 0. The upper bound of 9.0e18 stays under
// the int64_t limit of about 9.22e18, which keeps the cast in range.
void TipGiftCardMgr::AddGiftCardReward(GiftCardType giftCardType, double reward) {
    switch (giftCardType) {
    case GiftCardType::Gold: CurrencyMgr::Instance().AddCoin(reward); break;
    case GiftCardType::Diamond: CurrencyMgr::Instance().AddDiamond(reward); break;
    // Experience is a 64-bit count: a large reward is cut to whole points, never wrapped.
    case GiftCardType::Card: addGuardianExp(static_cast<int64_t>(std::clamp(reward, 0.0, 9.0e18))); break;
    }
}

}  // namespace game
