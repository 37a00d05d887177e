#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/progression/BoostMgr.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RewardPlusBtnProxy.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

using namespace game;

namespace {

using factory_windows_test::BusProbe;

bool shown(engine::Component* c) { return c && c->object()->treeActive(); }

class FlyRewardTest : public factory_windows_test::ShippedWindowFixture {
protected:
    void SetUp() override {
        ShippedWindowFixture::SetUp();
        if (WindowMgr::Instance().IsOpen("WorldTipWindow")) WindowMgr::Instance().CloseWindow("WorldTipWindow");
        settle();
        MainWindow* main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        fly = main->flyRewardProxy.get();
        ASSERT_NE(fly, nullptr);
        ASSERT_NE(fly->btnReward, nullptr);
        bus.listen({SendType::HideFlyReward});
    }
    // The boost manager's signal, with the income the bonus is computed from.
    void showBonus(double income = 10.0) {
        FactoryMgr::Instance().FactorysPerSecondIncome = income;
        BoostMgr::Instance().SetIsShowFly(true);
        Send::SendMsg(SendType::ShowFlyReward, NoArgs());
    }
    // Game seconds in frames of 1/60 s.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    std::string shownModel() const {
        std::string name;
        for (auto* m : fly->rewardModelList)
            if (m->selfActive()) name += m->name();
        return name;
    }
    static bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-3f; }

    FlyRewardProxy* fly = nullptr;
    BusProbe bus;
};

// The kinds on offer leave out what already runs; each kind shows its own model, and the cash is five minutes of
// income with the research bonus.
TEST_F(FlyRewardTest, TheBonusOffersOnlyWhatIsNotRunningWithItsModelAndCash) {
    struct Case {
        bool boost, autoCollect;
        std::set<FlyRewardType> kinds;
    };
    const Case cases[] = {
        {false, false, {FlyRewardType::Coin, FlyRewardType::Boost, FlyRewardType::AutoCollect}},
        {true, false, {FlyRewardType::Coin, FlyRewardType::AutoCollect}},
        {false, true, {FlyRewardType::Coin, FlyRewardType::Boost}},
        {true, true, {FlyRewardType::Coin}},
    };
    auto& fm = FactoryMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boost ? "boost " : "") + (c.autoCollect ? "auto-collect" : ""));
        std::set<FlyRewardType> seen;
        for (int i = 0; i < 40; ++i) {
            fm.BoostOpen = c.boost;
            fm.AutoCollect = c.autoCollect;
            showBonus(10.0);
            ASSERT_TRUE(fly->IsShown());
            seen.insert(fly->curRewardType);
            EXPECT_EQ(shownModel(), FlyRewardProxy::ModelName(fly->curRewardType));
            if (fly->curRewardType == FlyRewardType::Coin) {
                EXPECT_DOUBLE_EQ(fly->reward, 3000.0);
            } else if (fly->curRewardType == FlyRewardType::AutoCollect) {
                EXPECT_EQ(fly->reward, 0.0);
            }
            Send::SendMsg(SendType::HideFlyReward, NoArgs());
            seconds(2.5);
            ASSERT_FALSE(fly->IsShown());
        }
        EXPECT_EQ(seen, c.kinds);
    }
    fm.BoostOpen = fm.AutoCollect = false;
}

// Untouched, the bonus flies in, swings between different targets, leaves after 30 s and says so once.
TEST_F(FlyRewardTest, AnUntouchedBonusCrossesTheScreenAndLeavesAfterThirtySecondsOnce) {
    showBonus();
    ASSERT_TRUE(fly->IsShown());
    EXPECT_TRUE(near(fly->Position(), fly->spawnPos)) << "it enters from the side";
    const glm::vec3 firstTarget = fly->repePos;
    seconds(2.0);
    EXPECT_TRUE(near(fly->Position(), firstTarget)) << "two seconds later it reaches its first target";

    // Each swing picks a new target on the other side: 4 s of travel, 3 s of rest. Looked at in each rest.
    glm::vec3 last = firstTarget;
    for (int swing = 0; swing < 3; ++swing) {
        seconds(swing == 0 ? 5.0 : 7.0);
        EXPECT_NE(fly->repePos, last) << "swing " << swing;
        last = fly->repePos;
        EXPECT_TRUE(near(fly->Position(), glm::vec3(last.x * static_cast<float>(fly->dir), last.y, last.z)))
            << "swing " << swing;
    }
    EXPECT_TRUE(fly->IsShown());
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 0);

    seconds(30.0 - 21.0 + 0.1);
    EXPECT_TRUE(fly->isRecycle) << "time is up: it leaves";
    seconds(2.1);
    EXPECT_FALSE(fly->IsShown());
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 1);
    EXPECT_FALSE(BoostMgr::Instance().IsShowFly()) << "the next bonus's clock runs again";
    seconds(10.0);
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 1);
}

// Sent away from elsewhere (a guardian button, a raid), it flies out for 2 s and then says it is gone; with no
// income to pay from it never shows and lets the clock run at once.
TEST_F(FlyRewardTest, SentAwayItFliesOutAndWithoutIncomeItNeverShows) {
    showBonus();
    seconds(3.0);
    Send::SendMsg(SendType::HideFlyReward, NoArgs());
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 1);
    EXPECT_TRUE(fly->IsShown());
    seconds(2.1);
    EXPECT_FALSE(fly->IsShown());
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 2);
    // A hidden bonus has nothing to leave.
    Send::SendMsg(SendType::HideFlyReward, NoArgs());
    seconds(3.0);
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 3);

    showBonus(0.0);
    EXPECT_FALSE(fly->IsShown());
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 4);
    EXPECT_FALSE(BoostMgr::Instance().IsShowFly());
}

// A tap hides the bonus at once and opens its offer; closing the offer grants nothing.
TEST_F(FlyRewardTest, TappingOpensTheOfferAndClosingItGrantsNothing) {
    FactoryMgr::Instance().BoostOpen = FactoryMgr::Instance().AutoCollect = true;  // a cash bonus
    showBonus(10.0);
    seconds(2.5);
    const double gold = CurrencyMgr::Instance().Gold();
    tap(fly->btnReward);
    EXPECT_FALSE(fly->IsShown());
    EXPECT_EQ(bus.count(SendType::HideFlyReward), 1);
    ASSERT_TRUE(isOpen("FlyRewardWindow"));
    FlyRewardWindow* win = FlyRewardWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->curRewardType, FlyRewardType::Coin);
    EXPECT_DOUBLE_EQ(win->reward, 3000.0);
    settle();
    const int ads = rewardAds();
    tap(win->btnClose);
    settle();
    EXPECT_FALSE(isOpen("FlyRewardWindow"));
    EXPECT_EQ(rewardAds(), ads);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
}

// Each kind's offer: its title, its text or its cash, its icon and its one button, which pays after the ad.
TEST_F(FlyRewardTest, EachOfferShowsItsKindAndPaysOnlyAfterTheAd) {
    struct Case {
        FlyRewardType type;
        const char* title;
        const char* desc;  // null: the cash shows instead
        const char* icon;
    };
    const Case cases[] = {
        {FlyRewardType::Coin, "Free Cash", nullptr, "coin_34"},
        {FlyRewardType::Boost, "Boost", "SPEED UP YOUR PRODUCTION FOR 5 MIN!", "energy"},
        {FlyRewardType::AutoCollect, "Auto Collect", "AUTO COLLECT IN ALL MINE FOR 10 MIN!", "Bonus_5B"},
    };
    auto& fm = FactoryMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fm.BoostOpen = fm.AutoCollect = false;
        FlyRewardWindow* win = FlyRewardWindow::Instance();
        ASSERT_NE(win, nullptr);
        win->OpenWindow(c.type, 1234.0);
        settle();
        EXPECT_EQ(win->txtTitle->text, RefLanguage::GetValue(c.title));
        EXPECT_EQ(shown(win->txtReward), c.desc == nullptr);
        EXPECT_EQ(shown(win->txtDesc), c.desc != nullptr);
        if (c.desc) {
            EXPECT_EQ(win->txtDesc->text, RefLanguage::GetValue(c.desc));
        } else {
            EXPECT_EQ(win->txtReward->text, ToolMgr::Instance().ACNum(1234.0, false, 3));
        }
        ASSERT_NE(win->imgIcon->sprite, nullptr);
        EXPECT_NE(win->imgIcon->sprite->name.find(c.icon), std::string::npos);
        EXPECT_EQ(shown(win->btnCollect), c.type == FlyRewardType::Coin);
        EXPECT_EQ(shown(win->btnBoost), c.type == FlyRewardType::Boost);
        EXPECT_EQ(shown(win->btnAutoCollect), c.type == FlyRewardType::AutoCollect);

        const double gold = CurrencyMgr::Instance().Gold();
        const int ads = rewardAds();
        tap(win->RewardButton());
        settle();
        EXPECT_EQ(rewardAds(), ads + 1);
        EXPECT_EQ(ZarnGames::AdManager::Instance()->lastAdType, ZarnGames::AdType::fly);
        EXPECT_FALSE(isOpen("FlyRewardWindow"));
        EXPECT_NEAR(CurrencyMgr::Instance().Gold() - gold, c.type == FlyRewardType::Coin ? 1234.0 : 0.0, 0.5);
        EXPECT_EQ(fm.BoostOpen, c.type == FlyRewardType::Boost);
        EXPECT_EQ(fm.AutoCollect, c.type == FlyRewardType::AutoCollect);
    }
}

// Each offer's button carries the ad icon while the bonus costs an ad; once the ads are bought off, the icon goes,
// the label takes the middle and the bonus pays at the press.
TEST_F(FlyRewardTest, EachOffersButtonShowsTheAdIconUntilTheAdsAreBoughtOff) {
    auto& fm = FactoryMgr::Instance();
    auto* ads = ZarnGames::AdManager::Instance();
    for (bool bought : {false, true}) {
        if (bought) ads->RemoveAds(ZarnGames::RemoveADType::Plus);
        for (auto type : {FlyRewardType::Coin, FlyRewardType::Boost, FlyRewardType::AutoCollect}) {
            SCOPED_TRACE(std::string(engine::enumName(type)) + (bought ? " bought off" : ""));
            fm.BoostOpen = fm.AutoCollect = false;
            FlyRewardWindow* win = FlyRewardWindow::Instance();
            win->OpenWindow(type, 1234.0);
            settle();
            auto* proxy = win->RewardButton()->object()->get<RewardPlusBtnProxy>();
            ASSERT_TRUE(proxy && proxy->imgAD && proxy->txtDes);
            EXPECT_EQ(proxy->AdType, ZarnGames::AdType::fly);
            EXPECT_EQ(shown(proxy->imgAD), !bought);
            EXPECT_TRUE(shown(proxy->txtDes));
            const glm::vec2 label = proxy->txtDes->object()->get<engine::ui::RectTransform>()->anchoredPosition;
            EXPECT_EQ(label, bought ? glm::vec2(proxy->rewardX, proxy->originPos.y) : proxy->originPos);
            tap(win->RewardButton());
            EXPECT_EQ(isOpen("FlyRewardWindow"), !bought);  // bought off: paid in the press, without an ad
            settle();
            EXPECT_FALSE(isOpen("FlyRewardWindow"));
        }
    }
}

// The scenario actions open the offer of their kind and press its real button.
TEST_F(FlyRewardTest, ActionsPressTheOffersButton) {
    auto& fm = FactoryMgr::Instance();
    struct Case {
        const char* action;
        bool FactoryMgr::*flag;
    };
    for (const Case& c : {Case{"boost.x3", &FactoryMgr::BoostOpen}, Case{"autocollect", &FactoryMgr::AutoCollect}}) {
        SCOPED_TRACE(c.action);
        fm.BoostOpen = fm.AutoCollect = false;
        const int ads = rewardAds();
        EXPECT_EQ(PlayerActions::Call(c.action, {}), "");
        settle();
        EXPECT_EQ(rewardAds(), ads + 1);
        EXPECT_TRUE(fm.*c.flag);
        EXPECT_FALSE(isOpen("FlyRewardWindow"));
    }
}

TEST_F(FlyRewardTest, AMovePathStartsAboveTheStartWobblesAndEndsAtTheEnd) {
    const glm::vec3 start(2.0f, 2.0f, 100.0f), end(-2.0f, -1.0f, 100.0f);
    auto p = FlyRewardProxy::GetMovePath(start, end, 5);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0], glm::vec3(2.0f, 2.4f, 100.0f));
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p[i].x, 2.0f - 0.8f * static_cast<float>(i), 1e-5f);
        const float wobble = p[i].y - 2.4f;
        if (i % 2 == 1) {
            EXPECT_GE(wobble, 0.05f - 1e-5f);
            EXPECT_LE(wobble, 0.15f + 1e-5f);
        } else {
            EXPECT_LE(wobble, -0.05f + 1e-5f);
            EXPECT_GE(wobble, -0.15f - 1e-5f);
        }
    }
    EXPECT_EQ(p.back(), end);
    EXPECT_TRUE(FlyRewardProxy::GetMovePath(start, end, 0).empty());
}

}  // namespace
