/*
 * Tests the unlocking of drills, from the saved state of one DrillInfo up to DrillMgr choosing the
 * drill in use and offering the next. Two clocks matter: the wall clock decides how much of the
 * 24-hour wait has passed, while frame time decides when that is checked, once per second. A
 * finished wait changes State but the drill still has to be claimed, whereas a paid ad does both
 * at once. Tests move the clocks separately, record the messages sent, and restart the game on the
 * same preferences.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/factory_windows/NewDrillWindow.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/Ads.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Seconds in a day, which is also the length of the wait for drill 1.
constexpr int64_t kDay = 86400;

// Records which of the drill messages went out, in order.
struct DrillBus {
    std::vector<SendType> sent;
    void OnAny(const Args& a) {
        EXPECT_TRUE(a.empty());
        // One handler serves four message types, so the type has to be asked for while the message
        // is being delivered.
        sent.push_back(Send::CurrentType());
    }
    void listen() {
        for (SendType t : {SendType::UnlockNewDrill, SendType::DrillUnlockTimeChange, SendType::NewDrillWaitUnlock,
                           SendType::CurDrillChange})
            Send::RegisterMsg(t, Listener<&DrillBus::OnAny>(this));
    }
    int count(SendType t) const {
        int n = 0;
        for (auto s : sent) n += s == t;
        return n;
    }
};

class DrillTest : public testing_support::GameFixture {
protected:
    // The test clock counts milliseconds, but the start of a wait is saved in whole seconds.
    static int64_t startSecond() { return kStartUtcMs / 1000; }
    // Frames of 0.25 s (exact in binary), stepping the drills as the game loop does.
    void tick(int n, double dt = 0.25) {
        // Update follows the engine frame so that it sees the time just added. Four steps of 0.25
        // s make exactly 1 s, so the check falls on the fourth step and not one later through
        // rounding.
        for (int i = 0; i < n; ++i) {
            eng->frame(dt);
            DrillMgr::Instance().Update();
        }
    }
    // Moves the wall clock without running a frame, so no drill changes state until tick is
    // called.
    void advanceWall(int64_t seconds) { wall->advance(seconds * 1000); }
    // A new process on the same store.
    void restart() {
        ctx.reset();
        ctx = std::make_unique<GameContext>();
        DrillMgr::Instance().Init();
    }
    // Looks the drill up on every call, because a reference kept across restart() would point into
    // the old game. The pointer is not checked, so i must be an existing drill.
    DrillInfo& drill(int i) { return *DrillMgr::Instance().GetDrillFromID(i); }
};

TEST_F(DrillTest, DrillInfoRestoresItsStateFromTheSave) {
    struct Case {
        const char* name;
        int index;
        const char* unlockTime;  // saved text, null = none
        int claimed;             // saved bool, -1 = none
        DrillState state;
        bool claimedAfter;
    };
    const std::string start = std::to_string(startSecond());
    const std::string longAgo = std::to_string(startSecond() - 2 * kDay);
    // A saved claim gives Unlock, with or without a wait time. Without a claim, a readable start
    // time gives WaitUnlock even if the day is long over, and no start time gives Lock. Drill 0
    // differs: it is owned from the beginning.
    const std::vector<Case> cases = {
        {"drill 0 on a fresh install is owned and claimed", 0, nullptr, -1, DrillState::Unlock, true},
        {"drill 1 on a fresh install", 1, nullptr, -1, DrillState::Lock, false},
        {"drill 1 with a wait running", 1, start.c_str(), -1, DrillState::WaitUnlock, false},
        {"drill 1 whose wait ended while closed waits for the first check", 1, longAgo.c_str(), 0,
         DrillState::WaitUnlock, false},
        {"drill 1 claimed", 1, longAgo.c_str(), 1, DrillState::Unlock, true},
        {"drill 1 claimed by the ad (no wait)", 1, nullptr, 1, DrillState::Unlock, true},
        {"unreadable wait text counts as no wait", 1, "12x", -1, DrillState::Lock, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        // The mixed case of this key is part of the saved data. Any other spelling would not be
        // found by DrillInfo.
        const std::string timeKey = "DRIll_UNLOCK_TIME_" + std::to_string(c.index);
        const std::string claimKey = "DRILL_UNLOCK_" + std::to_string(c.index);
        if (c.unlockTime) prefs().setString(timeKey, c.unlockTime);
        if (c.claimed >= 0) prefs().setInt(claimKey, c.claimed);
        // The state is read in the constructor, so the preferences must be filled in before this
        // line.
        DrillInfo info(c.index);
        EXPECT_EQ(info.State, c.state);
        EXPECT_EQ(info.DrillUnlock(), c.claimedAfter);
        // Creating drill 0 also writes its claim, so it is in the save without any action by the
        // player.
        if (c.index == 0) {
            EXPECT_EQ(LocalSave::GetInt(claimKey, -1), 1);
        }
    }
    EXPECT_TRUE(logs.contains("DRIll_UNLOCK_TIME_1 parse error: 12x"));
}

TEST_F(DrillTest, DrillInfoWaitProgressTextAndAdButton) {
    struct Case {
        int64_t elapsed;  // seconds since the wait started (negative: the clock was moved back)
        float progress;
        const char* text;
        bool adButton;
    };
    // Progress is elapsed / 86400, held between 0 and 1. The text shows the remaining time, which
    // stops at zero but has no upper limit: -400000 leaves 486400 s, which is 135 h, 6 min and 40
    // s. The ad button appears once 18000 s or less remain, so 18001 s is still too early.
    const std::vector<Case> cases = {
        {0, 0.0f, "24:00:00", false},
        {3600, 3600.0f / 86400.0f, "23:00:00", false},
        {86400 - 18001, (86400.0f - 18001.0f) / 86400.0f, "05:00:01", false},
        {86400 - 18000, (86400.0f - 18000.0f) / 86400.0f, "05:00:00", true},
        {86370, 86370.0f / 86400.0f, "00:00:30", true},  // 23 h 59 min 30 s
        {86400, 1.0f, "00:00:00", true},
        {100000, 1.0f, "00:00:00", true},
        {-3600, 0.0f, "25:00:00", false},
        {-400000, 0.0f, "135:06:40", false},  // hours are not capped
    };
    DrillInfo info(1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The clock stands still and the start of the wait moves instead. A negative elapsed time
        // puts the start in the future.
        info.SetUnlockTime(startSecond() - c.elapsed);
        EXPECT_FLOAT_EQ(info.GetUnlockTimeProgress(), c.progress);
        EXPECT_EQ(info.GetUnlockTimeDes(), c.text);
        EXPECT_EQ(info.IsShowUnlockButton(), c.adButton);
    }
    // The wait start is saved as decimal text under the historical key.
    EXPECT_EQ(LocalSave::GetString("DRIll_UNLOCK_TIME_1", ""), std::to_string(startSecond() + 400000));

    // Drill 0 has no wait. Progress and text must be zero rather than be worked out from a start
    // time that does not exist.
    DrillInfo fresh(0);
    EXPECT_EQ(fresh.GetUnlockTimeProgress(), 0.0f);
    EXPECT_EQ(fresh.GetUnlockTimeDes(), "00:00:00");
}

TEST_F(DrillTest, DrillInfoWaitEndsAtTheOneSecondCheckAndStillNeedsTheClaim) {
    DrillBus bus;
    bus.listen();
    DrillMgr::Instance().Init();
    // From Lock, this saves the current second as the start of the wait and sends one message.
    drill(1).TryUnlock();
    EXPECT_EQ(drill(1).State, DrillState::WaitUnlock);
    EXPECT_EQ(LocalSave::GetString("DRIll_UNLOCK_TIME_1", ""), std::to_string(startSecond()));
    EXPECT_EQ(bus.sent, std::vector<SendType>{SendType::NewDrillWaitUnlock});

    // One second before the end: the check only redraws the time, once per second of frame time.
    advanceWall(kDay - 1);
    // Three steps are 0.75 s of frame time, too little for a check although the wall clock has
    // jumped almost a day. The fourth step completes the second.
    tick(3);
    EXPECT_EQ(bus.count(SendType::DrillUnlockTimeChange), 0);
    tick(1);
    EXPECT_EQ(bus.count(SendType::DrillUnlockTimeChange), 1);
    EXPECT_EQ(drill(1).State, DrillState::WaitUnlock);

    // 86400 s after the start: Unlock within the next second of frame time.
    advanceWall(1);
    // The wait is over by the wall clock, but State changes only at the next check, again on the
    // fourth step.
    tick(3);
    EXPECT_EQ(drill(1).State, DrillState::WaitUnlock);
    tick(1);
    EXPECT_EQ(drill(1).State, DrillState::Unlock);
    EXPECT_EQ(bus.count(SendType::UnlockNewDrill), 1);
    EXPECT_EQ(bus.count(SendType::CurDrillChange), 1);

    // In use but not claimed: the scene still shows drill 0 and the window still offers drill 1.
    auto& mgr = DrillMgr::Instance();
    // CurDrillInfo has moved on with State, while GetUnlockIndex and GetNextDrill still wait for
    // the claim. Code that needs to know whether the player has the drill must not go by State
    // alone.
    EXPECT_EQ(mgr.CurDrillInfo, &drill(1));
    EXPECT_FALSE(drill(1).DrillUnlock());
    EXPECT_EQ(mgr.GetUnlockIndex(), 0);
    EXPECT_EQ(mgr.GetNextDrill(), &drill(1));
    // Eight steps are two more seconds, enough for two checks if they were still running.
    tick(8);
    EXPECT_EQ(bus.count(SendType::UnlockNewDrill), 1);  // no more checks once Unlock

    // The window's claim button.
    drill(1).SetDrillUnlock(true);
    EXPECT_EQ(mgr.GetUnlockIndex(), 1);
    // Null means that no drill is left to offer, so callers have to expect it.
    EXPECT_EQ(mgr.GetNextDrill(), nullptr);
    EXPECT_TRUE(mgr.IsAllUnlock());
}

// The drill is claimed when the ad pays, with no wait of its own.
TEST_F(DrillTest, DrillInfoAdUnlockClaimsAtOnce) {
    for (bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "during the wait" : "before the wait");
        // The save is emptied before the restart, because the manager reads it in Init.
        prefs().deleteAll();
        restart();
        if (waiting) drill(1).TryUnlock();
        // Listens after TryUnlock, so the message that starts the wait is not recorded and the
        // counts belong to the ad alone.
        DrillBus bus;
        bus.listen();
        // Runs engine frames without DrillMgr::Update. The unlock below can therefore come only
        // from the ad's reward and not from the one-second check.
        auto frame = [this] { eng->frame(1.0 / 60); };
        testing_support::startAds(frame);
        ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::UnlockNewDrill,
                                                       [this] { drill(1).TryADUnlock(); });
        // Asking for the ad gives nothing yet; the reward callback runs once the ad has been
        // watched.
        EXPECT_FALSE(drill(1).DrillUnlock());
        testing_support::watchAd(frame);
        EXPECT_EQ(drill(1).State, DrillState::Unlock);
        EXPECT_TRUE(drill(1).DrillUnlock());
        EXPECT_EQ(LocalSave::GetInt("DRILL_UNLOCK_1", 0), 1);
        EXPECT_EQ(bus.count(SendType::UnlockNewDrill), 1);
        EXPECT_EQ(bus.count(SendType::CurDrillChange), 1);
        EXPECT_EQ(DrillMgr::Instance().GetUnlockIndex(), 1);
        EXPECT_EQ(DrillMgr::Instance().GetNextDrill(), nullptr);
    }
}

TEST_F(DrillTest, DrillMgrRestartDuringAndAfterTheWait) {
    DrillMgr::Instance().Init();
    drill(1).TryUnlock();
    advanceWall(3600);
    restart();
    EXPECT_EQ(drill(1).State, DrillState::WaitUnlock);
    // Only the start of the wait is saved, so the hour counts whether or not the game was running:
    // 24 h less 3600 s is 23:00:00.
    EXPECT_EQ(drill(1).GetUnlockTimeDes(), "23:00:00");

    advanceWall(2 * kDay);
    restart();
    // Loading does not finish a wait that is over. It takes the first check, one second of frames
    // later, and until then drill 0 stays in use.
    EXPECT_EQ(drill(1).State, DrillState::WaitUnlock);
    EXPECT_EQ(DrillMgr::Instance().CurDrillInfo, &drill(0));
    tick(4);
    EXPECT_EQ(drill(1).State, DrillState::Unlock);
    EXPECT_FALSE(drill(1).DrillUnlock());
    EXPECT_EQ(DrillMgr::Instance().GetUnlockIndex(), 0);

    // A claimed drill comes back in use.
    drill(1).SetDrillUnlock(true);
    restart();
    EXPECT_EQ(DrillMgr::Instance().CurDrillInfo, &drill(1));
    EXPECT_EQ(DrillMgr::Instance().GetUnlockIndex(), 1);
}

TEST_F(DrillTest, DrillMgrOffersTheNewDrillWindowAtGameStart) {
    // The state drill 1 is brought to before the game start is tried.
    enum class Second { Lock, Waiting, Claimed };
    struct Case {
        const char* name;
        Second second;
        bool pressedStart;
        int currentFloor;
        bool opens;
    };
    // The window opens when three things hold together: drill 1 is locked, the start button has
    // not been pressed, and the current floor is above 4. Each row that stays closed breaks one of
    // them, with floor 4 as the edge.
    const std::vector<Case> cases = {
        {"floor above 4 built, drill 1 locked", Second::Lock, false, 5, true},
        {"later world", Second::Lock, false, 137, true},
        {"no floor above 4 yet", Second::Lock, false, 4, false},
        {"start button already pressed", Second::Lock, true, 5, false},
        {"wait running", Second::Waiting, false, 5, false},
        {"drill 1 claimed", Second::Claimed, false, 5, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        restart();
        auto& mgr = DrillMgr::Instance();
        if (c.second == Second::Waiting) drill(1).TryUnlock();
        if (c.second == Second::Claimed) drill(1).TryADUnlock();
        if (c.pressedStart) mgr.SetIsShowDrill(true);
        // Set after the restart, so that the floor belongs to the game under test.
        FactoryMgr::Instance().SetCurrentFloor(c.currentFloor);
        // Twice: the window is offered at every start until the player starts the wait.
        mgr.StartBattle();
        mgr.StartBattle();
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{"NewDrillWindow", "NewDrillWindow"} : std::vector<std::string>{};
        // The list keeps repeated openings, so two starts give the name twice. It begins empty in
        // each case because the restart brings a new window manager.
        EXPECT_EQ(WindowMgr::Instance().opened, expected);
        if (c.opens) {
            NewDrillWindow* win = NewDrillWindow::Instance();
            ASSERT_NE(win, nullptr);
            // The window must hold the manager's own drill object and not a copy, or a claim made
            // there would not reach the manager.
            EXPECT_EQ(win->nextDrillInfo, &drill(1));
        }
    }
}

TEST_F(DrillTest, DrillMgrShowFlagIsSavedAndReloaded) {
    DrillMgr::Instance().Init();
    EXPECT_FALSE(DrillMgr::Instance().IsShowDrill());
    DrillMgr::Instance().SetIsShowDrill(true);
    // Saved by the setter itself as the number 1, so the flag is kept even if the game ends right
    // after the button is pressed.
    EXPECT_EQ(LocalSave::GetInt("IS_SHOW_NEW_DRILL", 0), 1);
    restart();
    EXPECT_TRUE(DrillMgr::Instance().IsShowDrill());
}

}  // namespace
