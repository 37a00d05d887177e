/*
 * Calls the farm's click handlers directly and checks what they leave behind in the wallet, the
 * saved values, the log and the recorded messages. A test writes its saved values first and then
 * starts the farm, so that the managers come up with them. The reward bubble is a local object
 * that moves only when cycle() steps it, so its clock runs apart from the frames that play an ad.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/LocalSave.h"
#include "game/economy/FloorInfo.h"
#include "game/farm/FarmButtons.h"
#include "game/farm/RandomRewardView.h"
#include "game/services/AdManager.h"
#include "tests/game/farm/FarmTestSupport.h"
#include "tests/support/Ads.h"

using namespace game;
using farm_test::MsgProbe;

namespace {

class FarmButtonsTest : public farm_test::FarmFixture {
protected:
    // Steps the bubble for `seconds` and returns the states it went through, with the time each began.
    std::vector<std::pair<double, RandomRewardState>> cycle(RandomRewardView& bubble, double seconds) {
        std::vector<std::pair<double, RandomRewardState>> seen;
        RandomRewardState last = bubble.state;
        for (double t = 0; t < seconds; t += 0.5) {
            // Half-second steps are exact in binary, so the summed times stay exact and can be
            // compared with EXPECT_EQ.
            bubble.m_Update(0.5f);
            if (bubble.state != last) seen.emplace_back(t + 0.5, last = bubble.state);
        }
        return seen;
    }
    CEOInfo& ceo(int index) { return *CEOMgr::Instance().GetInfo(index); }
};

TEST_F(FarmButtonsTest, TheBubbleComesAfterAMinuteAndStaysTwo) {
    startFarm();
    RandomRewardView bubble(RandomRewardType::Diamond);
    // Hidden for 60 s, shown for 120, hidden for 60, shown for 120: changes at 60, 180, 240 and
    // 360. 400 s end before the next one at 420.
    const auto seen = cycle(bubble, 400);
    const std::vector<std::pair<double, RandomRewardState>> expected = {{60, RandomRewardState::Show},
                                                                        {180, RandomRewardState::CoolDown},
                                                                        {240, RandomRewardState::Show},
                                                                        {360, RandomRewardState::CoolDown}};
    EXPECT_EQ(seen, expected);
}

TEST_F(FarmButtonsTest, ATappedBubblePaysItsDiamondsForTheAdAndTheNextComesAMinuteLater) {
    startFarm();
    testing_support::startAds([this] { frames(1); });
    setDiamonds(0);
    RandomRewardView bubble(RandomRewardType::Diamond);
    cycle(bubble, 160);  // shown since 60 s
    ASSERT_EQ(bubble.state, RandomRewardState::Show);
    // Read before the click, as a later offer may replace the reward.
    const double offered = bubble.reward;
    MsgProbe fly(SendType::ShowFlyCoin);
    bubble.flyStart = glm::vec3(3.0f, 4.0f, 0.0f);
    bubble.OnMouseClick();
    EXPECT_EQ(ZarnGames::AdManager::Instance()->lastAdType, ZarnGames::AdType::FreeDiamond);
    // The bubble hides at the click itself, while the payment is checked after the ad's frames
    // have run.
    EXPECT_EQ(bubble.state, RandomRewardState::CoolDown);
    frames(testing_support::kAdFrames);  // the ad ends some frames later
    EXPECT_EQ(diamonds(), offered);
    ASSERT_EQ(fly.count(), 1u);
    int icons = 0;
    glm::vec3 from(0.0f);
    ASSERT_TRUE(ArgAt(fly.seen[0], 1, from) && ArgAt(fly.seen[0], 2, icons));
    EXPECT_EQ(icons, static_cast<int>(offered));
    EXPECT_EQ(from, glm::vec3(3.0f, 4.0f, 0.0f));
    // The count starts here and still gives exactly 60, so the frames of the ad took nothing off
    // the cool-down.
    const auto next = cycle(bubble, 70);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next[0], std::make_pair(60.0, RandomRewardState::Show));
}

TEST_F(FarmButtonsTest, TheBubbleOffersFiveToTenDiamonds) {
    startFarm();
    RandomRewardView bubble(RandomRewardType::Diamond);
    std::set<double> offers;
    // If the six values are equally likely, 300 draws practically never miss one. Comparing whole
    // sets catches a value outside the range as well as a missing one.
    for (int i = 0; i < 300; ++i) {
        bubble.SetReward();
        offers.insert(bubble.reward);
    }
    EXPECT_EQ(offers, (std::set<double>{5, 6, 7, 8, 9, 10}));
}

TEST_F(FarmButtonsTest, ABuildingOffersItsCEOOnceTheHiresBeforeItAreDone) {
    struct Case {
        const char* name;
        int hireCount;
        int ceoIndex;  // its building is index - 1
        int level;
        bool panel;
        double price;
    };
    // The panel needs index - 1 hires and a level below 5, so CEO 4 waits for 3 hires. Hiring
    // costs 20 x (index - 1), which makes 60 for CEO 4, and the level prices here fit 8 + 2 x
    // level, so 12 at level 2. A price is answered even where the panel is hidden.
    const std::vector<Case> cases = {
        {"the first building is free", 0, 1, 0, true, 0},
        {"the second waits for the first hire", 0, 2, 0, false, 20},
        {"the second after one hire", 1, 2, 0, true, 20},
        {"the fourth after three hires", 3, 4, 0, true, 60},
        {"a hired CEO offers its next level", 1, 1, 2, true, 12},
        {"a CEO at the top offers nothing", 1, 1, 5, false, 18},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the saved values keeps one case's CEO levels out of the next, and the restart
        // makes the managers read the new ones.
        prefs().deleteAll();
        prefs().setInt("HireCEOCount", c.hireCount);
        prefs().setInt("CEOLv_" + std::to_string(c.ceoIndex), c.level);
        restartFarm();
        EXPECT_EQ(FarmButtons::BuildingPanelShown(ceo(c.ceoIndex)), c.panel);
        EXPECT_EQ(FarmButtons::BuildingPrice(ceo(c.ceoIndex)), c.price);
    }
}

TEST_F(FarmButtonsTest, HiringTheFirstCEORaisesTheMinesIncome) {
    prefs().setInt("FLOOR_LEVEL_1_1", 1);
    startFarm();
    FloorInfo* floor = FactoryMgr::Instance().GetFloorInfoFromID(1, 1);
    ASSERT_NE(floor, nullptr);
    // Taken before the hire, so that the ratio shows the bonus alone: an addition of 0.1 makes the
    // gain 1.1 times as large.
    const double gain = floor->GetGain();
    setDiamonds(0);
    EXPECT_TRUE(FarmButtons::BuildingHireClick(ceo(1)));
    EXPECT_EQ(ceo(1).Lv(), 1);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 1);
    EXPECT_EQ(prefs().getInt("CEOLv_1", 0), 1);
    EXPECT_FLOAT_EQ(CEOMgr::Instance().GetTypeAddition(CEOSkillType::Profits), 0.1f);
    EXPECT_NEAR(floor->GetGain() / gain, 1.1, 1e-6);
    // Its next level costs 10; the second CEO is hired for 20.
    setDiamonds(25);
    EXPECT_TRUE(FarmButtons::BuildingHireClick(ceo(1)));
    EXPECT_EQ(ceo(1).Lv(), 2);
    EXPECT_EQ(diamonds(), 15);
    // The 15 diamonds left from 25 after paying 10 fall short of 20, so level and wallet stay as
    // they are.
    EXPECT_FALSE(FarmButtons::BuildingHireClick(ceo(2)));
    EXPECT_EQ(ceo(2).Lv(), 0);
    EXPECT_EQ(diamonds(), 15);
    EXPECT_TRUE(logs.contains("Not much diamonds"));
}

TEST_F(FarmButtonsTest, TheConveyorPanelOffersDiamondsOrAnAd) {
    // At level 1 the next segment costs 2 x (1 + 1) = 4 diamonds, the border on which the cases
    // sit.
    prefs().setInt("FARM_CONVEYOR_LEVEL", 1);
    startFarm();
    auto* ads = ZarnGames::AdManager::Instance();
    struct Case {
        ZarnGames::RemoveADType removeAds;
        double diamonds;
        bool diamondButton;
    };
    const std::vector<Case> cases = {{ZarnGames::RemoveADType::None, 3, false},
                                     {ZarnGames::RemoveADType::None, 4, true},
                                     {ZarnGames::RemoveADType::Inter, 3, false},
                                     {ZarnGames::RemoveADType::Plus, 3, true}};
    // The last case leaves Plus and 3 diamonds in place, and the clicks after the loop depend on
    // both.
    for (auto& c : cases) {
        ads->removeADType = c.removeAds;
        setDiamonds(c.diamonds);
        EXPECT_EQ(FarmButtons::ShowsConveyorDiamondButton(), c.diamondButton)
            << static_cast<int>(c.removeAds) << " " << c.diamonds;
    }
    // An owner of the remove-ads product with 3 diamonds presses the diamond button: only the toast.
    EXPECT_FALSE(FarmButtons::ConveyorDiamondClick());
    EXPECT_EQ(farm().ConveyorLevel(), 1);
    EXPECT_TRUE(logs.contains("Not much diamonds"));
    // A watched ad at level 5 raises it to 6 and opens site 2, without taking diamonds.
    farm().SetConveyorLevel(5);
    FarmButtons::ConveyorAdClick();
    frames(2);
    EXPECT_EQ(ads->lastAdType, ZarnGames::AdType::ConveyorUnlock);
    EXPECT_EQ(farm().ConveyorLevel(), 6);
    EXPECT_EQ(site(2).State(), FarmFactoryState::CanUnlock);
    EXPECT_EQ(diamonds(), 3);
}

TEST_F(FarmButtonsTest, ASiteUnlocksFromItsWindowOnlyWhenReady) {
    prefs().setInt("FLOOR_LEVEL_1_1", 1);
    prefs().setInt("FARM_FACTORY_STATE_1", 1);
    startFarm();
    // Site 1 is fed by the first mine; site 2 needs a mine of the second world.
    EXPECT_TRUE(site(1).CanUnlock());
    EXPECT_FALSE(site(2).CanUnlock());
    // 100 diamonds are far above the price of 10, so the refusal comes from the locked state and
    // not from the wallet.
    setDiamonds(100);
    EXPECT_FALSE(FarmButtons::SiteUnlockClick(site(2)));  // still locked: no unlock
    EXPECT_EQ(site(2).State(), FarmFactoryState::Lock);
    setDiamonds(9);
    EXPECT_FALSE(FarmButtons::SiteUnlockClick(site(1)));
    EXPECT_TRUE(logs.contains("Not much diamonds"));
    EXPECT_EQ(site(1).State(), FarmFactoryState::CanUnlock);
    // Exactly the price is enough. The refusal at 9 left the site at CanUnlock, so the same click
    // can now succeed.
    setDiamonds(10);
    EXPECT_TRUE(FarmButtons::SiteUnlockClick(site(1)));
    EXPECT_EQ(site(1).State(), FarmFactoryState::Unlcok);
    EXPECT_EQ(diamonds(), 0);
}

}  // namespace
