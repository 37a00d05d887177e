#include "game/progression/TipGiftCardMgr.h"

#include "game/config/RefGiftCard.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"

namespace game {

namespace {

// What the guardian roster will answer once guardians can be unlocked: until then none is, so a guardian card
// is never drawn, is worth nothing and has nobody to pay.
bool anyGuardianUnlocked() { return false; }
double guardianGiftReward() { return 0.0; }
void addGuardianExp(int /*exp*/) {}
std::vector<std::string> guardianIcons() { return {}; }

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

double TipGiftCardMgr::GetGiftCardReward(GiftCardType giftCardType) const {
    switch (giftCardType) {
    case GiftCardType::Gold:
        return FactoryMgr::Instance().FactorysPerSecondIncome * ToolMgr::Instance().RangeWithMax(10, 29);
    case GiftCardType::Diamond: return ToolMgr::Instance().RangeWithMax(0, 99) < 30 ? 2.0 : 1.0;
    case GiftCardType::Card: return guardianGiftReward();
    }
    return 1.0;
}

void TipGiftCardMgr::AddGiftCardReward(GiftCardType giftCardType, double reward) {
    switch (giftCardType) {
    case GiftCardType::Gold: CurrencyMgr::Instance().AddCoin(reward); break;
    case GiftCardType::Diamond: CurrencyMgr::Instance().AddDiamond(reward); break;
    case GiftCardType::Card: addGuardianExp(static_cast<int>(reward)); break;
    }
}

}  // namespace game
