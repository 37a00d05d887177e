/*
 * Tests the currency bar: its balance texts, its buttons, and the icons that fly to a balance. The
 * fixture opens the bar on a fresh game, and the tests drive it through wallet changes, Send
 * messages and button clicks, then read its public fields. The close button depends on two pieces
 * of state, a window name left by ShowTopClose and the farm flag, so several tests follow how
 * these change from step to step. Flying icons are found as children of the System canvas and go
 * back to the object pool when they land.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/resources/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefUnits.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/ui/FxCoinProxy.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::TopDataWindow;

// Counts the ShowFarm messages and keeps their flag.
struct FarmProbe : engine::Tracked {
    // One entry for each message whose first argument reads as a bool, in order of arrival.
    std::vector<bool> sent;
    void On(const game::Args& a) {
        bool v = false;
        if (game::ArgAt(a, 0, v)) sent.push_back(v);
    }
};

// The shipped bar template, opened on a fresh game.
class TopDataWindowTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Loaded before the bar opens, because opening draws the balances and their K, M and B
        // suffixes come from this table.
        game::D2TableMgr::LoadByTable(
            game::RefUnits::cacheMap(),
            game::D2TableMgr::LoadTableByText("units", "c\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n", 2, 3));
        game::ObjectPool::Instance().Init();
        game::UIRootTwoD::EnsureInstance();
        game::CurrencyMgr::Instance().Init();
        win = TopDataWindow::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use win
        // without checking it.
        ASSERT_NE(win, nullptr);
        mgr().OpenWindow<TopDataWindow>();
        frames(1);
    }

    game::WindowMgr& mgr() { return game::WindowMgr::Instance(); }
    // Looks at the whole parent chain, so a button under a hidden parent counts as not shown; a
    // null button does too.
    static bool shown(engine::ui::Button* b) { return b && b->object()->treeActive(); }
    engine::SceneObject* systemCanvas() { return game::UIRootTwoD::Instance()->systemCanvas->object(); }
    // Flying icons currently shown on the System canvas.
    std::vector<game::FxCoinProxy*> flying() {
        std::vector<game::FxCoinProxy*> out;
        auto* canvas = systemCanvas();
        for (size_t i = 0; i < canvas->childCount(); ++i) {
            auto* c = canvas->child(i);
            // Skips inactive clones, so icons that have already landed are not counted. The same
            // clone name is the pool's key in FreeCount.
            if (c->treeActive() && c->name() == "FxFly(Clone)")
                if (auto* fx = c->get<game::FxCoinProxy>()) out.push_back(fx);
        }
        return out;
    }
    void flyCoins(game::CurrencyType type, int count, glm::vec3 start = {0.0f, -1.0f, 100.0f}) {
        // The message carries type, start and count in that order, which differs from this
        // helper's parameters.
        game::Send::SendMsg(game::SendType::ShowFlyCoin, game::MakeArgs(type, start, count));
    }

    TopDataWindow* win = nullptr;
};

TEST_F(TopDataWindowTest, TemplateBindsEveryControlAndStartsWithSettingsShown) {
    EXPECT_NE(win->txtCurrency.get(), nullptr);
    EXPECT_NE(win->txtDiamond.get(), nullptr);
    EXPECT_NE(win->imgCoin.get(), nullptr);
    EXPECT_NE(win->imgDiamond.get(), nullptr);
    EXPECT_NE(win->btnAddMoney.get(), nullptr);
    EXPECT_NE(win->btnAddDiamond.get(), nullptr);
    ASSERT_NE(win->btnClose.get(), nullptr);
    ASSERT_NE(win->btnSetting.get(), nullptr);
    EXPECT_NE(win->Pos.get(), nullptr);
    EXPECT_NE(win->Root.get(), nullptr);
    EXPECT_FALSE(shown(win->btnClose.get()));
    EXPECT_TRUE(shown(win->btnSetting.get()));
    // The bar sits at the top of the screen, above the System-layer flying icons' start points.
    auto* canvas = engine::ui::Canvas::root(win->object());
    ASSERT_NE(canvas, nullptr);
    const auto r = win->imgCoin->object()->get<engine::ui::RectTransform>()->canvasRect();
    // Y grows upwards, so the coin's lower edge must lie in the top 15% of the canvas.
    EXPECT_GT(r.min.y, canvas->size().y * 0.85f);
}

TEST_F(TopDataWindowTest, BalancesFollowWalletMessagesOnlyWhileOpen) {
    auto& wallet = game::CurrencyMgr::Instance();
    struct Case {
        double gold, diamond;
        const char *goldText, *diamondText;
    };
    // Below 1000 the number is written plainly; from exactly 1000 it is scaled and given two
    // decimals, so 1234567 becomes 1.23M. The last case leaves 2.50B and 1.00K on the bar, which
    // the closed-bar checks below rely on.
    for (const Case& c : {Case{0, 0, "0", "0"}, Case{999, 12, "999", "12"}, Case{1234567, 2500, "1.23M", "2.50K"},
                          Case{2.5e9, 1000, "2.50B", "1.00K"}}) {
        wallet.SetGold(c.gold);
        EXPECT_EQ(win->txtCurrency->text, c.goldText);
        wallet.SetDiamond(c.diamond);
        EXPECT_EQ(win->txtDiamond->text, c.diamondText);
    }

    mgr().CloseWindow<TopDataWindow>();
    wallet.SetGold(5000);
    wallet.SetDiamond(7);
    EXPECT_EQ(win->txtCurrency->text, "2.50B");  // no listener while closed
    EXPECT_EQ(win->txtDiamond->text, "1.00K");
    // Closing must drop the listeners, or opening the bar again would register them twice and
    // answer each click or message twice.
    EXPECT_EQ(game::Send::Instance().ListenerCount(game::SendType::ShowFlyCoin), 0u);
    EXPECT_EQ(win->btnSetting->listenerCount(), 0u);

    mgr().OpenWindow<TopDataWindow>();  // opening redraws at once
    EXPECT_EQ(win->txtCurrency->text, "5.00K");
    EXPECT_EQ(win->txtDiamond->text, "7");
}

TEST_F(TopDataWindowTest, AddAndSettingsButtonsOpenTheirWindowsByName) {
    win->btnAddMoney->click();
    win->btnAddDiamond->click();
    win->btnSetting->click();
    const std::vector<std::string> want = {"ShopWindow", "ShopWindow", "SettingWindow"};
    // Guards the end() - 3 below. Only the last three entries are compared, as windows opened
    // earlier come before them.
    ASSERT_GE(mgr().opened.size(), want.size());
    // The shop is listed twice: opening a window that is already open adds another entry.
    EXPECT_EQ(std::vector<std::string>(mgr().opened.end() - 3, mgr().opened.end()), want);
}

TEST_F(TopDataWindowTest, CloseButtonClosesTheNamedWindowOnceThenFollowsTheFarm) {
    FarmProbe farm;
    // The probe lives on this test's stack, so it is unregistered at the end, before it goes out
    // of scope.
    game::Send::RegisterMsg(game::SendType::ShowFarm, game::Listener<&FarmProbe::On>(&farm));

    mgr().OpenWindow("ShopWindow");
    game::Send::SendMsg(game::SendType::ShowTopClose, game::MakeArgs(std::string("ShopWindow")));
    EXPECT_TRUE(shown(win->btnClose.get()));
    EXPECT_FALSE(shown(win->btnSetting.get()));

    win->btnClose->click();
    EXPECT_FALSE(mgr().IsOpen("ShopWindow"));
    // The name is used up by the click, which is what makes the next click do nothing.
    EXPECT_TRUE(win->closeWindowName.empty());
    EXPECT_FALSE(shown(win->btnClose.get()));
    EXPECT_TRUE(shown(win->btnSetting.get()));

    // No name left, outside the farm: nothing.
    mgr().OpenWindow("ShopWindow");
    win->btnClose->click();
    EXPECT_TRUE(mgr().IsOpen("ShopWindow"));
    EXPECT_TRUE(farm.sent.empty());

    // Entering the farm swaps the buttons; the close button then leaves the farm, which restores them.
    game::Send::SendMsg(game::SendType::ShowFarm, game::MakeArgs(true));
    EXPECT_TRUE(shown(win->btnClose.get()));
    EXPECT_FALSE(shown(win->btnSetting.get()));
    // Drops the true that the test itself sent, so that only the button's own message is left to
    // compare.
    farm.sent.clear();
    win->btnClose->click();
    EXPECT_EQ(farm.sent, std::vector<bool>{false});
    EXPECT_FALSE(win->isFarm);
    EXPECT_FALSE(shown(win->btnClose.get()));
    EXPECT_TRUE(shown(win->btnSetting.get()));

    // Inside the farm, closing the shop through the bar keeps the farm's close button.
    game::Send::SendMsg(game::SendType::ShowFarm, game::MakeArgs(true));
    // With both a window name and the farm flag set, the name wins: the click closes the shop and
    // sends no ShowFarm message.
    game::Send::SendMsg(game::SendType::ShowTopClose, game::MakeArgs(std::string("ShopWindow")));
    farm.sent.clear();
    win->btnClose->click();
    EXPECT_FALSE(mgr().IsOpen("ShopWindow"));
    EXPECT_TRUE(farm.sent.empty());
    EXPECT_TRUE(shown(win->btnClose.get()));
    EXPECT_FALSE(shown(win->btnSetting.get()));
    game::Send::UnregisterMsg(game::SendType::ShowFarm, game::Listener<&FarmProbe::On>(&farm));
}

TEST_F(TopDataWindowTest, ShopClosedElsewhereLeavesAStaleCloseButtonThatClosesNothing) {
    mgr().OpenWindow("ShopWindow");
    game::Send::SendMsg(game::SendType::ShowTopClose, game::MakeArgs(std::string("ShopWindow")));
    mgr().CloseWindow("ShopWindow");
    // Closing the shop directly does not tell the bar, so it keeps the name and the button.
    EXPECT_TRUE(shown(win->btnClose.get()));
    mgr().OpenWindow("MissionWindow");
    // The click still uses up the old name and brings the settings button back, but it must not
    // fall through to whichever window is open now.
    win->btnClose->click();
    EXPECT_TRUE(mgr().IsOpen("MissionWindow"));
    EXPECT_TRUE(shown(win->btnSetting.get()));
}

TEST_F(TopDataWindowTest, FlyingCoinBurstReachesItsBalanceAndReturnsToThePool) {
    // The largest burst so far, which equals the number of icons ever made, because each burst
    // starts with all earlier icons free.
    size_t made = 0;
    struct Case {
        game::CurrencyType type;
        int count;
        const char* sprite;
    };
    for (const Case& c :
         {Case{game::CurrencyType::Cash, 5, "coin_02"}, Case{game::CurrencyType::Diamond, 3, "diamond_00"}}) {
        SCOPED_TRACE(c.sprite);
        flyCoins(c.type, c.count);
        auto icons = flying();
        ASSERT_EQ(icons.size(), static_cast<size_t>(c.count));
        auto* balance = c.type == game::CurrencyType::Cash ? win->imgCoin.get() : win->imgDiamond.get();
        // Read before any frame runs; each icon must hold exactly this position as its target.
        const glm::vec3 target = game::FxCoinProxy::UiWorldOf(balance->object());
        for (auto* fx : icons) {
            ASSERT_NE(fx->imgCoin.get(), nullptr);
            ASSERT_NE(fx->imgCoin->sprite, nullptr);
            EXPECT_NE(fx->imgCoin->sprite->name.find(c.sprite), std::string::npos) << fx->imgCoin->sprite->name;
            EXPECT_EQ(fx->targetPos, target);
            // The icon's burst point is already chosen when it is spawned, one burst radius from
            // its start.
            EXPECT_NEAR(glm::distance(fx->flyPos, fx->spawnPos), game::TopDataWindow::kBurstRadius, 1e-4f);
        }
        // The frames must cover 0.375 + 1.5 = 1.875 s, or icons would still be in the air at the
        // next check.
        frames(120);  // 0.375 s burst plus under 1.5 s of flight
        EXPECT_TRUE(flying().empty());
        // Every icon made so far is free again (the second burst reused the first one's).
        made = std::max(made, static_cast<size_t>(c.count));
        EXPECT_EQ(game::ObjectPool::Instance().FreeCount("FxFly(Clone)"), made);
    }
    // The next burst reuses the pooled icons.
    flyCoins(game::CurrencyType::Cash, 8);
    EXPECT_EQ(flying().size(), 8u);
    // Eight icons use up the five free ones and three new ones, so none is left in the pool.
    EXPECT_EQ(game::ObjectPool::Instance().FreeCount("FxFly(Clone)"), 0u);
}

TEST_F(TopDataWindowTest, NoIconsForAnEmptyBurstOrAClosedBar) {
    flyCoins(game::CurrencyType::Cash, 0);
    // A negative count must act like zero rather than turn into a huge number of icons.
    flyCoins(game::CurrencyType::Cash, -3);
    EXPECT_TRUE(flying().empty());
    mgr().CloseWindow<TopDataWindow>();
    flyCoins(game::CurrencyType::Diamond, 4);
    EXPECT_TRUE(flying().empty());
}

TEST_F(TopDataWindowTest, TouchingAnIconNeverChangesItsFlight) {
    flyCoins(game::CurrencyType::Cash, 1);
    auto icons = flying();
    ASSERT_EQ(icons.size(), 1u);
    auto* fx = icons[0];
    const engine::ui::PointerEventData touch;

    frames(5);  // inside the burst
    // Keeps a handle to the running tween; comparing it after the touch shows whether the flight
    // was restarted or replaced.
    const auto burst = fx->tweener;
    fx->onPointer(engine::ui::PointerEventType::PointerEnter, touch);
    EXPECT_FALSE(fx->canCollect);
    EXPECT_TRUE(fx->tweener == burst);
    EXPECT_TRUE(burst.active());

    // Together with the five frames before, this passes the 0.375 s burst but leaves the icon in
    // flight.
    frames(30);  // burst over: already collecting
    const auto flight = fx->tweener;
    // The flight to the balance is a new tween, so a touch here could restart it; the handle must
    // stay the same.
    EXPECT_FALSE(flight == burst);
    EXPECT_TRUE(flight.active());
    fx->onPointer(engine::ui::PointerEventType::PointerEnter, touch);
    EXPECT_TRUE(fx->tweener == flight);

    // The touched icon still lands and leaves the canvas by itself.
    frames(120);
    EXPECT_TRUE(flying().empty());
}

}  // namespace
