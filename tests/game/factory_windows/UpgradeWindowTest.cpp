#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefUpgrade.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeInfo.h"
#include "game/economy/UpgradeMgr.h"
#include "game/factory_windows/UpgradeView.h"
#include "game/factory_windows/UpgradeWindow.h"
#include "game/progression/GuideMgr.h"
#include "game/services/AdManager.h"
#include "game/ui/MainWindow.h"
#include "game/ui/RecyclingList.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

engine::SceneObject* obj(engine::Component* c) { return c ? c->object() : nullptr; }
bool shown(engine::Component* c) { return c && c->object()->treeActive(); }
std::string txt(engine::ui::Text* t) { return t ? t->text : "<no text>"; }

// The shipped game in Main with its first floor built (which brings up the bottom panel and its research
// button), and the research window opened from that button.
class UpgradeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = testing_support::makeShippedGame(5);
        for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
        CurrencyMgr::Instance().AddCoin(1e6);
        ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
        // The drill digs the floor out and announces it in a window of its own; that one is closed so it
        // does not cover the heads-up display.
        for (int i = 0; i < 1200 && !WindowMgr::Instance().IsOpen("NewFloorWindow"); ++i) frames(1);
        const std::vector<std::string> openNow = WindowMgr::Instance().openNow;
        for (const std::string& name : openNow)
            if (name != "MainWindow" && name != "TopDataWindow") WindowMgr::Instance().CloseWindow(name);
        // The research button waits for its guide step, which the second floor brings; the guide is raised.
        GuideMgr::Instance().OpenGuide(GuideType::Upgrade);
        Send::SendMsg(SendType::GuildRefresh, MakeArgs(GuideType::Upgrade));
        frames(30);
        main = MainWindow::Instance();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(shown(main->bottomPanelProxy->btnUpgrade));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    }
    // A tap routed through the event system, as a player's; waits out the click sound's cooldown.
    void tap(engine::Component* c) {
        auto report = app->engine().ui().clickObject(obj(c));
        ASSERT_TRUE(report.ok) << "the tap lands on " << report.hitPath;
        frames(10);
    }
    void open() {
        tap(main->bottomPanelProxy->btnUpgrade);
        frames(30);  // the opening animation
        win = UpgradeWindow::Instance();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(win->hasOpen);
        ASSERT_TRUE(win->common && win->epic);
    }
    void close() {
        WindowMgr::Instance().CloseWindow<UpgradeWindow>();
        frames(30);
    }
    int sounds(const char* clip) const {
        int n = 0;
        for (auto& p : app->engine().audio().plays())
            if (p.clip == clip) ++n;
        return n;
    }
    int vibrations() { return app->engine().device().vibrations(); }
    UpgradePanelProxy& tab(UpgradeType t) { return t == UpgradeType::Common ? *win->common : *win->epic; }
    // The row showing list row `row` (1-based) of a tab, or null when that row is out of view.
    UpgradeView* view(UpgradeType t, int row) {
        auto* cell = tab(t).circularScroll->cellOfRow(row);
        return cell ? cell->get<UpgradeView>() : nullptr;
    }
    UpgradeInfo* line(UpgradeType t, int row) { return tab(t).infoList.at(static_cast<size_t>(row - 1)); }
    // Makes every research line affordable or none, announcing both balances.
    void wallet(double gold, double diamond) {
        CurrencyMgr::Instance().SetGold(gold);
        CurrencyMgr::Instance().SetDiamond(diamond);
    }

    engine::LogCapture logs;
    std::unique_ptr<GameApp> app;
    MainWindow* main = nullptr;
    UpgradeWindow* win = nullptr;
};

TEST_F(UpgradeWindowTest, ResearchButtonOpensBothTabsFilledFromTheManagerWithTheCommonTabShown) {
    const int clicks = sounds("Click");
    open();
    EXPECT_EQ(sounds("Click") - clicks, 1);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
    EXPECT_NE(win->btnClose, nullptr);
    EXPECT_EQ(win->upgradeType, UpgradeType::Common);
    EXPECT_TRUE(win->common->ItemGO->treeActive());
    EXPECT_FALSE(win->epic->ItemGO->selfActive());

    for (UpgradeType t : {UpgradeType::Common, UpgradeType::Epic}) {
        SCOPED_TRACE(engine::enumText(t));
        UpgradePanelProxy& p = tab(t);
        EXPECT_EQ(p.upgradeType, t);
        ASSERT_TRUE(p.circularScroll && p.SR && p.btnTitle && p.viewPrefab);
        EXPECT_FALSE(p.viewPrefab->selfActive()) << "the row template stays hidden";
        EXPECT_EQ(p.infoList, UpgradeMgr::Instance().GetTypeList(t));
        EXPECT_EQ(p.circularScroll->count(), static_cast<int>(p.infoList.size()));
        EXPECT_TRUE(p.viewList.empty());
    }
    // World 100: its own common lines and those of the next two worlds; every epic line.
    ASSERT_EQ(win->common->infoList.size(), 15u);
    EXPECT_EQ(win->common->infoList.front()->refUpgrade->Index, 101);
    EXPECT_EQ(win->common->infoList.back()->refUpgrade->Index, 305);
    EXPECT_EQ(win->epic->infoList.size(), 6u);

    // Only the rows in view have a cell: the view's height over the row pitch, plus one.
    RecyclingList& list = *win->common->circularScroll;
    EXPECT_EQ(list.cells().size(), 6u);
    EXPECT_EQ(list.cellOfRow(7), nullptr);
    UpgradeView* first = view(UpgradeType::Common, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->upgradeInfo, line(UpgradeType::Common, 1));
    EXPECT_EQ(first->curUpgradeID, 101);
    EXPECT_EQ(txt(first->txtName), "Mine Prices");
    EXPECT_EQ(txt(first->txtDesc), "All floors earn +10% more");  // the bonus of one level
    ASSERT_NE(first->imgIcon, nullptr);
}

// Each row state the lines can be in, read from the row's own texts and covers.
TEST_F(UpgradeWindowTest, RowsShowLevelProgressBonusPriceAndTheirCovers) {
    open();
    struct Case {
        const char* name;
        UpgradeType type;
        int row;
        int lv;  // -1: the top level
        double gold, diamond;
        bool over, buy, grey, ad, lock;
    };
    const std::vector<Case> cases = {
        {"level 0, affordable", UpgradeType::Common, 1, 0, 1e9, 0, false, true, false, false, false},
        {"level 3, affordable", UpgradeType::Common, 2, 3, 1e15, 0, false, true, false, false, false},
        {"top level", UpgradeType::Common, 3, -1, 1e15, 0, true, false, true, false, false},
        {"common short of coins", UpgradeType::Common, 4, 2, 0, 1e9, false, true, true, true, false},
        {"later world, short of coins", UpgradeType::Common, 6, 0, 0, 0, false, true, true, false, true},
        {"epic short of diamonds", UpgradeType::Epic, 1, 1, 1e30, 0, false, true, true, false, false},
        {"epic affordable", UpgradeType::Epic, 2, 0, 0, 1e9, false, true, false, false, false},
        {"epic top level", UpgradeType::Epic, 3, -1, 0, 0, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win->ChangeUpgradeType(c.type);
        UpgradeInfo* info = line(c.type, c.row);
        info->SetLv(c.lv < 0 ? info->refUpgrade->Max : c.lv);
        wallet(c.gold, c.diamond);  // both lists redraw
        UpgradeView* v = view(c.type, c.row);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->upgradeInfo, info);
        const int lv = info->Lv();

        EXPECT_EQ(txt(v->txtLv), "LV " + std::to_string(lv));
        EXPECT_FLOAT_EQ(v->imgFill->fillAmount, static_cast<float>(lv) / static_cast<float>(info->refUpgrade->Max));
        EXPECT_EQ(txt(v->txtFill), lv == 0 ? "" : info->GetProfitStr(0));
        EXPECT_EQ(txt(v->txtCost), ToolMgr::Instance().ACNum(info->GetCost(), false, 3));
        EXPECT_EQ(v->isMax, c.over);
        EXPECT_EQ(shown(v->imgOver), c.over);
        EXPECT_EQ(shown(v->btnUpgrade), c.buy);
        EXPECT_EQ(v->trBtnUnactive->selfActive(), c.grey);
        EXPECT_EQ(v->canUpgrade, !c.grey);
        EXPECT_EQ(shown(v->btnFree), c.ad);
        if (c.ad) {
            EXPECT_EQ(txt(v->txtFreeCount), "level+1");
        }
        EXPECT_EQ(shown(v->imgLock), c.lock);
    }
    // The top line's bar shows its whole bonus: auto collect, one minute a level, ten levels.
    EXPECT_EQ(txt(view(UpgradeType::Common, 3)->txtFill), "+10 min");
    EXPECT_EQ(txt(view(UpgradeType::Common, 2)->txtFill), "+75%");
}

TEST_F(UpgradeWindowTest, BuyingPaysInTheTabsCurrencyRaisesTheLevelAndRedrawsOnlyWhenAffordable) {
    open();
    struct Case {
        UpgradeType type;
        bool affordable;
    };
    for (const Case& c : {Case{UpgradeType::Common, true}, Case{UpgradeType::Common, false},
                          Case{UpgradeType::Epic, true}, Case{UpgradeType::Epic, false}}) {
        SCOPED_TRACE(std::string(engine::enumText(c.type)) + (c.affordable ? " affordable" : " short"));
        if (c.type == UpgradeType::Epic) {
            tap(win->epic->btnTitle);
            frames(2);
        }
        UpgradeInfo* info = line(c.type, 1);
        info->SetLv(0);
        const double cost = info->GetCost();
        const bool coins = c.type == UpgradeType::Common;
        const double have = c.affordable ? cost + 5 : cost * 0.5;
        wallet(coins ? have : 0, coins ? 0 : have);
        UpgradeView* v = view(c.type, 1);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->canUpgrade, c.affordable);
        auto& cm = CurrencyMgr::Instance();
        const double balance = coins ? cm.Gold() : cm.Diamond();
        const int clicks = sounds("Click"), buzz = vibrations();

        tap(v->btnUpgrade);

        EXPECT_EQ(info->Lv(), c.affordable ? 1 : 0);
        // Balances are whole units.
        EXPECT_NEAR(coins ? cm.Gold() : cm.Diamond(), c.affordable ? balance - cost : balance, 1.0);
        EXPECT_EQ(sounds("Click") - clicks, c.affordable ? 1 : 0);
        EXPECT_EQ(vibrations() - buzz, c.affordable ? 1 : 0);
        // The row shows the new level and the next price at once.
        EXPECT_EQ(txt(v->txtLv), c.affordable ? "LV 1" : "LV 0");
        EXPECT_EQ(txt(v->txtCost), ToolMgr::Instance().ACNum(info->GetCost(), false, 3));
        EXPECT_EQ(txt(v->txtFill), c.affordable ? info->GetProfitStr(0) : "");
    }
}

TEST_F(UpgradeWindowTest, AnUnaffordableCommonLineGivesOneFreeLevelForAnAd) {
    open();
    auto* ads = ZarnGames::AdManager::Instance();
    wallet(0, 0);
    UpgradeInfo* info = line(UpgradeType::Common, 2);
    info->SetLv(4);
    Send::SendMsg(SendType::ResearchRefresh);
    UpgradeView* v = view(UpgradeType::Common, 2);
    ASSERT_TRUE(shown(v->btnFree));
    const int adsBefore = ads->rewardRequests, clicks = sounds("Click"), buzz = vibrations();
    std::vector<int> others;
    for (UpgradeInfo* i : win->common->infoList) others.push_back(i->Lv());

    tap(v->btnFree);

    // The tapped line gains one level, nothing is paid, and the others keep theirs.
    EXPECT_EQ(ads->rewardRequests - adsBefore, 1);
    EXPECT_EQ(ads->lastAdType, ZarnGames::AdType::FreeUpgrade);
    EXPECT_EQ(info->Lv(), 5);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    for (size_t i = 0; i < others.size(); ++i)
        if (win->common->infoList[i] != info) {
            EXPECT_EQ(win->common->infoList[i]->Lv(), others[i]) << i;
        }
    EXPECT_EQ(sounds("Click") - clicks, 1);
    EXPECT_EQ(vibrations() - buzz, 1);
    EXPECT_EQ(txt(v->txtLv), "LV 5");
    EXPECT_TRUE(shown(v->btnFree)) << "still short of coins: the offer stays";

    // At the top level the offer goes with the buy button.
    info->SetLv(info->refUpgrade->Max - 1);
    Send::SendMsg(SendType::ResearchRefresh);
    tap(v->btnFree);
    EXPECT_EQ(info->Lv(), info->refUpgrade->Max);
    EXPECT_FALSE(shown(v->btnFree));
    EXPECT_FALSE(shown(v->btnUpgrade));
    EXPECT_TRUE(shown(v->imgOver));
}

// A locked line's cover takes the taps meant for its buttons.
TEST_F(UpgradeWindowTest, ALaterWorldsLineIsCoveredAndOffersNoAd) {
    open();
    wallet(0, 0);
    UpgradeView* v = view(UpgradeType::Common, 6);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->upgradeInfo->refUpgrade->WorldID, 101);
    EXPECT_TRUE(shown(v->imgLock));
    EXPECT_FALSE(shown(v->btnFree));
    EXPECT_EQ(v->upgradeInfo->CanFreeUpgradeCount(), 0);

    // Even a wallet that could pay for it cannot reach its buy button through the cover.
    engine::ui::ScrollRect& sr = *win->common->SR;
    sr.setContentPosition({sr.contentPosition().x, 900.0f});  // the row into view
    frames(2);
    v = view(UpgradeType::Common, 6);
    ASSERT_NE(v, nullptr);
    CurrencyMgr::Instance().SetGold(1e60);
    ASSERT_TRUE(v->canUpgrade);
    auto report = app->engine().ui().clickObject(obj(v->btnUpgrade));
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.hit, obj(v->imgLock));
    frames(10);
    EXPECT_EQ(v->upgradeInfo->Lv(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e60);
}

TEST_F(UpgradeWindowTest, CoinsRedrawTheCommonListDiamondsTheEpicListAndPurchasesBoth) {
    open();
    UpgradeInfo* c1 = line(UpgradeType::Common, 1);
    UpgradeInfo* e1 = line(UpgradeType::Epic, 1);
    UpgradeView* cv = view(UpgradeType::Common, 1);
    UpgradeView* ev = view(UpgradeType::Epic, 1);
    ASSERT_TRUE(cv && ev);
    wallet(1e9, 1e9);
    // Levels changed without a message show only after the redraw each list listens for.
    auto quietly = [&](int lv) {
        c1->SetLv(lv);
        e1->SetLv(lv);
    };
    struct Case {
        const char* what;
        std::function<void()> send;
        bool common, epic;
    };
    const std::vector<Case> cases = {
        {"GoldChange", [] { CurrencyMgr::Instance().AddCoin(1); }, true, false},
        {"DiamondChange", [] { CurrencyMgr::Instance().AddDiamond(1); }, false, true},
        {"ResearchRefresh", [] { Send::SendMsg(SendType::ResearchRefresh); }, true, true},
    };
    int lv = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quietly(lv);
        c.send();
        EXPECT_EQ(txt(cv->txtLv) == "LV " + std::to_string(lv), c.common);
        EXPECT_EQ(txt(ev->txtLv) == "LV " + std::to_string(lv), c.epic);
        ++lv;
    }
    // Buying an epic line redraws the common list as well (its purchase announces the research change).
    quietly(lv);
    e1->SetLv(lv - 1);
    Send::SendMsg(SendType::DiamondChange);
    ASSERT_TRUE(ev->canUpgrade);
    win->ChangeUpgradeType(UpgradeType::Epic);
    tap(ev->btnUpgrade);
    EXPECT_EQ(txt(ev->txtLv), "LV " + std::to_string(lv));
    EXPECT_EQ(txt(cv->txtLv), "LV " + std::to_string(lv));

    // The flag the buy button trusts follows the wallet at once: coins spent elsewhere grey the row.
    c1->SetLv(0);
    Send::SendMsg(SendType::ResearchRefresh);
    ASSERT_TRUE(cv->canUpgrade);
    CurrencyMgr::Instance().SetGold(0);
    win->ChangeUpgradeType(UpgradeType::Common);
    EXPECT_FALSE(cv->canUpgrade);
    EXPECT_TRUE(cv->trBtnUnactive->selfActive());
    tap(cv->btnUpgrade);
    EXPECT_EQ(c1->Lv(), 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
}

TEST_F(UpgradeWindowTest, TabsSwitchThePanelShownAndTheChoiceSurvivesReopening) {
    open();
    EXPECT_EQ(win->common->btnTitle->listenerCount(), 1u);
    EXPECT_EQ(win->epic->btnTitle->listenerCount(), 1u);

    const int clicks = sounds("Click");
    tap(win->epic->btnTitle);
    EXPECT_EQ(sounds("Click") - clicks, 1);
    EXPECT_EQ(win->upgradeType, UpgradeType::Epic);
    EXPECT_TRUE(win->epic->ItemGO->treeActive());
    EXPECT_FALSE(win->common->ItemGO->selfActive());

    // The tab already shown: only the click.
    win->common->ItemGO->setActive(true);  // a stray state the tab must not repair
    win->ChangeUpgradeType(UpgradeType::Epic);
    EXPECT_TRUE(win->common->ItemGO->selfActive());
    win->ChangeUpgradeType(UpgradeType::Common);
    win->ChangeUpgradeType(UpgradeType::Epic);
    EXPECT_FALSE(win->common->ItemGO->selfActive());

    close();
    EXPECT_EQ(win->common->btnTitle->listenerCount(), 0u);
    EXPECT_EQ(win->epic->btnTitle->listenerCount(), 0u);
    open();
    EXPECT_EQ(win->upgradeType, UpgradeType::Epic);
    EXPECT_TRUE(win->epic->ItemGO->treeActive());
    EXPECT_FALSE(win->common->ItemGO->selfActive());
    EXPECT_EQ(win->epic->btnTitle->listenerCount(), 1u);
}

TEST_F(UpgradeWindowTest, ScrollingRebindsCellsAndEachOpeningScrollsBackToTheTopAFrameLater) {
    open();
    RecyclingList& list = *win->common->circularScroll;
    engine::ui::ScrollRect& sr = *win->common->SR;
    const std::vector<engine::SceneObject*> cells = list.cells();
    UpgradeView* firstView = view(UpgradeType::Common, 1);

    sr.setScrollFraction({0.0f, 0.0f});  // the bottom
    EXPECT_EQ(list.cells(), cells) << "the same cells, handed to other rows";
    UpgradeView* last = view(UpgradeType::Common, 15);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(view(UpgradeType::Common, 1), nullptr);
    EXPECT_EQ(last->upgradeInfo->refUpgrade->Index, 305);
    EXPECT_EQ(last->curUpgradeID, 305);
    EXPECT_EQ(txt(last->txtName), RefLanguage::GetValue(last->upgradeInfo->refUpgrade->Name));
    EXPECT_TRUE(shown(last->imgLock)) << "a world-102 line";
    // The cell that showed the first row now shows another line, with that line's name and description.
    EXPECT_NE(firstView->curUpgradeID, 101);
    EXPECT_EQ(txt(firstView->txtName), RefLanguage::GetValue(firstView->upgradeInfo->refUpgrade->Name));
    EXPECT_EQ(txt(firstView->txtDesc),
              RefLanguage::GetValueParam(firstView->upgradeInfo->refUpgrade->Desc,
                                         {engine::text::Arg(firstView->upgradeInfo->GetProfitStr(1))}));

    close();
    ASSERT_TRUE(app->engine().ui().clickObject(obj(main->bottomPanelProxy->btnUpgrade)).ok);
    for (int i = 0; i < 5 && !win->hasOpen; ++i) frames(1);  // press and release
    ASSERT_TRUE(win->hasOpen);
    EXPECT_GT(sr.contentPosition().y, 1000.0f) << "still at the bottom while the list is refilled";
    frames(1);
    EXPECT_EQ(sr.contentPosition().y, 0.0f);
    frames(30);  // the opening animation
    EXPECT_FLOAT_EQ(sr.scrollFraction().y, 1.0f);
    ASSERT_NE(view(UpgradeType::Common, 1), nullptr);
    EXPECT_EQ(txt(view(UpgradeType::Common, 1)->txtName), "Mine Prices");
}

TEST_F(UpgradeWindowTest, EveryClosePathClosesAndStopsTheListeners) {
    const SendType types[] = {SendType::GoldChange, SendType::DiamondChange, SendType::ResearchRefresh};
    std::vector<size_t> before;
    for (SendType t : types) before.push_back(Send::Instance().ListenerCount(t));
    struct Case {
        const char* how;
        bool clickSound;
    };
    // Escape presses the shown close button.
    for (const Case& c : {Case{"close button", true}, Case{"tap outside", false}, Case{"escape", true}}) {
        SCOPED_TRACE(c.how);
        open();
        for (size_t i = 0; i < std::size(types); ++i)
            EXPECT_EQ(Send::Instance().ListenerCount(types[i]), before[i] + 1);
        const int clicks = sounds("Click");
        const std::string how = c.how;
        if (how == "close button") {
            tap(win->btnClose);
        } else if (how == "tap outside") {
            ASSERT_NE(win->emptyClose.get(), nullptr);
            win->emptyClose->get<engine::ui::Button>()->click();
        } else {
            ASSERT_TRUE(WindowMgr::Instance().CloseTopClosable());
        }
        EXPECT_EQ(sounds("Click") - clicks, c.clickSound ? 1 : 0);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
        for (size_t i = 0; i < std::size(types); ++i) EXPECT_EQ(Send::Instance().ListenerCount(types[i]), before[i]);
        EXPECT_EQ(win->btnClose->listenerCount(), 0u);
        frames(30);
        EXPECT_FALSE(win->object()->selfActive());
        EXPECT_EQ(win->common->btnTitle->listenerCount(), 0u);
        // A closed window no longer follows the wallet.
        UpgradeView* v = view(UpgradeType::Common, 1);
        line(UpgradeType::Common, 1)->SetLv(7);
        CurrencyMgr::Instance().AddCoin(1);
        EXPECT_NE(txt(v->txtLv), "LV 7");
        line(UpgradeType::Common, 1)->SetLv(0);
    }
}

// Rows given nothing to show, and rows whose children are missing.
TEST_F(UpgradeWindowTest, RowsWithoutALineOrWithoutChildrenDoNothingHarmful) {
    open();
    UpgradePanelProxy& common = *win->common;
    engine::SceneObject* cell = common.circularScroll->cellOfRow(1);
    UpgradeView* v = cell->get<UpgradeView>();
    wallet(1e9, 0);

    // A row number outside the list is logged and the cell keeps what it showed.
    cell->setActive(false);
    common.ScrollCallBack(cell, 99);
    EXPECT_TRUE(logs.contains("error UpgradePanelProxy.ScrollCallBack"));
    EXPECT_EQ(v->upgradeInfo, nullptr);
    EXPECT_TRUE(cell->selfActive());
    EXPECT_EQ(txt(v->txtName), "Mine Prices");
    // Its buy flag is from the last redraw, but there is no line to buy.
    ASSERT_TRUE(v->canUpgrade);
    const double gold = CurrencyMgr::Instance().Gold();
    v->OnUpgradeClick();
    v->OnFreeClick();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
    EXPECT_EQ(line(UpgradeType::Common, 1)->Lv(), 0);
    common.ScrollCallBack(cell, 1);
    EXPECT_EQ(v->upgradeInfo, line(UpgradeType::Common, 1));

    // A bare cell binds nothing and still takes a line.
    auto* bare = app->engine().scene().createObject("bare");
    auto* bv = bare->add<UpgradeView>();
    bv->SetData(bare, line(UpgradeType::Common, 2));
    EXPECT_EQ(bv->ItemGO, bare);
    EXPECT_EQ(bv->txtLv, nullptr);
    EXPECT_EQ(bv->curUpgradeID, line(UpgradeType::Common, 2)->refUpgrade->Index);

    // A tab without its panel logs once and ignores every call.
    UpgradePanelProxy lost(nullptr, UpgradeType::Epic, nullptr);
    EXPECT_TRUE(logs.contains("error UpgradePanelProxy: no panel object"));
    lost.SetData();
    lost.Show(UpgradeType::Epic);
    lost.RefreshList();
    lost.ClearData();
    EXPECT_EQ(lost.infoList.size(), 6u);
}

TEST_F(UpgradeWindowTest, RowsShownAndPooledFollowALanguageChange) {
    open();
    UpgradeView* shownRow = view(UpgradeType::Common, 1);
    ASSERT_NE(shownRow, nullptr);
    const RefUpgrade& row = *line(UpgradeType::Common, 1)->refUpgrade;
    EXPECT_EQ(txt(shownRow->txtName), row.Name);
    close();  // the rows stay in the pool while the window is closed

    for (int lang : {15, 40, 10}) {
        SCOPED_TRACE(lang);
        SettingsMgr::SetCurLang(lang);
        // The closed window's rows have already changed, before it opens again.
        EXPECT_EQ(txt(shownRow->txtName), RefLanguage::GetValue(row.Name));
        open();
        UpgradeView* again = view(UpgradeType::Common, 1);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(txt(again->txtName), RefLanguage::GetValue(row.Name));
        const std::string desc = txt(again->txtDesc);
        SettingsMgr::SetCurLang(lang == 10 ? 15 : 10);
        // An open window's rows change at once, the description with them.
        EXPECT_NE(txt(again->txtDesc), desc);
        SettingsMgr::SetCurLang(lang);
        EXPECT_EQ(txt(again->txtDesc), desc);
        close();
    }
}

}  // namespace
