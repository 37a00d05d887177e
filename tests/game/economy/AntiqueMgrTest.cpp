/*
 * Tests how AntiqueMgr picks the next antique, keeps its progress in the preferences and follows
 * the marker messages sent through Send. A test calls Init, drives the manager by setters or
 * messages, then reads its flags, the saved values and the analytics events. Restart replaces the
 * game context while preferences and analytics stay, which separates saved state from state that
 * lives for one run. The config tables must be loaded before multipliers are read.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/config/RefAntique.h"
#include "game/config/RefDataMgr.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/AntiqueMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::AntiqueMgr;
using game::Send;
using game::SendType;

// Counts the messages that tell the interface to hide the hint, so a test can see that they are
// sent once and not on every tap.
struct HideProbe {
    int hides = 0;
    void OnHideAntiqueTeach(const game::Args& a) {
        EXPECT_TRUE(a.empty());
        ++hides;
    }
    // Called again after Restart, so that the probe is registered with the new game.
    void listen() {
        Send::RegisterMsg(SendType::HideAntiqueTeach, game::Listener<&HideProbe::OnHideAntiqueTeach>(this));
    }
};

class AntiqueMgrTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RefDataMgr::LoadAllNow();
    }

    // A new game on the same preferences.
    void Restart() {
        ctx.reset();
        // The old context is gone before the new one is built, so the new manager can know the
        // earlier state only from the preferences.
        ctx = std::make_unique<game::GameContext>();
        game::RefDataMgr::LoadAllNow();
        AntiqueMgr::Instance().Init();
    }

    // Counts from the start of the test, across restarts. Callers that restart have to compare
    // with an earlier count.
    int archeologyShows() const {
        int n = 0;
        for (const auto& e : eng->analytics().events())
            if (e.id == "archeology:show") ++n;
        return n;
    }
};

TEST_F(AntiqueMgrTest, FreshInstallDefaults) {
    auto& mgr = AntiqueMgr::Instance();
    mgr.Init();
    EXPECT_EQ(mgr.AntiqueSaveIdnex(), 1);
    EXPECT_TRUE(mgr.AntiqueTeach());
    EXPECT_TRUE(mgr.AntiqueFirstTeach());
    EXPECT_FALSE(mgr.IsAlreadyShowAntique);
    // True before any marker exists: nothing is out, so nothing is left to recycle. CreateAntique
    // turns it off.
    EXPECT_TRUE(mgr.IsRecycleyAntique);
    EXPECT_FALSE(mgr.IsWaitClick);
}

TEST_F(AntiqueMgrTest, SavedStateComesBack) {
    auto& mgr = AntiqueMgr::Instance();
    mgr.Init();
    mgr.SetAntiqueSaveIdnex(12);
    mgr.SetAntiqueTeach(false);
    mgr.SetAntiqueFirstTeach(false);
    // The setters save at once. The fallbacks -1 and true differ from the expected values, so a
    // key that was not written would fail here.
    EXPECT_EQ(game::LocalSave::GetInt("ANTIQUE_SAVE_INDEX", -1), 12);
    EXPECT_FALSE(game::LocalSave::GetBool("ANTIQUE_TEACH", true));
    EXPECT_FALSE(game::LocalSave::GetBool("ANTIQUE_FIRST_TEACH", true));

    Restart();
    EXPECT_EQ(AntiqueMgr::Instance().AntiqueSaveIdnex(), 12);
    EXPECT_FALSE(AntiqueMgr::Instance().AntiqueTeach());
    EXPECT_FALSE(AntiqueMgr::Instance().AntiqueFirstTeach());
}

// Antiques 1 to 30 come in order, one per sale or placement; from the 31st on, every window draws 1..30.
TEST_F(AntiqueMgrTest, IndexSequenceThenRandomDraws) {
    auto& mgr = AntiqueMgr::Instance();
    mgr.Init();
    // Reading the index does not advance it; whoever uses up the antique raises the saved index.
    // The loop ends with 31 saved, one past MAX_ID, and that switches the manager to random draws.
    for (int i = 1; i <= AntiqueMgr::MAX_ID; ++i) {
        EXPECT_EQ(mgr.GetAntiqueIndex(), i);
        EXPECT_EQ(mgr.GetAntiqueIndex(), i);  // asking again does not move on
        mgr.SetAntiqueSaveIdnex(mgr.AntiqueSaveIdnex() + 1);
    }
    // A fixed seed makes the run repeatable. With 3000 draws from 30 values, about 100 fall on
    // each, so a value that never appears means a wrong range and not bad luck.
    engine::Engine::current().random().seed(7);
    std::vector<int> draws;
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int index = mgr.GetAntiqueIndex();
        ASSERT_GE(index, 1);
        ASSERT_LE(index, AntiqueMgr::MAX_ID);
        seen.insert(index);
        if (i < 20) draws.push_back(index);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(AntiqueMgr::MAX_ID));  // both ends reachable, repeats allowed
    // Random draws leave the saved index at 31, so the manager stays in this mode.
    EXPECT_EQ(mgr.AntiqueSaveIdnex(), 31);

    // The same seed must give the same first 20 draws, which shows that they come from the
    // engine's generator alone.
    engine::Engine::current().random().seed(7);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(mgr.GetAntiqueIndex());
    EXPECT_EQ(again, draws);
}

TEST_F(AntiqueMgrTest, MultiplierPerIndex) {
    auto& mgr = AntiqueMgr::Instance();
    mgr.Init();
    struct Case {
        int index;
        float mul;
    };
    // An index outside the table, such as 0, 31 or -1, gives a multiplier of 0 instead of failing.
    const std::vector<Case> cases = {{1, 0.5f}, {2, 0.6f}, {30, 3.4f}, {0, 0.0f}, {31, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(mgr.GetAnitqueMul(c.index), c.mul);
    }
    // Every row of the table is known.
    for (auto [index, row] : game::RefAntique::cacheMap()) EXPECT_EQ(mgr.GetAnitqueMul(index), row.ProductMul);
}

// One run of messages, sent in order to a fresh game, and the flags expected at the end. The three
// flags are independent: recycling does not end the wait for a tap, and a tap does not mark the
// marker as recycled.
struct FlagCase {
    const char* name;
    std::vector<SendType> sent;
    bool alreadyShown;
    bool recycled;
    bool waitClick;
    int shows;  // "archeology:show" events
};

TEST_F(AntiqueMgrTest, MarkerFlagsFollowTheMessages) {
    const std::vector<FlagCase> cases = {
        {"nothing yet", {}, false, true, false, 0},
        {"a marker is placed", {SendType::CreateAntique}, true, false, true, 1},
        {"tapped", {SendType::CreateAntique, SendType::ClearAntiqueView}, true, false, false, 1},
        {"recycled untapped (the quick return of a lost antique)",
         {SendType::CreateAntique, SendType::RecycleAntique},
         true,
         true,
         true,
         1},
        {"a new marker while one waits clears the recycled mark",
         {SendType::CreateAntique, SendType::RecycleAntique, SendType::CreateAntique},
         true,
         false,
         true,
         2},
        {"tapped, then its product recycled",
         {SendType::CreateAntique, SendType::ClearAntiqueView, SendType::RecycleAntique},
         true,
         true,
         false,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Analytics events survive Restart, so the events of earlier cases have to be subtracted.
        const int showsBefore = archeologyShows();
        for (SendType t : c.sent) Send::SendMsg(t);
        const auto& mgr = AntiqueMgr::Instance();
        EXPECT_EQ(mgr.IsAlreadyShowAntique, c.alreadyShown);
        EXPECT_EQ(mgr.IsRecycleyAntique, c.recycled);
        EXPECT_EQ(mgr.IsWaitClick, c.waitClick);
        EXPECT_EQ(archeologyShows() - showsBefore, c.shows);
    }
}

TEST_F(AntiqueMgrTest, FirstTapHidesTheHintForGood) {
    AntiqueMgr::Instance().Init();
    HideProbe probe;
    probe.listen();

    Send::SendMsg(SendType::CheckAntiqueTeach);
    EXPECT_FALSE(AntiqueMgr::Instance().AntiqueTeach());
    EXPECT_FALSE(game::LocalSave::GetBool("ANTIQUE_TEACH", true));
    EXPECT_EQ(probe.hides, 1);

    // The flag is already off, so the second tap must not send the hide message again.
    Send::SendMsg(SendType::CheckAntiqueTeach);
    EXPECT_EQ(probe.hides, 1);

    // The window was closed without selling; the hint stays hidden after a restart too.
    Restart();
    // The count staying at 1 means something only if the probe listens to the new game as well.
    probe.listen();
    Send::SendMsg(SendType::CheckAntiqueTeach);
    EXPECT_FALSE(AntiqueMgr::Instance().AntiqueTeach());
    EXPECT_EQ(probe.hides, 1);
}

TEST_F(AntiqueMgrTest, ClearMsgStopsListening) {
    auto& mgr = AntiqueMgr::Instance();
    mgr.Init();
    const SendType kinds[] = {SendType::CheckAntiqueTeach, SendType::CreateAntique, SendType::ClearAntiqueView,
                              SendType::RecycleAntique};
    // Exactly one listener for each message. A second registration would handle a marker twice and
    // count two shows for it.
    for (SendType t : kinds) EXPECT_EQ(Send::Instance().ListenerCount(t), 1u);
    mgr.Clear();
    for (SendType t : kinds) EXPECT_EQ(Send::Instance().ListenerCount(t), 0u);
    // With the listeners gone, the message reaches nobody: the flag keeps its starting value and
    // no event is recorded.
    Send::SendMsg(SendType::CreateAntique);
    EXPECT_FALSE(mgr.IsWaitClick);
    EXPECT_EQ(archeologyShows(), 0);
}

}  // namespace
