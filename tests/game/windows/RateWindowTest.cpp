/*
 * Opens the rating window twice, leaving once through each button, and checks the click sound, the
 * rating request and the clean-up of listeners. Both passes share one fixture, so request and
 * sound counters are compared as differences.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/windows/RateWindow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::RateWindow;
using game::WindowMgr;

class RateWindowTest : public testing_support::GameFixture {
protected:
    RateWindow* open() {
        WindowMgr::Instance().OpenWindow<RateWindow>();
        return WindowMgr::Instance().GetWindow<RateWindow>();
    }
    // Counts the "Click" sounds played so far in the whole test; callers subtract an earlier
    // count.
    int clicks() const {
        int n = 0;
        for (auto& p : eng->audio().plays())
            if (p.clip == "Click") ++n;
        return n;
    }
};

TEST_F(RateWindowTest, ButtonsPlayTheClickCloseAndOnlyYesAsksForTheRating) {
    struct Case {
        const char* button;
        int rateRequests;
    };
    const std::vector<Case> cases = {{"Yes", 1}, {"No", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        RateWindow* win = open();
        ASSERT_NE(win, nullptr);
        ASSERT_NE(win->btnYes, nullptr);
        ASSERT_NE(win->btnNo, nullptr);
        // Checked on each opening: a listener left over from the first pass would make this 2 on
        // the second.
        EXPECT_EQ(win->btnYes->listenerCount(), 1u);
        EXPECT_EQ(win->btnNo->listenerCount(), 1u);
        const int requestsBefore = win->rateRequests;
        const int clicksBefore = clicks();

        (std::string(c.button) == "Yes" ? win->btnYes : win->btnNo)->click();

        EXPECT_EQ(win->rateRequests - requestsBefore, c.rateRequests);
        EXPECT_EQ(clicks() - clicksBefore, 1);
        // The window counts as closed and has dropped its listeners right after the click, while
        // its object is switched off later, once the closing animation has run.
        EXPECT_FALSE(WindowMgr::Instance().IsOpen("RateWindow"));
        EXPECT_EQ(win->btnYes->listenerCount(), 0u);
        EXPECT_EQ(win->btnNo->listenerCount(), 0u);
        frames(40);  // the closing animation
        EXPECT_FALSE(win->object()->selfActive());
        frames(10);  // the click sound's cooldown
    }
}

}  // namespace
