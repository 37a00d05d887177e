#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Enum.h"
#include "engine/text/Text.h"
#include "game/config/RefMission.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/GameContext.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/ResetWorldMgr.h"
#include "game/progression/MissionMgr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::MissionInfo;
using game::MissionMgr;
using game::MissionState;
using game::MissionType;
using game::Send;
using game::SendType;

struct Row {
    int id;
    MissionType type;
    int factory;
    int condition;
    int reward;
};

// Records the missions' messages in the order they go out, with the claimed slot's type when it is announced.
struct MissionProbe {
    std::vector<std::string> events;
    MissionType claimedSlotTypeAtComplete = MissionType::Null;

    void OnValueChange(const game::Args&) { events.push_back("ValueChange"); }
    void OnTip(const game::Args&) { events.push_back("Tip"); }
    void OnComplete(const game::Args& a) {
        int index = -1;
        ASSERT_TRUE(game::ArgAt(a, 0, index));
        events.push_back("Complete " + std::to_string(index));
        if (auto* slot = MissionMgr::Instance().GetMissionInfo(index)) claimedSlotTypeAtComplete = slot->MissionType();
    }
    void listen() {
        Send::RegisterMsg(SendType::MissionValueChange, game::Listener<&MissionProbe::OnValueChange>(this));
        Send::RegisterMsg(SendType::MissionTip, game::Listener<&MissionProbe::OnTip>(this));
        Send::RegisterMsg(SendType::MissionComplete, game::Listener<&MissionProbe::OnComplete>(this));
    }
};

void Report(MissionType type, double value, int factoryID = 0) {
    Send::SendMsg(SendType::MissionValueAdd, game::MakeArgs(type, value, factoryID));
}

// A hand-made mission table and a settable income, without the factories.
class MissionGame : public testing_support::GameFixture {
protected:
    void Load(std::vector<Row> rows, double income = 0.0) {
        rows_ = std::move(rows);
        income_ = income;
        Start();
    }
    // A new game run on the same store, as after a quit.
    void Restart() {
        ctx.reset();
        ctx = std::make_unique<game::GameContext>();
        Start();
    }
    void SetIncome(double income) { game::FactoryMgr::Instance().FactorysPerSecondIncome = income; }

    MissionInfo& Slot(int i) { return *MissionMgr::Instance().CurMissionList().at(static_cast<size_t>(i)); }
    std::vector<MissionType> Types() {
        std::vector<MissionType> out;
        for (auto& s : MissionMgr::Instance().CurMissionList()) out.push_back(s->MissionType());
        return out;
    }
    static std::string Saved(const std::string& key) { return game::LocalSave::GetString(key, "<none>"); }

    MissionProbe probe;

private:
    void Start() {
        for (auto& r : rows_) {
            auto row = std::make_unique<game::RefMission>();
            row->MissionId = r.id;
            row->MissionType = r.type;
            row->FactorId = r.factory;
            row->Condition = r.condition;
            row->Desc = "Build floor {1} in mine {0}";
            row->RewardValue = r.reward;
            game::RefMission::cacheMap().put(r.id, std::move(row));
        }
        SetIncome(income_);
        MissionMgr::Instance().Init();
        probe.listen();
    }

    std::vector<Row> rows_;
    double income_ = 0.0;
};

// --- filling the slots ---

TEST_F(MissionGame, MissionMgrStartUpTakesTheQueueHeadUnlessItsTypeIsOnOffer) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        double income;
        std::vector<MissionType> types;
    };
    const Case cases[] = {
        // Row 3 waits behind row 1's type, and nothing later jumps the queue: the third slot is random.
        {"queue",
         {{1, MissionType::ReachFloor, 1, 3, 5},
          {2, MissionType::ReachFloorAny, 0, 5, 5},
          {3, MissionType::ReachFloor, 1, 6, 8},
          {4, MissionType::UnlockFactory, 0, 2, 15}},
         0.0,
         {MissionType::ReachFloor, MissionType::ReachFloorAny, MissionType::PlayTime}},
        // Without income only play time can be asked, once: the other slots stay empty.
        {"no rows, no income", {}, 0.0, {MissionType::PlayTime, MissionType::Null, MissionType::Null}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.reset();
        prefs().deleteAll();
        ctx = std::make_unique<game::GameContext>();
        Load(c.rows, c.income);
        EXPECT_EQ(Types(), c.types);
        Restart();  // the same offer comes back from the save
        EXPECT_EQ(Types(), c.types);
    }
}

TEST_F(MissionGame, MissionMgrRandomGoalsAreSizedFromTheIncomeAndNeverRepeatAType) {
    Load({}, 2.5);
    auto& mgr = MissionMgr::Instance();
    std::set<std::pair<MissionType, int>> seen;
    for (int draw = 0; draw < 200; ++draw) {
        // Two slots emptied: the first refill picks one of two free types, the second takes the one left.
        MissionInfo& slot = Slot(draw % 3);
        MissionInfo& next = Slot((draw + 1) % 3);
        slot.Clear();
        next.Clear();
        mgr.SetMissionInfo(slot);
        mgr.SetMissionInfo(next);
        const std::vector<MissionType> types = Types();
        ASSERT_EQ(std::set<MissionType>(types.begin(), types.end()).size(), 3u) << "a type offered twice";

        const int k = slot.Reward() - 2;
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 4);
        const double target = slot.MissionType() == MissionType::PlayTime ? k + 4 : 2.5 * (k + 1) * 600;
        EXPECT_EQ(slot.TargetValue(), target);
        EXPECT_EQ(slot.CurValue(), 0);
        EXPECT_EQ(slot.DataID(), 0);
        seen.insert({slot.MissionType(), k});
    }
    // The examples: k = 1 earns 3000 for 3 diamonds, k = 4 plays 8 minutes for 6.
    EXPECT_TRUE(seen.count({MissionType::Earn, 1}));
    EXPECT_TRUE(seen.count({MissionType::PlayTime, 4}));
    EXPECT_EQ(seen.size(), 12u) << "every type with every k from 1 to 4";
}

// --- progress ---

TEST_F(MissionGame, MissionMgrProgressUpdatesCountersAndSlots) {
    Load({{1, MissionType::ReachFloor, 2, 7, 5}, {2, MissionType::UnlockFactory, 0, 2, 5}});
    ASSERT_EQ(Types(),
              (std::vector<MissionType>{MissionType::ReachFloor, MissionType::UnlockFactory, MissionType::PlayTime}));
    // Floors keep their highest value per factory; another factory's floor is another counter.
    Report(MissionType::ReachFloor, 7, 2);
    Report(MissionType::ReachFloor, 5, 2);
    Report(MissionType::ReachFloor, 9, 3);
    EXPECT_EQ(Saved("ReachFloor_2"), "7");
    EXPECT_EQ(Saved("ReachFloor_3"), "9");
    EXPECT_EQ(Slot(0).CurValue(), 7);
    EXPECT_TRUE(Slot(0).CanComplete());

    // Unlocked factories count up whatever the value; the highest floor anywhere is a maximum too.
    Report(MissionType::UnlockFactory, 4, 4);
    Report(MissionType::UnlockFactory, 5, 5);
    Report(MissionType::ReachFloorAny, 12);
    Report(MissionType::ReachFloorAny, 3);
    EXPECT_EQ(Saved("UnlockFactory"), "2");
    EXPECT_EQ(Saved("ReachFloorAny"), "12");
    EXPECT_EQ(Slot(1).CurValue(), 2);

    // A random goal adds the value, rounded half to even, and keeps it in its slot.
    Report(MissionType::PlayTime, 2.5);
    EXPECT_EQ(Slot(2).CurValue(), 2);
    EXPECT_EQ(Saved("MissionCur_2"), "2");
    Report(MissionType::Earn, 100);  // no slot of that type
    EXPECT_EQ(Slot(2).CurValue(), 2);

    EXPECT_EQ(MissionMgr::Instance().CompleteCount(), 2);
    // A report after every change; the badge message only when the claimable count moved (1 at 7, 2 at 2).
    int changes = 0, tips = 0;
    for (auto& e : probe.events) (e == "ValueChange" ? changes : tips) += 1;
    EXPECT_EQ(changes, 9);
    EXPECT_EQ(tips, 2);
}

TEST_F(MissionGame, MissionMgrIgnoresProgressWhileAWorldResetIsPending) {
    Load({{1, MissionType::ReachFloor, 1, 3, 5}});
    game::ResetWorldMgr::Instance().IsReset = true;
    Report(MissionType::ReachFloor, 3, 1);
    Report(MissionType::PlayTime, 1);
    EXPECT_EQ(Saved("ReachFloor_1"), "<none>");
    EXPECT_EQ(Slot(0).CurValue(), 0);
    EXPECT_EQ(Slot(1).CurValue(), 0);
    EXPECT_TRUE(probe.events.empty());
}

// --- claims ---

TEST_F(MissionGame, MissionInfoClaimPaysMarksTheRowAndRefillsBeforeAnnouncing) {
    Load({{1, MissionType::ReachFloor, 1, 3, 5}, {2, MissionType::UnlockFactory, 0, 2, 15}}, 1.0);
    const MissionType third = Slot(2).MissionType();
    auto& wallet = game::CurrencyMgr::Instance();
    // Unfinished: nothing happens.
    Slot(0).CompleteMission();
    EXPECT_EQ(wallet.Diamond(), 0);
    EXPECT_EQ(Slot(0).DataID(), 1);

    Report(MissionType::ReachFloor, 3, 1);
    probe.events.clear();
    Slot(0).CompleteMission();
    EXPECT_EQ(wallet.Diamond(), 5);
    EXPECT_EQ(game::LocalSave::GetInt("MissionState_1", -1), static_cast<int>(MissionState::Complete));
    // The claimed count drops (Tip) and the slot holds its next mission before MissionComplete goes out.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"Tip", "Complete 0"}));
    // No row is idle: a random goal of a type not on offer.
    const MissionType refill = probe.claimedSlotTypeAtComplete;
    EXPECT_NE(refill, MissionType::Null);
    EXPECT_NE(refill, third);
    EXPECT_EQ(Slot(0).MissionType(), refill);
    EXPECT_EQ(Slot(0).DataID(), 0);
    // The row never comes back, and nothing is paid twice (a restart makes a new wallet).
    Restart();
    EXPECT_EQ(MissionMgr::Instance().GetMissionData(1)->State(), MissionState::Complete);
    EXPECT_EQ(Slot(0).MissionType(), refill);
    game::CurrencyMgr::Instance().Init();  // the wallet as the new run reads it back
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), 5);
}

TEST_F(MissionGame, MissionMgrClaimFillsEveryEmptySlot) {
    // Without income play time is the one random goal and the other slots stay empty; once there is income, a
    // claim fills every empty slot.
    Load({});
    ASSERT_EQ(Types(), (std::vector<MissionType>{MissionType::PlayTime, MissionType::Null, MissionType::Null}));
    SetIncome(1.0);
    Report(MissionType::PlayTime, 10);
    Slot(0).CompleteMission();
    const std::vector<MissionType> types = Types();
    EXPECT_EQ(std::set<MissionType>(types.begin(), types.end()),
              (std::set<MissionType>{MissionType::PlayTime, MissionType::Earn, MissionType::Spend}));
}

// --- save ---

TEST_F(MissionGame, MissionInfoRandomSlotSurvivesARestart) {
    Load({}, 2.0);
    Report(MissionType::PlayTime, 1);
    Report(MissionType::Earn, 123.5);
    Report(MissionType::Spend, 7);
    std::map<MissionType, std::pair<double, double>> before;
    for (auto& s : MissionMgr::Instance().CurMissionList())
        before[s->MissionType()] = {s->CurValue(), s->TargetValue()};
    Restart();
    for (auto& s : MissionMgr::Instance().CurMissionList()) {
        SCOPED_TRACE(std::string(engine::enumName(s->MissionType())));
        ASSERT_TRUE(before.count(s->MissionType()));
        EXPECT_EQ(s->CurValue(), before[s->MissionType()].first);
        EXPECT_EQ(s->TargetValue(), before[s->MissionType()].second);
    }
    EXPECT_EQ(Saved("MissionCur_" + std::to_string(Slot(0).MissionIndex)),
              engine::text::formatNumber(Slot(0).CurValue(), "0"));
}

TEST_F(MissionGame, MissionMgrUnreadableSavedValuesStartEmptyAndAreRefilled) {
    // Slot 0 a random goal whose target text is garbage, slot 1 a goal whose type is no type, slot 2 a row
    // that left the table: start-up goes on, and every one of them is offered anew.
    prefs().setInt("MissionType_0", static_cast<int>(MissionType::PlayTime));
    prefs().setString("MissionTarget_0", "x");
    prefs().setInt("MissionType_1", 57);
    prefs().setString("MissionTarget_1", "9");
    prefs().setInt("MissionDataID_2", 99);
    prefs().setString("UnlockFactory", "lots");
    Load({{1, MissionType::UnlockFactory, 0, 2, 5}});
    EXPECT_EQ(Types(),
              (std::vector<MissionType>{MissionType::UnlockFactory, MissionType::PlayTime, MissionType::Null}));
    EXPECT_EQ(Slot(0).CurValue(), 0);
    EXPECT_TRUE(logs.contains("MissionTarget_0 parse error: x"));
    EXPECT_TRUE(logs.contains("UnlockFactory parse error: lots"));
    EXPECT_TRUE(logs.contains("MissionDataID_2 names no mission: 99"));
}

// --- world reset ---

TEST_F(MissionGame, MissionMgrResetRequeuesRowsAndKeepsTheFactoryFloorCounters) {
    Load({{1, MissionType::ReachFloor, 1, 3, 5}, {2, MissionType::UnlockFactory, 0, 2, 5}}, 0.0);
    Report(MissionType::ReachFloor, 3, 1);
    Report(MissionType::UnlockFactory, 1, 1);
    Report(MissionType::ReachFloorAny, 3);
    Slot(0).CompleteMission();
    ASSERT_EQ(MissionMgr::Instance().GetMissionData(1)->State(), MissionState::Complete);
    MissionInfo* first = &Slot(0);

    MissionMgr::Instance().Reset();
    EXPECT_EQ(Saved("UnlockFactory"), "0");
    EXPECT_EQ(Saved("ReachFloor"), "0");
    // The per-factory and global floor maxima stay, so the floor mission offered again is already reached.
    EXPECT_EQ(Saved("ReachFloor_1"), "3");
    EXPECT_EQ(Saved("ReachFloorAny"), "3");
    EXPECT_EQ(Types(),
              (std::vector<MissionType>{MissionType::ReachFloor, MissionType::UnlockFactory, MissionType::PlayTime}));
    EXPECT_EQ(Slot(0).CurValue(), 3);
    EXPECT_EQ(Slot(1).CurValue(), 0);
    EXPECT_EQ(&Slot(0), first) << "the slots are rebuilt in place";
    EXPECT_EQ(MissionMgr::Instance().CompleteCount(), 1);
}

}  // namespace
