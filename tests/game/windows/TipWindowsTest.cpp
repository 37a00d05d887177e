/*
 * Tests the three windows behind the tips: gift, guide hint and news. TipMgr owns a group for each
 * kind, and the group's curShowCount tells how many of its tips are out, so the tests follow a tip
 * from being offered to being handed back. Gift tests open the window directly with a chosen card,
 * while hints and news are reached through their button on the main window's tip panel. Each test,
 * or each case in a loop, launches its own app, and time passes only through play.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/RefGiftCard.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefTipGuide.h"
#include "game/config/RefTipNews.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/progression/TipGiftCardMgr.h"
#include "game/progression/TipGiftInfo.h"
#include "game/progression/TipGuideInfo.h"
#include "game/progression/TipMgr.h"
#include "game/progression/TipNewsInfo.h"
#include "game/services/AdManager.h"
#include "game/ui/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/TipGiftWindow.h"
#include "game/windows/TipGuideWindow.h"
#include "game/windows/TipNewsWindow.h"
#include "tests/game/progression/TipTestSupport.h"

namespace {

using game::CurrencyMgr;
using game::GiftCardType;
using game::TipGiftCardMgr;
using game::TipGiftWindow;
using game::TipMgr;
using game::WindowMgr;
using tip_test::launchTips;
using tip_test::play;

// Records the coin flights (ShowFlyCoin) a window asks for.
struct FlyProbe {
    struct Flight {
        game::CurrencyType type;
        int count;
    };
    std::vector<Flight> flights;
    // All three arguments have to read as the expected types. A failed assertion leaves the
    // function early, so no flight is recorded and the count checked later is wrong too.
    void OnFly(const game::Args& a) {
        Flight f{};
        glm::vec3 pos{};
        ASSERT_TRUE(game::ArgAt(a, 0, f.type));
        ASSERT_TRUE(game::ArgAt(a, 1, pos));
        ASSERT_TRUE(game::ArgAt(a, 2, f.count));
        flights.push_back(f);
    }
    // The bus is given this object's address and keeps it until the destructor unregisters it, so
    // a probe has to stay where it was built.
    FlyProbe() { game::Send::RegisterMsg(game::SendType::ShowFlyCoin, game::Listener<&FlyProbe::OnFly>(this)); }
    ~FlyProbe() { game::Send::UnregisterMsg(game::SendType::ShowFlyCoin, game::Listener<&FlyProbe::OnFly>(this)); }
};

const game::RefGiftCard* cardOf(GiftCardType type) {
    for (auto [index, row] : game::RefGiftCard::cacheMap())
        if (row.GiftCardType == type) return &row;
    return nullptr;
}

// The cash gift offered and its window opened for a card of `type` worth `reward`, past its opening.
TipGiftWindow* openGift(game::GameApp& app, GiftCardType type, double reward) {
    auto& gift = TipMgr::Instance().tipGift;
    game::TipInfo* tip = gift.GetGiftTip(game::TipGiftType::Cash);
    gift.ChangeShowCount(1);  // as the group does when it offers it
    TipGiftWindow* win = TipGiftWindow::Instance();
    if (!win) return nullptr;
    win->OpenWindow(tip);
    // The card and reward are replaced after OpenWindow so that the test does not depend on what
    // was drawn. Refresh then has to run, since the texts were made before the replacement.
    win->refGiftCard = cardOf(type);
    win->reward = reward;
    win->Refresh();
    play(app, 0.5, 1.0 / 60);
    return win;
}

// A null control counts as not shown, so a false result alone does not prove that the control
// exists.
bool shown(engine::Component* c) { return c && c->object()->treeActive(); }

TEST(TipGiftWindowTest, TheCardPaysOnceOrTenTimesThroughTheAd) {
    struct Case {
        GiftCardType type;
        double reward;
        bool ad;
        double cash, diamonds;
        game::CurrencyType flies;
        // The number of icons agrees with the amount paid, up to ten: 2 diamonds fly as 2 icons,
        // while 20 diamonds or 5000 cash fly as 10.
        int icons;
    };
    const Case cases[] = {
        {GiftCardType::Gold, 5000, false, 5000, 0, game::CurrencyType::Cash, 10},
        {GiftCardType::Gold, 5000, true, 50000, 0, game::CurrencyType::Cash, 10},
        {GiftCardType::Diamond, 2, false, 0, 2, game::CurrencyType::Diamond, 2},
        {GiftCardType::Diamond, 2, true, 0, 20, game::CurrencyType::Diamond, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::enumName(c.type)) + (c.ad ? " ad" : " plain"));
        // A fresh app for each case puts gold back at 1000 and the gift group's count at its
        // start.
        auto app = launchTips(9, "1000");
        FlyProbe fly;
        auto& wallet = CurrencyMgr::Instance();
        // Diamonds are compared with this starting balance, while gold is known from the launch.
        const double diamonds = wallet.Diamond();
        auto* ads = game::ZarnGames::AdManager::Instance();
        const int adsBefore = ads->rewardRequests;
        TipGiftWindow* win = openGift(*app, c.type, c.reward);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->txtRewardCount->text, game::ToolMgr::Instance().ACNum(c.reward));
        // The ad pays ten times the card: 5000 becomes 50000.
        EXPECT_EQ(win->txtADReward->text, game::ToolMgr::Instance().ACNum(c.reward * 10));
        EXPECT_EQ(win->txtAdMul->text, "x10");
        EXPECT_EQ(win->txtTitle->text, game::RefLanguage::GetValue("RANDOM GIFT"));
        EXPECT_EQ(win->txtDesc->text, game::RefLanguage::GetValue(TipGiftCardMgr::GetTitle(c.type)));
        // The ad is there at once, the plain collect after 2 s.
        EXPECT_TRUE(shown(win->btnAD));
        EXPECT_FALSE(shown(win->btnOK));
        // openGift already played 0.5 s, so this makes 2.1 s, just past the delay of the plain
        // collect button.
        play(*app, 1.6, 1.0 / 60);
        EXPECT_TRUE(shown(win->btnOK));

        if (c.ad) {
            // Clicked twice on purpose: the second click must neither ask for another ad nor pay
            // again.
            win->btnAD->click();
            win->btnAD->click();
        } else {
            win->btnOK->click();
            win->btnOK->click();
        }
        play(*app, 0.1, 1.0 / 60);
        // A window collects at most once however often it is asked.
        win->CollectReward(10);
        EXPECT_EQ(wallet.Gold(), 1000 + c.cash);
        EXPECT_EQ(wallet.Diamond(), diamonds + c.diamonds);
        // Has to hold before the first flight is read below; a second payment would also show here
        // as a second flight.
        ASSERT_EQ(fly.flights.size(), 1u);
        EXPECT_EQ(fly.flights[0].type, c.flies);
        EXPECT_EQ(fly.flights[0].count, c.icons);
        EXPECT_EQ(ads->rewardRequests, adsBefore + (c.ad ? 1 : 0));
        if (c.ad) {
            EXPECT_EQ(ads->lastAdType, game::ZarnGames::AdType::TipGift);
        }
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipGiftWindow"));
        // The tip went back: nothing of the gift group is out.
        EXPECT_EQ(TipMgr::Instance().tipGift.curShowCount, 0);
    }
}

// The close button gives the gift up: nothing is paid, and the group's count drops twice (its restart, then
// the tip handed back), so with that gift the only one out it ends at -1 and no news comes until it is back
// at 0.
TEST(TipGiftWindowTest, ClosingPaysNothingAndLowersTheGroupCountTwice) {
    auto app = launchTips(9, "1000");
    auto& wallet = CurrencyMgr::Instance();
    const double diamonds = wallet.Diamond();
    TipGiftWindow* win = openGift(*app, GiftCardType::Gold, 5000);
    ASSERT_NE(win, nullptr);
    auto& gift = TipMgr::Instance().tipGift;
    // Any value other than 0 would do; it makes the restart of the group's timer visible.
    gift.curTime = 50;
    win->btnClose->click();
    play(*app, 0.5, 1.0 / 60);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipGiftWindow"));
    EXPECT_EQ(wallet.Gold(), 1000);
    EXPECT_EQ(wallet.Diamond(), diamonds);
    EXPECT_EQ(gift.curTime, 0.0);
    // openGift raised the count to 1, and the two drops take it through 0 to -1.
    EXPECT_EQ(gift.curShowCount, -1);
    EXPECT_FALSE(TipMgr::Instance().CanShowNews());
}

TEST(TipGiftWindowTest, WithNoCardToDrawTheWindowShowsNothingAndClosesOnCollect) {
    auto app = launchTips(9, "1000");
    // A reference to the manager's own list, so clearing it leaves the window nothing to draw
    // from. It has to be emptied before OpenWindow.
    auto& cards = TipGiftCardMgr::Instance().refGiftCardList;
    cards.clear();
    auto& gift = TipMgr::Instance().tipGift;
    TipGiftWindow* win = TipGiftWindow::Instance();
    ASSERT_NE(win, nullptr);
    // Opened without openGift, which would put a card in by hand.
    win->OpenWindow(gift.GetGiftTip(game::TipGiftType::Cash));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TipGiftWindow"));
    EXPECT_EQ(win->refGiftCard, nullptr);
    EXPECT_EQ(win->reward, 0.0);
    // Long enough for the plain collect button to have appeared after its 2 s.
    play(*app, 2.5, 1.0 / 60);
    // Capturing starts just before the click, so the error found belongs to collecting and not to
    // opening.
    engine::LogCapture logs;
    win->btnOK->click();
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "TipGift is null! 1"));
    play(*app, 0.5, 1.0 / 60);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipGiftWindow"));
    // With no card the collect changes nothing in the wallet.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1000);
}

TEST(TipGiftWindowTest, ATipThatIsNotAGiftOpensNoGiftWindow) {
    auto app = launchTips(9);
    engine::LogCapture logs;
    TipGiftWindow* win = TipGiftWindow::Instance();
    ASSERT_NE(win, nullptr);
    // A news item is handed in where a gift is expected: the window logs an error and does not
    // open.
    win->OpenWindow(TipMgr::Instance().tipNews.infoList[0].get());
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "tipGiftInfo cant be null"));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipGiftWindow"));
}

// A hint's button leads to its feature's window for research, shop and spin, and only closes otherwise; the
// window hands the hint back when it closes.
TEST(TipGuideWindowTest, TheButtonLeadsToTheHintsFeature) {
    struct Case {
        game::TipGuideType type;
        const char* label;
        const char* opens;  // null: only closes
    };
    // The label goes with the target: "GO" where a window follows, "OK" where the button just
    // closes.
    const Case cases[] = {
        {game::TipGuideType::Mission, "OK", nullptr},          {game::TipGuideType::Upgrade, "OK", nullptr},
        {game::TipGuideType::Research, "GO", "UpgradeWindow"}, {game::TipGuideType::Shop, "GO", "ShopWindow"},
        {game::TipGuideType::Spin, "GO", "SpinWindow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::enumName(c.type));
        auto app = launchTips();
        auto& guide = TipMgr::Instance().tipGuide;
        game::TipGuideInfo* hint = nullptr;
        // Searches the group for the hint of the wanted type; if several matched, the last one
        // would be used.
        for (auto& tip : guide.infoList)
            if (static_cast<game::TipGuideInfo*>(tip.get())->refTipGuide->TipGuideType == c.type)
                hint = static_cast<game::TipGuideInfo*>(tip.get());
        ASSERT_NE(hint, nullptr);
        hint->Use();  // offered: its button appears on the panel
        auto& panel = *game::MainWindow::Instance()->topPanelProxy->tipPanel;
        // Exactly one button has to be there, since the next line presses the first one.
        ASSERT_EQ(panel.viewList.size(), 1u);
        panel.viewList[0]->btnTip->click();
        auto* win = game::TipGuideWindow::Instance();
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("TipGuideWindow"));
        EXPECT_EQ(win->txtBtn->text, game::RefLanguage::GetValue(c.label));
        EXPECT_EQ(win->txtDesc->text, game::RefLanguage::GetValue(hint->refTipGuide->Desc));
        // The hint counts as shown once its window has been opened from the panel.
        EXPECT_EQ(hint->ShowCount(), 1);
        play(*app, 0.5, 1.0 / 60);
        // The record grows as windows open. Its size is taken with the guide window already in it,
        // so a single new entry is the feature's window.
        const size_t opened = WindowMgr::Instance().opened.size();
        win->btnOK->click();
        play(*app, 0.5, 1.0 / 60);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipGuideWindow"));
        const auto& record = WindowMgr::Instance().opened;
        if (c.opens) {
            ASSERT_EQ(record.size(), opened + 1);
            EXPECT_EQ(record.back(), c.opens);
        } else {
            EXPECT_EQ(record.size(), opened);
        }
        // Handing the hint back brings the group's count to 0 and clears the window's pointer to
        // it.
        EXPECT_EQ(guide.curShowCount, 0);
        EXPECT_EQ(win->tipGuideInfo, nullptr);
    }
}

TEST(TipNewsWindowTest, TheNewsItemIsShownInThePlayersLanguage) {
    auto app = launchTips();
    // The language is set before the item is offered, so the window's texts are looked up in
    // German.
    game::SettingsMgr::SetCurLang(15);  // German
    auto& news = TipMgr::Instance().tipNews;
    auto* item = static_cast<game::TipNewsInfo*>(news.infoList[2].get());
    // Offers the item by hand in three steps: mark it used, raise the group's count, then send
    // ShowTip, which puts its button on the panel. The count has to be raised here for it to come
    // back to 0 on closing.
    item->Use();
    news.ChangeShowCount(1);
    game::Send::SendMsg(game::SendType::ShowTip, game::MakeArgs(static_cast<game::TipInfo*>(item)));
    auto& panel = *game::MainWindow::Instance()->topPanelProxy->tipPanel;
    ASSERT_EQ(panel.viewList.size(), 1u);
    panel.viewList[0]->btnTip->click();
    auto* win = game::TipNewsWindow::Instance();
    ASSERT_NE(win, nullptr);
    const std::string title = game::RefLanguage::GetValue(item->refTipNews->Title);
    // The translated title must differ from its key, or the check of the label would also pass on
    // untranslated text.
    EXPECT_NE(title, item->refTipNews->Title);
    EXPECT_EQ(win->txtNewsTitle->text, title);
    EXPECT_EQ(win->txtNewsDesc->text, game::RefLanguage::GetValue(item->refTipNews->Desc));
    EXPECT_EQ(item->ShowCount(), 1);
    play(*app, 0.5, 1.0 / 60);
    win->btnClose->click();
    play(*app, 0.5, 1.0 / 60);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("TipNewsWindow"));
    EXPECT_EQ(news.curShowCount, 0);
    // Read once: not offered again this run.
    EXPECT_FALSE(item->canUse);
    EXPECT_FALSE(item->IsShowTip());
}

}  // namespace
