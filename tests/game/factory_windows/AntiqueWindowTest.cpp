// The antique dig, played with the pointer as a player plays it: hammer taps on the stone until about three
// quarters of the clods are off, brush strokes until the dust is gone, then the sale or the placing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/PlayerActions.h"
#include "game/economy/AntiqueMgr.h"
#include "game/factory_windows/AnimText.h"
#include "game/factory_windows/AntiqueWindow.h"
#include "game/scene/AntiqueProxy.h"
#include "game/services/AdManager.h"
#include "game/ui/RewardPlusBtnProxy.h"
#include "tests/game/factory_windows/ShippedWindowFixture.h"

using namespace game;

namespace {

class AntiqueWindowTest : public factory_windows_test::ShippedWindowFixture {
protected:
    void SetUp() override {
        ShippedWindowFixture::SetUp();
        ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
        // The first floor is dug and its window shown: out of the way before any dig starts.
        for (int i = 0; i < 60 * 30 && !isOpen("NewFloorWindow"); ++i) frames(1);
        ASSERT_TRUE(isOpen("NewFloorWindow"));
        WindowMgr::Instance().CloseWindow("NewFloorWindow");
        settle();
        FactoryMgr::Instance().FactorysPerSecondIncome = 10.0;
    }
    AntiqueWindow* dig() {
        AntiqueProxy::OpenDig();
        frames(30);  // the opening animation
        return AntiqueWindow::Instance();
    }
    engine::input::Input& input() { return app->engine().input(); }
    void tapAt(glm::vec2 p) {
        input().pushPress(p);
        frames(1);
        input().pushRelease(p);
        frames(1);
    }
    // Hammer taps spread over the stone until the brush has slid in (or the taps run out): the clods sit all
    // round the block, so taps at one spot clear only the ones that turn past it.
    int hammer(AntiqueWindow* win, int maxTaps = 80) {
        static const glm::vec2 spots[] = {{0, 0},    {0, 95},    {0, -95}, {90, 0},   {-90, 0}, {65, 65},  {-65, 65},
                                          {65, -65}, {-65, -65}, {0, 125}, {0, -125}, {30, 40}, {-30, -40}};
        int taps = 0;
        while (taps < maxTaps && !(win->OprationType == AntiqueWindow::Opration::Brush && win->isBrushMoveComplete)) {
            tapAt(win->StageCentre() + spots[taps % (sizeof(spots) / sizeof(spots[0]))]);
            ++taps;
            frames(40);  // the hit's wait and the bar's fill
        }
        frames(70);  // the slides
        return taps;
    }
    // Brush strokes across the stone until it is clean (or the strokes run out).
    int brush(AntiqueWindow* win, int maxStrokes = 40) {
        const glm::vec2 c = win->StageCentre();
        int strokes = 0;
        while (strokes < maxStrokes && win->OprationType != AntiqueWindow::Opration::Complete) {
            const float dy = static_cast<float>((strokes % 7) - 3) * 40.0f;
            input().pushPress(c + glm::vec2(-160.0f, dy));
            frames(1);
            for (int i = 1; i <= 12; ++i) {
                input().pushMove(c + glm::vec2(-160.0f + 320.0f * static_cast<float>(i) / 12.0f, dy));
                frames(1);
            }
            input().pushRelease(c + glm::vec2(160.0f, dy));
            frames(25);
            ++strokes;
        }
        return strokes;
    }
    static bool shown(const engine::SceneObject* go) { return go && go->treeActive(); }
};

TEST_F(AntiqueWindowTest, HammerThenBrushCleansTheAntiqueAndTheSalePaysThePriceFixedAtTheTap) {
    AntiqueMgr::Instance().SetAntiqueFirstTeach(false);
    AntiqueWindow* win = dig();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(isOpen("AntiqueWindow"));
    const double price = win->addGold;
    EXPECT_GE(price, 10.0 * 10 * 3);
    EXPECT_EQ(win->OprationType, AntiqueWindow::Opration::Hammer);
    ASSERT_TRUE(win->antiqueView && win->antiqueView->ItemGO);
    const size_t clods = win->antiqueView->stoneList.size();
    ASSERT_GT(clods, 4u);

    // A tap at the stage's corner misses every clod: the hammer only flashes, nothing is counted.
    const engine::ui::Rect stage = win->stageRT->screenRect();
    tapAt(stage.min + glm::vec2(4.0f, 4.0f));
    frames(40);
    EXPECT_EQ(win->antiqueView->curBrokenCount, 0);
    EXPECT_FALSE(win->CoDelay);

    const int taps = hammer(win);
    ASSERT_EQ(win->OprationType, AntiqueWindow::Opration::Brush) << "after " << taps << " taps";
    EXPECT_TRUE(win->isBrushMoveComplete);
    // The phase ends when 1.3 times the clods off reach the clod count; the rest fly off with the last hit.
    EXPECT_GE(1.3f * static_cast<float>(win->antiqueView->curBrokenCount), static_cast<float>(clods));
    EXPECT_TRUE(shown(win->txtTip->object()));
    EXPECT_EQ(win->txtTip->text, "CLEAN UP DUST");

    const int strokes = brush(win);
    ASSERT_EQ(win->OprationType, AntiqueWindow::Opration::Complete) << "after " << strokes << " strokes";
    frames(5);
    EXPECT_TRUE(shown(win->btnSell->object()));
    EXPECT_FALSE(shown(win->fillRT));

    // Incomes change, the price does not: it was fixed when the marker was tapped.
    FactoryMgr::Instance().FactorysPerSecondIncome = 1e6;
    const double before = CurrencyMgr::Instance().Gold();
    const int saveIndex = AntiqueMgr::Instance().AntiqueSaveIdnex();
    ASSERT_EQ(PlayerActions::Call("antique.sell", {}), "");
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - before, price);
    EXPECT_EQ(AntiqueMgr::Instance().AntiqueSaveIdnex(), saveIndex + 1);
    EXPECT_FALSE(isOpen("AntiqueWindow"));
    settle();
    EXPECT_FALSE(win->antiqueView->ItemGO) << "the dug model goes with the window";
}

TEST_F(AntiqueWindowTest, TheFirstAntiqueIsOnlyPlacedAndWithoutAnAd) {
    ASSERT_TRUE(AntiqueMgr::Instance().AntiqueFirstTeach());
    AntiqueWindow* win = dig();
    ASSERT_NE(win, nullptr);
    hammer(win);
    brush(win);
    ASSERT_EQ(win->OprationType, AntiqueWindow::Opration::Complete);
    EXPECT_FALSE(shown(win->btnSell->object()));
    EXPECT_EQ(PlayerActions::Call("antique.sell", {}), "the antique window shows no sell button");
    ASSERT_TRUE(shown(win->ReplaceRoot));
    FloorInfo* target = win->floorInfo;
    ASSERT_NE(target, nullptr);
    const int index = win->antiqueIndex;
    const int ads = rewardAds();

    ASSERT_EQ(PlayerActions::Call("antique.place", {}), "");
    EXPECT_EQ(target->FloorAntique(), index);
    EXPECT_EQ(rewardAds(), ads);
    EXPECT_FALSE(AntiqueMgr::Instance().AntiqueFirstTeach());
    EXPECT_FALSE(isOpen("AntiqueWindow"));
}

// The lesson's replace is free: its button shows no ad icon, also after the clock's ticks. Later replaces cost an
// ad and show it, with the label back in its place; the purchase that skips ads takes the icon off again.
TEST_F(AntiqueWindowTest, TheReplaceButtonShowsTheAdIconOnlyWhenTheReplaceCostsAnAd) {
    ASSERT_TRUE(AntiqueMgr::Instance().AntiqueFirstTeach());
    // The replace panel shows once the antique is clean.
    auto digToTheEnd = [&] {
        AntiqueWindow* w = dig();
        EXPECT_NE(w, nullptr);
        if (!w) return w;
        hammer(w);
        brush(w);
        EXPECT_TRUE(shown(w->ReplaceRoot));
        return w;
    };
    AntiqueWindow* win = digToTheEnd();
    ASSERT_TRUE(win && shown(win->ReplaceRoot));
    RewardPlusBtnProxy* proxy = win->rewardPlusBtnProxy;
    ASSERT_TRUE(proxy && proxy->txtDes && proxy->imgAD);
    EXPECT_EQ(proxy->AdType, ZarnGames::AdType::ReplaceProduct);
    auto labelX = [&] { return proxy->txtDes->object()->get<engine::ui::RectTransform>()->anchoredPosition.x; };
    frames(150);  // two ticks of the reward clock
    EXPECT_FALSE(win->imgADRT->selfActive());
    EXPECT_FLOAT_EQ(labelX(), -40.0f);

    WindowMgr::Instance().CloseWindow<AntiqueWindow>();
    settle();
    AntiqueMgr::Instance().SetAntiqueFirstTeach(false);
    win = digToTheEnd();
    ASSERT_TRUE(win && shown(win->ReplaceRoot));
    frames(150);
    EXPECT_TRUE(win->imgADRT->selfActive());
    EXPECT_FLOAT_EQ(labelX(), proxy->originPos.x);

    ZarnGames::AdManager::Instance()->RemoveAds(ZarnGames::RemoveADType::Plus);
    EXPECT_FALSE(win->imgADRT->selfActive());
    EXPECT_FLOAT_EQ(labelX(), proxy->rewardX);
}

TEST_F(AntiqueWindowTest, ClosingMidHitLeavesTheNextDigPlayable) {
    AntiqueWindow* win = dig();
    ASSERT_NE(win, nullptr);
    tapAt(win->StageCentre());
    ASSERT_TRUE(win->CoDelay) << "the tap hit a clod";
    WindowMgr::Instance().CloseWindow<AntiqueWindow>();  // within the hit's wait
    settle();
    EXPECT_FALSE(win->CoDelay);

    win = dig();
    ASSERT_NE(win, nullptr);
    tapAt(win->StageCentre());
    EXPECT_TRUE(win->CoDelay) << "a new dig takes taps again";
    frames(40);
    EXPECT_GT(win->antiqueView->curBrokenCount, 0);
}

TEST_F(AntiqueWindowTest, WithNoFloorToTakeItTheAntiqueIsStillForSale) {
    AntiqueMgr::Instance().SetAntiqueFirstTeach(false);
    AntiqueWindow* win = dig();
    ASSERT_NE(win, nullptr);
    win->floorInfo = nullptr;  // every floor already holds this antique
    hammer(win);
    brush(win);
    ASSERT_EQ(win->OprationType, AntiqueWindow::Opration::Complete);
    EXPECT_FALSE(shown(win->ReplaceRoot));
    EXPECT_TRUE(shown(win->btnSell->object()));
    EXPECT_TRUE(isOpen("AntiqueWindow"));
    EXPECT_EQ(PlayerActions::Call("antique.place", {}), "the antique window offers no floor");
}

TEST_F(AntiqueWindowTest, ACountingTextJumpsSmallStepsAndRollsLargeOnes) {
    AntiqueWindow* win = dig();
    ASSERT_NE(win, nullptr);
    AnimText* t = win->txtFill;
    ASSERT_NE(t, nullptr);
    const auto* text = t->object()->get<engine::ui::Text>();
    t->SetTarget(0);
    t->SetTarget(3);
    EXPECT_EQ(text->text, "3%") << "a change of three jumps";
    t->SetTarget(40);
    EXPECT_EQ(text->text, "3%") << "a larger one rolls";
    frames(9);  // 0.15 s: half way
    EXPECT_GT(t->curValue, 3);
    EXPECT_LT(t->curValue, 40);
    frames(12);
    EXPECT_EQ(text->text, "40%");

    // Hidden, then shown again: the next value jumps.
    t->object()->setActive(false);
    t->object()->setActive(true);
    t->SetTarget(90);
    EXPECT_EQ(text->text, "90%");
}

}  // namespace
