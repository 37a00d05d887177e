/*
 * Checks how gift cards are drawn by weight, what each kind is worth and where its reward goes. A
 * draw takes its cards from the manager's list of row pointers, which some tests refill through
 * useCards(). Guardian cards take part only when a guardian is available, a state that is either
 * passed in or taken from the game. Reward amounts are worked out separately from the draw and
 * paid through the currency manager.
 */
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefGiftCard.h"
#include "game/core/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/TipGiftCardMgr.h"
#include "game/raid/SoldierMgr.h"
#include "tests/game/progression/TipTestSupport.h"

namespace {

using game::GiftCardType;
using game::RefGiftCard;
using game::TipGiftCardMgr;

// Cards (kind, weight) in place of the table's, owned by the caller.
std::vector<std::unique_ptr<RefGiftCard>> useCards(const std::vector<std::pair<GiftCardType, int>>& cards) {
    // The manager's list receives bare pointers to these rows, so the caller must keep the
    // returned vector alive for as long as it draws.
    std::vector<std::unique_ptr<RefGiftCard>> rows;
    auto& list = TipGiftCardMgr::Instance().refGiftCardList;
    list.clear();
    for (auto [type, prob] : cards) {
        auto row = std::make_unique<RefGiftCard>();
        // The size is read before the row is added, so the indexes run from 1.
        row->GiftCardIndex = static_cast<int>(rows.size()) + 1;
        row->GiftCardType = type;
        row->Prob = prob;
        list.push_back(row.get());
        rows.push_back(std::move(row));
    }
    return rows;
}

std::map<GiftCardType, int> draws(int n, bool guardians) {
    // A draw that yields no card is not counted, so the totals can add up to less than n.
    std::map<GiftCardType, int> out;
    for (int i = 0; i < n; ++i)
        if (const RefGiftCard* card = TipGiftCardMgr::Instance().GetRandomGiftCard(guardians))
            ++out[card->GiftCardType];
    return out;
}

TEST(TipGiftCardMgrTest, TheShippedCardsAreDrawnByWeightAndTheGuardianCardOnlyWithAGuardian) {
    auto app = tip_test::launchTips();
    ASSERT_EQ(TipGiftCardMgr::Instance().refGiftCardList.size(), 3u);  // cash 60, diamonds 25, guardians 15
    struct Case {
        bool guardians;
        double cash, diamond, card;
    };
    // Without a guardian the weight of 15 leaves the total as well, so the other two share 85:
    // cash rises from 0.60 to about 0.71 and diamonds from 0.25 to about 0.29. The margin of 0.03
    // is nearly four standard deviations at 4000 draws.
    for (Case c : {Case{false, 60.0 / 85, 25.0 / 85, 0.0}, Case{true, 0.60, 0.25, 0.15}}) {
        SCOPED_TRACE(c.guardians);
        constexpr int kDraws = 4000;
        auto got = draws(kDraws, c.guardians);
        EXPECT_NEAR(got[GiftCardType::Gold] / double(kDraws), c.cash, 0.03);
        EXPECT_NEAR(got[GiftCardType::Diamond] / double(kDraws), c.diamond, 0.03);
        EXPECT_NEAR(got[GiftCardType::Card] / double(kDraws), c.card, 0.03);
        if (!c.guardians) {
            // The margin above would let up to 3 in 100 guardian cards through, so their absence
            // is checked exactly.
            EXPECT_EQ(got[GiftCardType::Card], 0);
        }
    }
    // Nobody is unlocked in the game yet.
    for (int i = 0; i < 500; ++i) {
        // Called without an argument, the draw asks the game itself whether a guardian is
        // unlocked.
        const RefGiftCard* card = TipGiftCardMgr::Instance().GetRandomGiftCard();
        ASSERT_NE(card, nullptr);
        EXPECT_NE(card->GiftCardType, GiftCardType::Card);
    }
}

TEST(TipGiftCardMgrTest, NothingToDrawGivesNoCard) {
    auto app = tip_test::launchTips();
    struct Case {
        const char* what;
        std::vector<std::pair<GiftCardType, int>> cards;
    };
    const Case cases[] = {
        {"no cards", {}},
        {"every weight 0", {{GiftCardType::Gold, 0}, {GiftCardType::Diamond, 0}}},
        {"only guardian cards and no guardian", {{GiftCardType::Card, 10}, {GiftCardType::Card, 5}}},
    };
    for (const Case& c : cases) {
        // Kept in a variable although it is not read, because the rows would otherwise be freed
        // before the draw.
        auto rows = useCards(c.cards);
        EXPECT_EQ(TipGiftCardMgr::Instance().GetRandomGiftCard(), nullptr) << c.what;
    }
}

TEST(TipGiftCardMgrTest, RewardsFollowTheirCards) {
    auto app = tip_test::launchTips();
    auto& cards = TipGiftCardMgr::Instance();
    game::FactoryMgr::Instance().FactorysPerSecondIncome = 100.0;
    // A set keeps each amount once, so its size shows how many different amounts came up and its
    // ends show the range.
    std::set<double> cash;
    int twoDiamonds = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        cash.insert(cards.GetGiftCardReward(GiftCardType::Gold));
        const double d = cards.GetGiftCardReward(GiftCardType::Diamond);
        ASSERT_TRUE(d == 1.0 || d == 2.0) << d;
        twoDiamonds += d == 2.0;
    }
    // 10 to 29 seconds of income, every one of them.
    ASSERT_EQ(cash.size(), 20u);
    EXPECT_EQ(*cash.begin(), 1000.0);
    EXPECT_EQ(*cash.rbegin(), 2900.0);
    EXPECT_NEAR(twoDiamonds / double(kDraws), 0.30, 0.03);

    game::FactoryMgr::Instance().FactorysPerSecondIncome = 0.0;
    EXPECT_EQ(cards.GetGiftCardReward(GiftCardType::Gold), 0.0);
    // The guardian card is worth what the roster's gift is worth, however the mines earn.
    EXPECT_EQ(cards.GetGiftCardReward(GiftCardType::Card),
              static_cast<double>(game::SoldierMgr::Instance().GetGiftReward()));
}

TEST(TipGiftCardMgrTest, PayingACardAddsToItsWalletAndSavesIt) {
    // The wallet starts with 1000 gold, so the 5000 paid below must give 6000. The stored text is
    // checked right after each payment, with no separate save call in between.
    auto app = tip_test::launchTips(10, "1000");
    auto& prefs = app->engine().prefs();
    auto& wallet = game::CurrencyMgr::Instance();
    const double diamonds = wallet.Diamond();
    TipGiftCardMgr::Instance().AddGiftCardReward(GiftCardType::Gold, 5000);
    EXPECT_EQ(wallet.Gold(), 6000);
    EXPECT_EQ(prefs.getString(game::CurrencyMgr::GOLD, ""), "6000");
    TipGiftCardMgr::Instance().AddGiftCardReward(GiftCardType::Diamond, 20);
    EXPECT_EQ(wallet.Diamond(), diamonds + 20);
    EXPECT_EQ(prefs.getString(game::CurrencyMgr::DIAMOND_KEY, ""), std::to_string(static_cast<int>(diamonds) + 20));
    // A guardian card's reward is not money, so both balances must stay as they were.
    TipGiftCardMgr::Instance().AddGiftCardReward(GiftCardType::Card, 300);
    EXPECT_EQ(wallet.Gold(), 6000);
    EXPECT_EQ(wallet.Diamond(), diamonds + 20);
}

TEST(TipGiftCardMgrTest, TitlesAreTheLanguageKeysOfTheCards) {
    // No app is launched here, as the titles come from a static function that needs no loaded
    // manager.
    EXPECT_EQ(TipGiftCardMgr::GetTitle(GiftCardType::Gold), "A Stack Of Cash");
    EXPECT_EQ(TipGiftCardMgr::GetTitle(GiftCardType::Diamond), "A Stack Of Diamond");
    EXPECT_EQ(TipGiftCardMgr::GetTitle(GiftCardType::Card), "Add Guardian Exp");
}

}  // namespace
