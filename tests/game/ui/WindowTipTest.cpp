/*
 * Checks the tip window base through a probe whose overrides call the base first or add a journal
 * entry around it. The template supplies the controls under BG, the window binds them when it is
 * created, and the button listeners exist only while the window is open. A tip is assigned before
 * each open and handed back during the close, so the journal shows where in the closing sequence
 * that happens.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/ui/TipInfoWindow.h"
#include "tests/game/ui/WindowTestSupport.h"

namespace window_test {

// A tip that counts how often it is handed back, and notes it in the journal.
struct CountingTip {
    int recycled = 0;
    void Recycle() {
        ++recycled;
        journal().push_back("tip.Recycle");
    }
};

// A tip window whose close button closes it and whose OK button only counts.
class ProbeTipWindow : public game::TipInfoWindow<ProbeTipWindow, CountingTip> {
    STRATA_COMPONENT(ProbeTipWindow)
public:
    int refreshed = 0;
    int okClicks = 0;

    void Refresh() override { ++refreshed; }
    void OnCloseClick() override {
        // The base click handler does not close the window by itself, as the OK handler below
        // shows by leaving it open; the explicit CloseWindow() does.
        TipInfoWindow::OnCloseClick();
        CloseWindow();
    }
    void OnOKClick() override {
        TipInfoWindow::OnOKClick();
        ++okClicks;
    }

protected:
    void OnPreClose() override {
        // Noted before the base call, so that a tip.Recycle caused by the base lands after it in
        // the journal.
        journal().push_back("PreClose");
        TipInfoWindow::OnPreClose();
    }
    void OnClose() override {
        journal().push_back("Close");
        TipInfoWindow::OnClose();
    }
};

STRATA_REGISTER_WINDOW(ProbeTipWindow);

namespace {

class WindowTip : public WindowFixture {};

TEST_F(WindowTip, ControlsBindByPathAndClosingUsesTheTipUpOnce) {
    Settings s;
    s.closeAnim = "Scale";
    // The object names and their nesting matter: the controls are looked up by path, so renaming
    // one here would leave its pointer null.
    writeWindow("ProbeTipWindow", s, R"({"name": "BG", "components": [{"type": "RectTransform"}], "children": [
        {"name": "btnClose", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "btnOK", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
    auto* win = ProbeTipWindow::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(ProbeTipWindow::Instance(), win);
    ASSERT_NE(win->btnClose, nullptr);
    ASSERT_NE(win->btnOK, nullptr);
    EXPECT_NE(win->txtTitle, nullptr);
    EXPECT_NE(win->txtBtn, nullptr);
    EXPECT_NE(win->imgIcon, nullptr);
    // Binding the controls adds no listener yet; that happens on opening.
    EXPECT_EQ(win->btnOK->listenerCount(), 0u);

    CountingTip tip;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        events().clear();
        // Set again in each round because closing resets it to null.
        win->tipInfo = &tip;
        mgr().OpenWindow<ProbeTipWindow>();
        EXPECT_EQ(win->refreshed, round);
        // Exactly one listener in round 2 as well: a leftover from round 1 would make a single
        // click count twice.
        EXPECT_EQ(win->btnOK->listenerCount(), 1u);
        EXPECT_EQ(win->btnClose->listenerCount(), 1u);
        win->btnOK->click();
        EXPECT_EQ(win->okClicks, round);
        EXPECT_TRUE(win->hasOpen);

        win->btnClose->click();
        // The tip is handed back as the close starts, before the animation ends.
        EXPECT_EQ(events(), (std::vector<std::string>{"PreClose", "tip.Recycle"}));
        EXPECT_EQ(win->tipInfo, nullptr);
        EXPECT_TRUE(win->object()->selfActive());
        EXPECT_EQ(win->btnOK->listenerCount(), 0u);
        settle();
        EXPECT_EQ(events(), (std::vector<std::string>{"PreClose", "tip.Recycle", "Close"}));
        // The count equals the round number, so each close hands the tip back exactly once,
        // including after the animation ends.
        EXPECT_EQ(tip.recycled, round);
    }
}

}  // namespace
}  // namespace window_test
