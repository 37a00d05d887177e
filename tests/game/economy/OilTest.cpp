/*
 * Drives oil wells through purchase, a 1200 s unlock wait, a manual start and a 600 s drilling
 * run, using simulated frame time instead of real waiting. The fixture installs a two-factory
 * world before it initialises the well manager, and each simulated second steps the engine first
 * and the wells second. Checks read well state directly, read the saved integers through
 * LocalSave, and count messages caught by small listener structs. Saved preferences outlive the
 * game context, so destroying and rebuilding the context stands for quitting and relaunching the
 * game.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/config/RefDataMgr.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OilInfo.h"
#include "game/economy/OilMgr.h"
#include "game/windows/MsgTipWindow.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Records the oil messages: which kind, which well, and (for payouts) the factory id sent along.
struct OilBus {
    struct Msg {
        SendType type;
        OilInfo* well;
        // Stays 0 for the messages that carry only a well.
        int factoryID;
    };
    std::vector<Msg> sent;

    // A failed ASSERT leaves only this handler: the message goes unrecorded and the running test
    // carries on, marked as failed. The handlers must return void for ASSERT to compile.
    void OnWell(const Args& a) {
        Msg m{Send::CurrentType(), nullptr, 0};
        ASSERT_EQ(a.size(), 1u);
        ASSERT_TRUE(ArgAt(a, 0, m.well));
        sent.push_back(m);
    }
    // Here the factory id comes first and the well second, while OnWell expects the well at
    // position 0. A message registered with the wrong handler therefore fails the size check.
    void OnFactoryWell(const Args& a) {
        Msg m{Send::CurrentType(), nullptr, 0};
        ASSERT_EQ(a.size(), 2u);
        ASSERT_TRUE(ArgAt(a, 0, m.factoryID));
        ASSERT_TRUE(ArgAt(a, 1, m.well));
        sent.push_back(m);
    }
    // Registration passes this object's address, so the bus must stay alive and in place while
    // messages are being sent.
    void listen() {
        for (SendType t : {SendType::RefreshOilUnlockTime, SendType::RefreshOilProgress, SendType::RefreshOilEarnTime})
            Send::RegisterMsg(t, Listener<&OilBus::OnWell>(this));
        for (SendType t : {SendType::AddOilEarn, SendType::RefreshOilState})
            Send::RegisterMsg(t, Listener<&OilBus::OnFactoryWell>(this));
    }
    // A null well counts the message for every well. Otherwise only entries with that exact
    // pointer match, so pointers taken before a restart must not be used after it.
    int count(SendType t, const OilInfo* well = nullptr) const {
        int n = 0;
        for (auto& m : sent) n += m.type == t && (!well || m.well == well);
        return n;
    }
};

// A hand-made world of factories `from`..`to`, made the current world row.
const RefWorld* setWorld(int index, int from, int to) {
    auto row = std::make_unique<RefWorld>();
    row->Index = index;
    row->WorldID = index;
    row->StartFactory = from;
    row->EndFactory = to;
    // The row is moved into the cache, so the pointer has to come from the stored entry.
    // FactoryMgr receives just this raw pointer, and ownership stays with the cache map.
    RefWorld* r = &RefWorld::cacheMap().put(index, std::move(row));
    FactoryMgr::Instance().RefWorld = r;
    return r;
}

class OilTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setWorld(900, 1, 2);
        OilMgr::Instance().Init();
    }
    // Seconds of frame time in steps of 0.25 s (exact in binary), stepping the wells as the game loop does.
    void seconds(int n) {
        // Four steps of 0.25 add up to exactly 1.0, so thousands of frames bring no rounding drift
        // and a check such as "1199 s is one short" can be exact.
        for (int i = 0; i < 4 * n; ++i) {
            eng->frame(0.25);
            OilMgr::Instance().Update();
        }
    }
    // Oil ids start at 1 while the list starts at 0. The list pointer is dereferenced unchecked,
    // so factoryID must be 1 to 30 and oilID 1 to 3; factory 31, for example, yields a null list.
    OilInfo* well(int factoryID, int oilID) { return (*OilMgr::Instance().GetOilInfos(factoryID))[oilID - 1]; }
    void restart() {
        // The old context has to be gone before the new one is built. Assigning make_unique
        // directly would construct the second context while the first still existed.
        ctx.reset();
        ctx = std::make_unique<GameContext>();
        // The world row must be in place before Init, because the list of advancing wells is
        // derived from its factory range.
        setWorld(900, 1, 2);
        OilMgr::Instance().Init();
    }
};

TEST_F(OilTest, OilInfoBuyingCostsDiamondsByWell) {
    struct Case {
        int oilID;
        double diamonds;
        bool bought;
        double diamondsAfter;
    };
    const std::vector<Case> cases = {
        {1, 5, true, 0},    {1, 4, false, 4}, {2, 10, true, 0},
        {2, 9, false, 9},   {3, 20, true, 0}, {3, 19, false, 19},  // well 3 costs 20, not 15
        {3, 100, true, 80},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("well " + std::to_string(c.oilID) + " with " + std::to_string(c.diamonds));
        // Wiping the save before the restart makes the well load as Lock again. Without it, the
        // second case would find well 1 already bought by the first.
        prefs().deleteAll();
        restart();
        OilInfo* w = well(1, c.oilID);
        CurrencyMgr::Instance().SetDiamond(c.diamonds);
        EXPECT_EQ(w->GetCost(), c.oilID == 3 ? 20 : 5 * c.oilID);
        EXPECT_EQ(w->TryUnlock(), c.bought);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.diamondsAfter);
        const std::string stateKey = "OIL_STATE_1_" + std::to_string(c.oilID);
        if (c.bought) {
            EXPECT_EQ(w->State(), OilState::WaitUnlock);
            EXPECT_EQ(LocalSave::GetInt(stateKey, -1), 1);
            EXPECT_TRUE(MsgTipWindow::Instance().shown.empty());
        } else {
            EXPECT_EQ(w->State(), OilState::Lock);
            // A refused purchase leaves no trace in the save, not even a stored Lock value.
            EXPECT_FALSE(LocalSave::HasKey(stateKey));
            // Comparing with a one-entry list also shows that tips from earlier cases are gone
            // after the restart.
            EXPECT_EQ(MsgTipWindow::Instance().shown, std::vector<std::string>{"Not much diamonds"});
        }
    }
}

TEST_F(OilTest, OilInfoFullCycleOnFrameTime) {
    OilBus bus;
    bus.listen();
    OilInfo* w = well(1, 2);  // factory 1 is the current factory
    CurrencyMgr::Instance().SetDiamond(10);
    ASSERT_TRUE(w->TryUnlock());
    EXPECT_EQ(bus.count(SendType::RefreshOilState, w), 1);
    EXPECT_EQ(w->GetTimeDes(), "20:00");

    // One second short of the 1200 s wait: the state must not have changed, and the text shows the
    // single second left.
    seconds(1199);
    EXPECT_EQ(w->State(), OilState::WaitUnlock);
    EXPECT_EQ(w->OilTime(), 1199);
    EXPECT_EQ(LocalSave::GetInt("OIL_TIME_1_2", -1), 1199);
    EXPECT_EQ(w->GetTimeDes(), "00:01");
    EXPECT_EQ(bus.count(SendType::RefreshOilUnlockTime, w), 1199);
    seconds(1);
    EXPECT_EQ(w->State(), OilState::WaitDrilling);
    EXPECT_EQ(w->OilTime(), 0);
    // One state message came from the purchase and one from the wait running out.
    EXPECT_EQ(bus.count(SendType::RefreshOilState, w), 2);

    // Ready wells wait for the start button.
    seconds(50);
    EXPECT_EQ(w->State(), OilState::WaitDrilling);
    EXPECT_EQ(w->OilTime(), 0);
    EXPECT_FLOAT_EQ(w->GetProgress(), 1.0f);

    w->DrillingOil();
    EXPECT_EQ(w->State(), OilState::Unlock);
    EXPECT_EQ(LocalSave::GetInt("OIL_STATE_1_2", -1), 3);
    // Cleared after the start, so the counts below cover drilling alone and the one remaining
    // state message is the change to Empty.
    bus.sent.clear();
    std::vector<int> payoutSeconds;
    for (int s = 1; s <= 600; ++s) {
        // Comparing the count before and after each second records when a payout came, which a
        // total of 120 alone would not show.
        const int before = bus.count(SendType::AddOilEarn);
        seconds(1);
        if (bus.count(SendType::AddOilEarn) > before) payoutSeconds.push_back(s);
        if (s == 150) {
            // 150 of 600 s are used, so 1 - 150/600 = 0.75 of the oil is left.
            EXPECT_FLOAT_EQ(w->GetProgress(), 0.75f);
        }
        if (s == 152) {
            // The last payout was at 150 s, so 2 of the 5 s to the next one have passed: 2/5 =
            // 0.4.
            EXPECT_FLOAT_EQ(w->GetEarnProgress(), 0.4f);
        }
        if (s == 599) {
            EXPECT_EQ(w->State(), OilState::Unlock);
        }
    }
    // Every 5 s from the start, the last one in the second that empties the well: 120 payouts.
    ASSERT_EQ(payoutSeconds.size(), 120u);
    for (size_t i = 0; i < payoutSeconds.size(); ++i) EXPECT_EQ(payoutSeconds[i], 5 * static_cast<int>(i + 1));
    for (auto& m : bus.sent) {
        if (m.type == SendType::AddOilEarn) {
            EXPECT_EQ(m.factoryID, 1);
        }
    }
    EXPECT_EQ(bus.count(SendType::RefreshOilProgress, w), 600);
    EXPECT_EQ(bus.count(SendType::RefreshOilEarnTime, w), 600);
    EXPECT_EQ(w->State(), OilState::Empty);
    EXPECT_EQ(w->OilTime(), 0);
    EXPECT_EQ(w->OilEarnTime(), 0);
    EXPECT_EQ(w->GetProgress(), 0.0f);
    EXPECT_EQ(bus.count(SendType::RefreshOilState, w), 1);

    // Empty for good.
    seconds(20);
    EXPECT_EQ(bus.count(SendType::AddOilEarn), 120);
}

TEST_F(OilTest, OilInfoStartOnlyWhenReady) {
    for (OilState s :
         {OilState::Lock, OilState::WaitUnlock, OilState::WaitDrilling, OilState::Unlock, OilState::Empty}) {
        SCOPED_TRACE(static_cast<int>(s));
        OilInfo* w = well(1, 1);
        w->SetState(s);
        // The 7 is a marker. An accepted start sets the time back to 0, while an ignored one must
        // leave both the time and the state untouched.
        w->SetOilTime(7);
        w->DrillingOil();
        EXPECT_EQ(w->State(), s == OilState::WaitDrilling ? OilState::Unlock : s);
        EXPECT_EQ(w->OilTime(), s == OilState::WaitDrilling ? 0 : 7);
    }
}

TEST_F(OilTest, OilInfoTimeTextAndProgress) {
    // The text counts down from 1200 s in every state, drilling included: 150 s gives 1050 s left,
    // or 17:30. Progress uses the 600 s drilling run instead, is full in the states before
    // drilling and is 0 once the well is empty.
    struct Case {
        OilState state;
        int oilTime;
        const char* text;
        float progress;
    };
    const std::vector<Case> cases = {
        {OilState::Lock, 0, "20:00", 1.0f},          {OilState::WaitUnlock, 1, "19:59", 1.0f},
        {OilState::WaitUnlock, 1199, "00:01", 1.0f}, {OilState::WaitDrilling, 0, "20:00", 1.0f},
        {OilState::Unlock, 0, "20:00", 1.0f},        {OilState::Unlock, 150, "17:30", 0.75f},
        {OilState::Unlock, 450, "12:30", 0.25f},     {OilState::Empty, 0, "20:00", 0.0f},
    };
    OilInfo* w = well(2, 3);
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + "/" + std::to_string(c.oilTime));
        w->SetState(c.state);
        w->SetOilTime(c.oilTime);
        EXPECT_EQ(w->GetTimeDes(), c.text);
        EXPECT_FLOAT_EQ(w->GetProgress(), c.progress);
    }
    // A well's floor position is three times its oil id, so well 3 sits at 9.
    EXPECT_EQ(w->GetFloorID(), 9);
}

TEST_F(OilTest, OilMgrOnlyTheCurrentWorldsWellsAdvance) {
    OilBus bus;
    bus.listen();
    auto& mgr = OilMgr::Instance();
    // Factories 1 and 2 with three wells each, ordered by factory and then by oil id.
    ASSERT_EQ(mgr.CurrentOilList().size(), 6u);
    EXPECT_EQ(mgr.CurrentOilList().front(), well(1, 1));
    EXPECT_EQ(mgr.CurrentOilList().back(), well(2, 3));
    for (auto [f, o] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 1}}) well(f, o)->SetState(OilState::WaitUnlock);

    seconds(10);
    EXPECT_EQ(well(1, 1)->OilTime(), 10);
    EXPECT_EQ(well(2, 1)->OilTime(), 10);
    EXPECT_EQ(well(3, 1)->OilTime(), 0);  // another world: frozen
    // Only the current factory's wells redraw.
    EXPECT_EQ(bus.count(SendType::RefreshOilUnlockTime, well(1, 1)), 10);
    EXPECT_EQ(bus.count(SendType::RefreshOilUnlockTime, well(2, 1)), 0);

    // The next world takes over on NewWorld.
    setWorld(901, 3, 4);
    // Replacing the row does not rebuild the list by itself; the manager does that when this
    // message arrives.
    Send::SendMsg(SendType::NewWorld);
    EXPECT_EQ(mgr.CurrentOilList().front(), well(3, 1));
    seconds(5);
    EXPECT_EQ(well(1, 1)->OilTime(), 10);
    EXPECT_EQ(well(3, 1)->OilTime(), 5);

    // No world row: nothing advances.
    FactoryMgr::Instance().RefWorld = nullptr;
    // Called directly here, without the message. A null row must produce an empty list.
    mgr.SetCurrentOilList();
    EXPECT_TRUE(mgr.CurrentOilList().empty());
}

TEST_F(OilTest, OilMgrRestartResumesTheCounts) {
    CurrencyMgr::Instance().SetDiamond(5);
    ASSERT_TRUE(well(2, 1)->TryUnlock());
    seconds(100);
    // The 100 s already waited must come back from the save, so that 1100 more complete the 1200.
    restart();
    EXPECT_EQ(well(2, 1)->State(), OilState::WaitUnlock);
    EXPECT_EQ(well(2, 1)->OilTime(), 100);
    seconds(1100);
    EXPECT_EQ(well(2, 1)->State(), OilState::WaitDrilling);

    well(2, 1)->DrillingOil();
    seconds(7);
    restart();
    EXPECT_EQ(well(2, 1)->State(), OilState::Unlock);
    EXPECT_EQ(well(2, 1)->OilTime(), 7);
    // A payout at 5 s restarted the earn count, so 7 s of drilling leave 2. Both counters are
    // saved separately.
    EXPECT_EQ(well(2, 1)->OilEarnTime(), 2);
}

TEST_F(OilTest, OilMgrFloorPositionToWell) {
    struct Case {
        int factoryID;
        int position;
        int oilID;  // 0 = none
    };
    // Positions 3, 6 and 9 map to wells 1, 2 and 3. Other positions, and factories outside 1 to
    // 30, must give null.
    const std::vector<Case> cases = {
        {1, 3, 1}, {1, 6, 2}, {1, 9, 3}, {30, 9, 3}, {1, 1, 0},  {1, 2, 0}, {1, 4, 0},
        {1, 5, 0}, {1, 7, 0}, {1, 8, 0}, {1, 10, 0}, {31, 3, 0}, {0, 6, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.factoryID) + "/" + std::to_string(c.position));
        OilInfo* w = OilMgr::Instance().GetOilInfoFromFloor(c.factoryID, c.position);
        if (c.oilID == 0) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->FactoryID, c.factoryID);
        EXPECT_EQ(w->OilID, c.oilID);
        EXPECT_EQ(w->GetFloorID(), c.position);
    }
    EXPECT_EQ(OilMgr::Instance().GetOilInfos(31), nullptr);
    EXPECT_EQ(OilMgr::Instance().OilDic().size(), 30u);
}

TEST_F(OilTest, OilMgrResetReturnsEveryWellToLock) {
    well(1, 1)->SetState(OilState::Unlock);
    well(1, 1)->SetOilTime(300);
    well(1, 1)->SetOilEarnTime(3);
    well(2, 2)->SetState(OilState::Empty);
    // Factory 30 lies outside the current world, which shows that Reset covers all wells and not
    // just the advancing ones.
    well(30, 3)->SetState(OilState::WaitUnlock);
    well(30, 3)->SetOilTime(99);
    OilMgr::Instance().Reset();
    for (auto& [factoryID, list] : OilMgr::Instance().OilDic())
        for (OilInfo* w : list) {
            EXPECT_EQ(w->State(), OilState::Lock);
            EXPECT_EQ(w->OilTime(), 0);
            EXPECT_EQ(w->OilEarnTime(), 0);
        }
    // Reloading proves that the zeros reached the save. The -1 default below separates a stored 0
    // from a missing key.
    restart();
    for (const char* key :
         {"OIL_STATE_1_1", "OIL_TIME_1_1", "OIL_EARN_TIME_1_1", "OIL_STATE_2_2", "OIL_STATE_30_3", "OIL_TIME_30_3"})
        EXPECT_EQ(LocalSave::GetInt(key, -1), 0) << key;
    EXPECT_EQ(well(30, 3)->State(), OilState::Lock);
}

// Listens to the factories' answer to a payout: [amount, the well].
struct OilEarnProbe {
    std::vector<double> amounts;
    void OnShowOilEarn(const Args& a) {
        double amount = 0;
        OilInfo* w = nullptr;
        ASSERT_TRUE(ArgAt(a, 0, amount));
        // The well is read only to check that the second argument has the right type; it is not
        // kept.
        ASSERT_TRUE(ArgAt(a, 1, w));
        amounts.push_back(amount);
    }
};

TEST_F(OilTest, OilMgrPayoutsPayOneSecondOfTheFactorysIncome) {
    struct Case {
        const char* name;
        int factoryID;
        bool floorBuilt;
    };
    const std::vector<Case> cases = {
        {"current factory with its ground floor built", 1, true},
        {"factory without a built floor still uses the well up, paying 0", 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().deleteAll();
        // Built by hand because restart() would install the small test world, while this test
        // takes factories and incomes from the loaded reference data.
        ctx.reset();
        ctx = std::make_unique<GameContext>();
        // The floor level has to be saved before FactoryMgr's Init, so that the factory starts
        // with that floor and its income.
        if (c.floorBuilt) prefs().setInt("FLOOR_LEVEL_1_1", 1);
        RefDataMgr::LoadAllNow();
        CurrencyMgr::Instance().Init();
        FactoryMgr::Instance().Init();
        OilMgr::Instance().Init();
        const double income = FactoryMgr::Instance().GetFacotryInfoFromID(c.factoryID)->FloorsPerSecondIncome;
        EXPECT_NEAR(income, c.floorBuilt ? 6.0 : 0.0, 1e-6);
        OilEarnProbe probe;
        Send::RegisterMsg(SendType::ShowOilEarn, Listener<&OilEarnProbe::OnShowOilEarn>(&probe));

        OilInfo* w = well(c.factoryID, 3);
        // Setting the state directly skips the diamond cost and the 1200 s wait.
        w->SetState(OilState::WaitDrilling);
        w->DrillingOil();
        seconds(600);
        EXPECT_EQ(w->State(), OilState::Empty);
        ASSERT_EQ(probe.amounts.size(), 120u);
        // Exact comparison of doubles works because the payout passes the income on unchanged. It
        // equals one second's income although payouts come 5 s apart.
        for (double a : probe.amounts) EXPECT_EQ(a, income);
        // 120 payouts of about 6 each; the wallet keeps whole units.
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.floorBuilt ? 720.0 : 0.0);
    }
}

}  // namespace
