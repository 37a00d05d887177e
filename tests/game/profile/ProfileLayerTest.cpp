// The player-profile layer the game carries without running it: grade, score, tasks and the daily sign-in.
// What the rest of the game sees of it is fixed: a shop item behind a task stays locked (and says why), the
// grade reads back as saved; the parts nothing starts still keep their own rules when a caller starts them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/config/RefSign.h"
#include "game/config/RefTask.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/profile/GradeMgr.h"
#include "game/profile/ScoreMgr.h"
#include "game/profile/SignMgr.h"
#include "game/profile/TaskMgr.h"
#include "support/GameFixture.h"

namespace {

using game::LocalSave;
using game::SendType;

// Keeps the first argument of each message when it is an int; other messages leave no trace, so
// the list shows both how many arrived and what they carried.
struct IntProbe : engine::Tracked {
    std::vector<int> got;
    void On(const game::Args& a) {
        int v = 0;
        if (game::ArgAt(a, 0, v)) got.push_back(v);
    }
};

class ProfileLayerTest : public testing_support::GameFixture {
protected:
    // 24 * 60 * 60 * 1000 milliseconds.
    static constexpr int64_t kDayMs = 86400000LL;

    // Puts a row straight into the table's cache, which takes ownership of it. The rows must be in
    // place before the manager's Init(), as in the tests below.
    void addTask(int id, game::TaskType type, int condition) {
        auto row = std::make_unique<game::RefTask>();
        row->TaskId = id;
        row->TaskType = type;
        row->Condition = condition;
        game::RefTask::cacheMap().put(id, std::move(row));
    }
    void addSignDay(int day, int reward) {
        auto row = std::make_unique<game::RefSign>();
        row->Day = day;
        row->RewardNum = reward;
        game::RefSign::cacheMap().put(day, std::move(row));
    }
};

// No task row is added and Init() is not called, so the lookup finds nothing; the answer is a
// plain false with the id in the log.
TEST_F(ProfileLayerTest, ATaskOfAManagerNobodyStartedIsNeverCompleteAndSaysWhy) {
    EXPECT_FALSE(game::TaskMgr::Instance().TaskHasComplete(7));
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "taskinfo is null:7"));
}

// The saved grade has to be written before Init(), which reads it. Grade 3 needs 400, so adding
// 450 uses that up, moves to grade 4 and carries 50 over; the next maximum is 500. The new grade
// is in the store at once.
TEST_F(ProfileLayerTest, GradeReadsItsSavedValueAndExperienceRollsOverOneGradeAtATime) {
    LocalSave::SetInt(game::GradeMgr::GRADE_KEY, 3);
    auto& grade = game::GradeMgr::Instance();
    grade.Init();
    EXPECT_EQ(grade.CurGrade(), 3);
    EXPECT_EQ(grade.MaxExp(), 400);
    EXPECT_EQ(grade.CurExp(), 0);

    IntProbe grades;
    game::Send::RegisterMsg(SendType::GradeChange, game::Listener<&IntProbe::On>(&grades));
    grade.OnExpAdd(450);  // 50 over the maximum of grade 3
    EXPECT_EQ(grade.CurGrade(), 4);
    EXPECT_EQ(grade.CurExp(), 50);
    EXPECT_EQ(grade.MaxExp(), 500);
    EXPECT_EQ(LocalSave::GetInt(game::GradeMgr::GRADE_KEY, 0), 4);
    // One message came, and it carried 1 and not the new grade 4.
    EXPECT_EQ(grades.got, std::vector<int>{1});
}

// A score of 15 leaves the saved 20 alone; 31 replaces it both in memory and in the store.
TEST_F(ProfileLayerTest, ABestScoreIsRaisedOnlyByAHigherScoreAndSaved) {
    auto& score = game::ScoreMgr::Instance();
    LocalSave::SetInt(game::ScoreMgr::BEST_SCORE_KEY, 20);
    score.Init();
    score.SetScore(15);
    EXPECT_EQ(score.BestScore(), 20);
    score.SetScore(31);
    EXPECT_EQ(score.BestScore(), 31);
    EXPECT_EQ(LocalSave::GetInt(game::ScoreMgr::BEST_SCORE_KEY, 0), 31);
}

// A value of 2 stays below the condition of 3, the value 3 completes the task, and 4 must not
// announce it again. Task 6 is of another type and must not react to these changes.
TEST_F(ProfileLayerTest, ATaskCompletesOnceWhenItsCounterReachesTheConditionAndStaysCompleteOverARestart) {
    addTask(5, game::TaskType::GameTimes, 3);
    addTask(6, game::TaskType::BestScore, 100);
    auto& tasks = game::TaskMgr::Instance();
    tasks.Init();
    IntProbe done;
    game::Send::RegisterMsg(SendType::TaskComplete, game::Listener<&IntProbe::On>(&done));

    tasks.TaskValueChange(game::TaskType::GameTimes, 2);
    EXPECT_FALSE(tasks.TaskHasComplete(5));
    EXPECT_EQ(tasks.GetTaskInfo(5)->CurValue(), 2);
    tasks.TaskValueChange(game::TaskType::GameTimes, 3);
    tasks.TaskValueChange(game::TaskType::GameTimes, 4);
    EXPECT_TRUE(tasks.TaskHasComplete(5));
    EXPECT_FALSE(tasks.TaskHasComplete(6));
    EXPECT_EQ(done.got, std::vector<int>{5});

    // A new run reads the completion back and announces nothing again.
    tasks.Clear();
    tasks.Init();
    // The probe is still registered, so a repeated announcement would show up as a second 5 in its
    // list.
    EXPECT_TRUE(tasks.TaskHasComplete(5));
    EXPECT_EQ(done.got, std::vector<int>{5});
}

// The store holds no earlier sign-in, so day 1 is open today and day 2 has to wait, even once day
// 1 has been claimed.
TEST_F(ProfileLayerTest, SignInPaysOneDayADayInOrder) {
    addSignDay(1, 100);
    addSignDay(2, 250);
    addSignDay(3, 400);
    auto& sign = game::SignMgr::Instance();
    auto& cash = game::CurrencyMgr::Instance();
    sign.Init();  // never signed: counts as last signed yesterday
    EXPECT_EQ(sign.GetSignInfo(1)->signState, game::SignState::CanSign);
    EXPECT_EQ(sign.GetSignInfo(2)->signState, game::SignState::SignLock);

    struct Case {
        int day;
        double cashAfter;
        const char* why;
    };
    // The amounts are running totals, not payments, and the steps build on one another, so their
    // order matters.
    const Case steps[] = {
        {2, 0, "a later day is locked"},
        {1, 100, "today's day pays its reward"},
        {1, 100, "a claimed day pays nothing again"},
        {2, 100, "tomorrow's day waits for tomorrow"},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.why);
        sign.TrySign(c.day);
        EXPECT_EQ(cash.Gold(), c.cashAfter);
    }
    EXPECT_FALSE(sign.HasCanSign());

    wall->advance(kDayMs);
    // Clearing and starting again makes the manager work out the open day from the advanced clock,
    // as a new run would.
    sign.Clear();
    sign.Init();
    EXPECT_EQ(sign.GetSignInfo(1)->signState, game::SignState::Signed);
    EXPECT_TRUE(sign.HasCanSign());
    sign.TrySign(2);
    // The 100 of day 1 plus the 250 of day 2.
    EXPECT_EQ(cash.Gold(), 350);
    EXPECT_EQ(sign.SignDay(), 2);

    sign.TrySign(9);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "signInfo is null:9"));
}

// A date that cannot be read is logged and then treated like a missing one: an interval of one
// day, which leaves day 1 open. The player can still sign in.
TEST_F(ProfileLayerTest, ADamagedLastSignInDateCountsAsYesterday) {
    addSignDay(1, 100);
    LocalSave::SetString(game::SignMgr::LAST_SIGNED_TIME, "not a date");
    auto& sign = game::SignMgr::Instance();
    sign.Init();
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "LastSignedTime parse error"));
    EXPECT_EQ(sign.dayInterval, 1);
    EXPECT_TRUE(sign.HasCanSign());
}

}  // namespace
