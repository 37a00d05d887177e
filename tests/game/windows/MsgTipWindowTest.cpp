/*
 * Follows a toast from its opening through its time on screen to the fade and the close, with
 * taps, further toasts and the time scale changing its course. The tests ask for toasts through
 * ShowTip, step the frames by hand and read the count, the closing flag and the background's alpha
 * in between. The texts are recorded in MsgTipWindow::Instance(), apart from the window that
 * Window() returns, so the record works even when no window could be made.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/config/D2TableMgr.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/windows/MsgTipWindow.h"
#include "tests/game/core/TempAssets.h"
#include "tests/support/GameFixture.h"

namespace {

using game::MsgTipWindow;
using game::WindowMgr;

// Frames of 1/8 s: the toast's thresholds (1.5 s, 0.5 s) fall exactly on frame ends.
constexpr double kStep = 0.125;

class MsgTipWindowTest : public testing_support::GameFixture {
protected:
    void step(int n) { frames(n, kStep); }
    MsgTipWindow* win() { return MsgTipWindow::Window(); }
    bool isOpen() { return WindowMgr::Instance().IsOpen("MsgTipWindow"); }
    std::string title() { return win()->txtTitle ? win()->txtTitle->text : "<no title>"; }
    float bgAlpha() { return win()->imgBG->get<engine::ui::CanvasGroup>()->alpha; }
};

TEST_F(MsgTipWindowTest, TemplateBindsTheToastControls) {
    auto* w = win();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->txtTitle, nullptr);
    ASSERT_NE(w->imgBG, nullptr);
    ASSERT_NE(w->btnClose, nullptr);
    // The window exists, hidden, before any toast, and its button already has its one listener.
    EXPECT_EQ(w->btnClose->listenerCount(), 1u);
    EXPECT_FALSE(w->object()->selfActive());
}

// Shown for closeTime of scaled game time, then the closing fade, then closed after the 0.5 s wait (also
// scaled); time scale 0 holds the toast.
TEST_F(MsgTipWindowTest, ClosesOnScaledGameTime) {
    struct Case {
        float timeScale;
        int framesToClosing;  // the frame on which the closing starts
        int framesToClosed;
    };
    // A frame adds 0.125 s x time scale. At scale 1, 1.5 s take 12 frames and the 0.5 s wait 4
    // more, 16 in all; scale 2 halves both numbers and scale 0.5 doubles them.
    const std::vector<Case> cases = {{1.0f, 12, 16}, {2.0f, 6, 8}, {0.5f, 24, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        eng->clock().setTimeScale(c.timeScale);
        MsgTipWindow::ShowTip("No Ad Ready!");
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(title(), "No Ad Ready!");
        EXPECT_TRUE(win()->object()->selfActive());
        // Stops one frame short of the threshold, so that the next single step pins the exact
        // frame on which the closing starts.
        step(c.framesToClosing - 1);
        EXPECT_FALSE(win()->Closing());
        EXPECT_FLOAT_EQ(bgAlpha(), 1.0f);
        step(1);
        EXPECT_TRUE(win()->Closing());
        EXPECT_FLOAT_EQ(win()->curTime, 0.0f);
        step(c.framesToClosed - c.framesToClosing - 1);
        EXPECT_TRUE(isOpen());
        EXPECT_LT(bgAlpha(), 1.0f);  // fading out
        step(1);
        EXPECT_FALSE(isOpen());
        EXPECT_FALSE(win()->object()->selfActive());
        // The next case uses the same window again, so the closing flag must be cleared by now.
        EXPECT_FALSE(win()->Closing());
    }
    eng->clock().setTimeScale(0.0f);
    MsgTipWindow::ShowTip("held");
    // 12.5 s of unscaled time, far beyond both thresholds.
    step(100);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(win()->Closing());
}

TEST_F(MsgTipWindowTest, ASecondToastReplacesTheTextAndKeepsTheCount) {
    MsgTipWindow::ShowTip("first");
    step(8);  // 1 s
    MsgTipWindow::ShowTip("second");
    EXPECT_EQ(title(), "second");
    // The 8 frames already counted stay, so the second text gets only the 0.5 s that are left.
    EXPECT_FLOAT_EQ(win()->curTime, 1.0f);
    step(4);  // 1.5 s after the first opening
    EXPECT_TRUE(win()->Closing());
    step(2);
    // A toast during the closing only swaps the text; it goes with this closing.
    MsgTipWindow::ShowTip("third");
    EXPECT_EQ(title(), "third");
    EXPECT_TRUE(win()->Closing());
    step(2);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(MsgTipWindow::Instance().shown, (std::vector<std::string>{"first", "second", "third"}));
    // Every request asked for an opening.
    std::vector<std::string> opened = WindowMgr::Instance().opened;
    // A toast asks WindowMgr for an opening even while the window is open, so three toasts give
    // three entries.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "MsgTipWindow"), 3);
}

TEST_F(MsgTipWindowTest, ATapSkipsTheRestButNotTheClosing) {
    MsgTipWindow::ShowTip("tap me");
    step(2);
    win()->btnClose->click();
    // The tap does not close the window; it moves the count to its end, and the next frame starts
    // the closing.
    EXPECT_FLOAT_EQ(win()->curTime, win()->closeTime);
    step(1);
    EXPECT_TRUE(win()->Closing());
    // During the closing a tap changes nothing: the window still goes 0.5 s after the closing began.
    step(1);
    win()->btnClose->click();
    // The count stays at 0 while closing, tap or no tap. One frame before the tap and three after
    // it make the 4 frames of the 0.5 s wait.
    EXPECT_FLOAT_EQ(win()->curTime, 0.0f);
    step(2);
    EXPECT_TRUE(isOpen());
    step(1);
    EXPECT_FALSE(isOpen());
}

TEST_F(MsgTipWindowTest, TheTapAreaTakesThePointer) {
    MsgTipWindow::ShowTip("tap me");
    step(1);
    // Goes through the event system instead of calling click(), so it fails if something else
    // takes the pointer at that spot.
    auto report = eng->ui().clickObject(win()->btnClose->object());
    ASSERT_TRUE(report.ok);
    step(2);
    EXPECT_TRUE(win()->Closing());
}

TEST_F(MsgTipWindowTest, AReopenCountsFromZeroAtFullOpacity) {
    MsgTipWindow::ShowTip("one");
    step(16);
    ASSERT_FALSE(isOpen());
    // The fade leaves the background at alpha 0, so the next opening has to restore it or the
    // toast would be invisible.
    EXPECT_FLOAT_EQ(bgAlpha(), 0.0f);
    MsgTipWindow::ShowTip("two");
    EXPECT_FLOAT_EQ(win()->curTime, 0.0f);
    EXPECT_FLOAT_EQ(bgAlpha(), 1.0f);
    // 11 frames are 1.375 s. A count left over from the first toast would have started the closing
    // earlier.
    step(11);
    EXPECT_FALSE(win()->Closing());
    step(1);
    EXPECT_TRUE(win()->Closing());
}

TEST_F(MsgTipWindowTest, TextIsLocalisedWithItsArguments) {
    // Only the German cell of the row is filled, so before the language changes the key itself is
    // shown, with its argument put in.
    game::D2TableMgr::LoadByTable(
        game::RefLanguage::cacheMap(),
        game::D2TableMgr::LoadTableByText("language",
                                          "# language\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
                                          "level {0} unlock\t\tAb Stufe {0} frei\t\t\t\t\t\t\t\t\t\t\t\t\n",
                                          2, 3));
    MsgTipWindow::ShowTip("level {0} unlock", {int64_t{5}});
    EXPECT_EQ(title(), "level 5 unlock");
    game::SettingsMgr::SetCurLang(15);  // German
    MsgTipWindow::ShowTip("level {0} unlock", {int64_t{7}});
    EXPECT_EQ(title(), "Ab Stufe 7 frei");
    // A text without a language entry shows as given.
    MsgTipWindow::ShowTip("Waiting to refresh!");
    EXPECT_EQ(title(), "Waiting to refresh!");
    // The record holds the finished texts, translated and filled in, not the keys.
    EXPECT_EQ(MsgTipWindow::Instance().shown,
              (std::vector<std::string>{"level 5 unlock", "Ab Stufe 7 frei", "Waiting to refresh!"}));
}

// Without its template the toast is still recorded and logged, and nothing else happens.
struct NoTemplateAssets {
    core_test::TempAssets assets;
};
// Base classes are built in the order listed, so the assets folder exists before GameFixture's
// constructor is given its path. As a member of this class it would be built too late.
class MsgTipWindowNoTemplate : protected NoTemplateAssets, public testing_support::GameFixture {
protected:
    MsgTipWindowNoTemplate() : GameFixture(assets.dir()) {}
};

TEST_F(MsgTipWindowNoTemplate, RecordsAndLogsOnly) {
    MsgTipWindow::ShowTip("Not much cash");
    MsgTipWindow::ShowTip("Not much diamonds");
    frames(5);
    EXPECT_EQ(MsgTipWindow::Window(), nullptr);
    EXPECT_EQ(MsgTipWindow::Instance().shown, (std::vector<std::string>{"Not much cash", "Not much diamonds"}));
    EXPECT_TRUE(logs.contains("[toast] Not much diamonds"));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MsgTipWindow"));
}

}  // namespace
