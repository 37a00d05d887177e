#include <map>

#include <gtest/gtest.h>

#include "game/config/RefTipGift.h"
#include "game/config/RefTipGuide.h"
#include "game/config/RefTipNews.h"
#include "game/economy/AntiqueMgr.h"
#include "game/progression/TipGiftInfo.h"
#include "game/progression/TipGuideInfo.h"
#include "game/progression/TipMgr.h"
#include "game/progression/TipNewsInfo.h"
#include "tests/game/progression/TipTestSupport.h"

namespace {

using game::TipGiftType;
using game::TipGuideInfo;
using game::TipMgr;
using game::TipType;
using tip_test::launchTips;
using tip_test::play;
using tip_test::TipProbe;

// Every clock of the tips back to its start value, as when tips open.
void restartClocks() {
    auto& mgr = TipMgr::Instance();
    mgr.tipGift.curTime = 90.0;
    mgr.tipGift.curGoldTime = 0.0;
    mgr.tipGuide.curRandomTime = 90.0;
    mgr.tipNews.curTime = 150.0;
    for (auto& tip : mgr.tipGuide.infoList) {
        auto* hint = static_cast<TipGuideInfo*>(tip.get());
        hint->curTime = hint->refTipGuide->Time;
    }
}

// Every hint's wait over at once.
void hintsWaited() {
    for (auto& tip : TipMgr::Instance().tipGuide.infoList) static_cast<TipGuideInfo*>(tip.get())->curTime = 0.001;
}

TEST(TipMgrTest, NoTipComesBeforeTheGuideOpensTips) {
    auto app = launchTips(9);
    TipProbe probe;
    play(*app, 400);
    EXPECT_TRUE(probe.offers.empty());
    EXPECT_EQ(probe.antiques, 0);
}

// The first hint 30 s after tips start, the first gift at 40 s, the first antique at 180 s; the news item, due
// at 30 s too, waits until the hint is handed back.
TEST(TipMgrTest, TheFirstTipsComeOnTheirClocksAndNewsWaitsForTheHint) {
    auto app = launchTips();
    TipProbe probe;
    restartClocks();
    const double start = TipProbe::now();
    play(*app, 45);
    ASSERT_EQ(probe.offers.size(), 2u);
    EXPECT_EQ(probe.offers[0].tip->tipType, TipType::Guide);
    EXPECT_NEAR(probe.offers[0].at - start, 30.0, 0.3);
    EXPECT_EQ(static_cast<TipGuideInfo*>(probe.offers[0].tip)->refTipGuide->Index, 1);
    EXPECT_EQ(probe.offers[1].tip->tipType, TipType::Gift);
    EXPECT_NEAR(probe.offers[1].at - start, 40.0, 0.3);
    EXPECT_EQ(static_cast<game::TipGiftInfo*>(probe.offers[1].tip)->refTipGift->TipGiftType, TipGiftType::Cash);
    EXPECT_FALSE(TipMgr::Instance().CanShowNews());

    // The windows hand both back; the news item comes on the next frame.
    probe.offers[0].tip->Recycle();
    probe.offers[1].tip->Recycle();
    EXPECT_TRUE(TipMgr::Instance().CanShowNews());
    play(*app, 0.25);
    ASSERT_EQ(probe.offers.size(), 3u);
    EXPECT_EQ(probe.offers[2].tip->tipType, TipType::News);
    EXPECT_EQ(TipMgr::Instance().tipNews.curShowCount, 1);

    play(*app, 180 - 45.25);
    EXPECT_EQ(probe.antiques, 1);
    EXPECT_EQ(TipMgr::Instance().tipGift.curShowCount, 1);
}

// With two gift-group tips out neither clock of the group moves, except the short one of the antique lesson
// while the lesson waits for the tap on an antique that went away untapped.
TEST(TipMgrTest, AtTheGiftLimitOnlyTheAntiqueLessonClockRuns) {
    auto app = launchTips();
    TipProbe probe;
    auto& gift = TipMgr::Instance().tipGift;
    gift.ChangeShowCount(2);
    play(*app, 400);
    EXPECT_EQ(probe.count(TipType::Gift), 0);
    EXPECT_EQ(probe.antiques, 0);
    EXPECT_EQ(gift.curTime, 0.0);
    EXPECT_EQ(gift.curGoldTime, 0.0);

    auto& antiques = game::AntiqueMgr::Instance();
    antiques.IsAlreadyShowAntique = true;
    antiques.IsWaitClick = true;
    antiques.IsRecycleyAntique = true;
    play(*app, 10.25);
    EXPECT_EQ(probe.antiques, 1);
    EXPECT_EQ(gift.curShowCount, 3);
    // The new antique waits for its tap: the lesson's clock stops again.
    play(*app, 30);
    EXPECT_EQ(probe.antiques, 1);
}

TEST(TipMgrTest, AntiqueResearchShortensTheAntiqueInterval) {
    struct Case {
        int researchLevel;
        double interval;
    };
    for (Case c : {Case{0, 180.0}, Case{3, 150.0}}) {
        SCOPED_TRACE(c.researchLevel);
        auto app = progress_windows_test::launchShipped([&](engine::Prefs& p) {
            p.setInt("IS_NEW_PLAYER", 0);
            p.setInt("GUIDE_OPEN_ID", 10);
            p.setInt("CURRENT_FLOOR", 2);
            p.setInt("FLOOR_LEVEL_1_1", 1);
            p.setInt("FLOOR_LEVEL_2_1", 1);
            p.setInt("5_UpgradeLv", c.researchLevel);  // the antique research line, 0.2 a level
        });
        TipMgr::Instance().tipGift.RandomGold();
        EXPECT_NEAR(TipMgr::Instance().tipGift.goldTime, c.interval, 1e-3);
    }
}

// After the first gift a timer offers cash only half of the time; the other half it looks for a gift of kind
// None, finds none and offers nothing.
TEST(TipMgrTest, LaterGiftTimersOfferCashHalfOfTheTime) {
    auto app = launchTips();
    TipProbe probe;
    auto& gift = TipMgr::Instance().tipGift;
    gift.RandomTip();
    ASSERT_EQ(probe.offers.size(), 1u);
    EXPECT_FALSE(gift.firstGift);
    constexpr int kDraws = 1000;
    for (int i = 0; i < kDraws; ++i) {
        gift.curShowCount = 0;
        gift.RandomTip();
    }
    const int cash = static_cast<int>(probe.offers.size()) - 1;
    EXPECT_GT(cash, 430);
    EXPECT_LT(cash, 570);
}

TEST(TipMgrTest, ADroppedAntiquePickedUpFreesItsPlaceAndRestartsItsClock) {
    auto app = launchTips();
    auto& gift = TipMgr::Instance().tipGift;
    struct Case {
        int before, after;
    };
    for (Case c : {Case{2, 1}, Case{1, 0}, Case{0, 0}, Case{-1, 0}}) {
        gift.curShowCount = c.before;
        gift.curGoldTime = 7.0;
        game::Send::SendMsg(game::SendType::RecycleAntique);
        EXPECT_EQ(gift.curShowCount, c.after) << c.before;
        EXPECT_EQ(gift.curGoldTime, c.after < 1 ? 0.0 : 7.0) << c.before;
    }
}

// Each hint is opened at most twice, never twice in a row, and only while its feature has something to do;
// once every hint has been opened, those opened once come back.
TEST(TipMgrTest, HintsTakeTurnsAndAreOpenedAtMostTwice) {
    auto app = launchTips();
    TipProbe probe;
    auto& guide = TipMgr::Instance().tipGuide;
    std::map<int, int> times;
    int last = 0;
    auto openAll = [&] {
        for (int step = 0; step < 30; ++step) {
            hintsWaited();
            guide.curRandomTime = game::TipGuide::kRandomTime;
            const size_t before = probe.offers.size();
            play(*app, 0.25);
            if (probe.offers.size() == before) continue;
            auto* hint = static_cast<TipGuideInfo*>(probe.offers.back().tip);
            EXPECT_NE(hint->refTipGuide->Index, last);
            last = hint->refTipGuide->Index;
            ++times[last];
            hint->Click();    // its window opened
            hint->Recycle();  // and closed
        }
    };
    auto expectOpened = [&](int others, int farm) {
        for (auto [index, row] : game::RefTipGuide::cacheMap()) {
            const int expected = row.TipGuideType == game::TipGuideType::Farm ? farm : others;
            EXPECT_EQ(times[index], expected) << index;
        }
    };
    openAll();
    // The farm hint has nothing to do yet, so it is never offered, and it keeps the others from coming back.
    expectOpened(1, 0);
    TipGuideInfo* farm = nullptr;
    for (auto& tip : guide.infoList)
        if (static_cast<TipGuideInfo*>(tip.get())->refTipGuide->TipGuideType == game::TipGuideType::Farm)
            farm = static_cast<TipGuideInfo*>(tip.get());
    ASSERT_NE(farm, nullptr);
    farm->Click();  // once it has been opened too, every hint opened once is offered again
    openAll();
    expectOpened(2, 0);
    for (auto [index, row] : game::RefTipGuide::cacheMap())
        EXPECT_EQ(app->engine().prefs().getInt(TipGuideInfo::SaveKey(TipGuideInfo::TIP_GUIDE_KEY, index), -1),
                  row.TipGuideType == game::TipGuideType::Farm ? 1 : 2)
            << index;
}

TEST(TipMgrTest, AHintWithNothingToDoIsSkipped) {
    auto app = launchTips(10, "0");  // no cash: no research can be bought
    TipProbe probe;
    auto& guide = TipMgr::Instance().tipGuide;
    for (int step = 0; step < 10; ++step) {
        hintsWaited();
        guide.curRandomTime = game::TipGuide::kRandomTime;
        play(*app, 0.25);
        if (!probe.offers.empty()) probe.offers.back().tip->Recycle();
    }
    ASSERT_FALSE(probe.offers.empty());
    for (auto& o : probe.offers) {
        auto type = static_cast<TipGuideInfo*>(o.tip)->refTipGuide->TipGuideType;
        EXPECT_NE(type, game::TipGuideType::Research);
        EXPECT_NE(type, game::TipGuideType::Farm);
    }
}

// What a hint and a news item remember is read back on the next start.
TEST(TipMgrTest, OpenedHintsAndNewsAreRememberedAcrossStarts) {
    auto app = launchTips();
    auto& mgr = TipMgr::Instance();
    auto* hint = static_cast<TipGuideInfo*>(mgr.tipGuide.infoList[0].get());
    auto* news = static_cast<game::TipNewsInfo*>(mgr.tipNews.infoList[0].get());
    hint->Click();
    news->Click();
    EXPECT_FALSE(hint->IsShowTip());
    EXPECT_FALSE(news->IsShowTip());

    TipGuideInfo hintAgain(&mgr.tipGuide, hint->refTipGuide);
    hintAgain.Init();
    EXPECT_EQ(hintAgain.ShowCount(), 1);
    EXPECT_FALSE(hintAgain.IsShow());
    EXPECT_FALSE(hintAgain.canUse);
    game::TipNewsInfo newsAgain(&mgr.tipNews, news->refTipNews);
    newsAgain.Init();
    EXPECT_EQ(newsAgain.ShowCount(), 1);
    EXPECT_FALSE(newsAgain.IsShow());
}

TEST(TipMgrTest, NewsComeBackOnceAllHaveBeenRead) {
    auto app = launchTips();
    auto& news = TipMgr::Instance().tipNews;
    for (auto& tip : news.infoList) {
        tip->Use();
        tip->Click();
    }
    // The last Click found nothing left to show: every item read once is offered again.
    for (auto& tip : news.infoList) {
        EXPECT_TRUE(tip->IsShowTip());
        EXPECT_TRUE(tip->canUse);
    }
    for (auto& tip : news.infoList) tip->Click();
    for (auto& tip : news.infoList) EXPECT_FALSE(tip->IsShowTip());
}

}  // namespace
