/*
 * Drives coroutine routines through a real Engine, frame by frame, and compares the log they
 * leave. Each test starts routines on a RoutineRunner, steps the engine with frames(), and checks
 * the strings the routines pushed into the shared Probe. Most entries carry the clock's frame
 * number, so the tests pin down the exact frame of a resume as well as the order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/routine/Routine.h"

using namespace engine;

namespace {

struct Probe {
    std::vector<std::string> steps;
};

// Logs its start before the first wait, then one entry per awaited frame, tagged with the engine's
// frame number. With n = 2 and a start before frame 1, it logs start, 1 and 2.
Routine framesThenEnd(Probe* p, int n, std::string tag) {
    p->steps.push_back(tag + ":start");
    for (int i = 0; i < n; ++i) {
        co_await wait::frame();
        p->steps.push_back(tag + ":" + std::to_string(Engine::current().clock().frame()));
    }
}

Routine waitSeconds(Probe* p, double s) {
    co_await wait::seconds(s);
    p->steps.push_back("woke@" + std::to_string(Engine::current().clock().frame()));
}

Routine awaitOther(Probe* p, RoutineHandle other) {
    co_await other;
    p->steps.push_back("after@" + std::to_string(Engine::current().clock().frame()));
}

Routine finishesAtOnce(Probe* p) {
    p->steps.push_back("instant");
    co_return;
}

Routine throwsAfterAFrame(Probe* p) {
    co_await wait::frame();
    p->steps.push_back("about to throw");
    throw std::runtime_error("boom");
}

// Takes the address of the handle because start() has not returned it yet when the body begins.
// The first wait gives the caller time to assign it, so *self is read only after that.
Routine stopsItself(Probe* p, RoutineRunner* runner, RoutineHandle* self) {
    co_await wait::frame();
    runner->stop(*self);
    p->steps.push_back("still running after stop");
    co_await wait::frame();
    p->steps.push_back("never");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<Engine>(Engine::Options{});
        runner = eng->scene().createObject("runner")->add<RoutineRunner>();
    }
    // The engine goes first, while p is still alive. Members are destroyed in reverse order, so p
    // would otherwise go before the engine whose routines hold pointers to it.
    void TearDown() override { eng.reset(); }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    std::unique_ptr<Engine> eng;
    RoutineRunner* runner = nullptr;
    Probe p;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    runner->start(framesThenEnd(&p, 2, "r"));
    EXPECT_EQ(p.steps, (std::vector<std::string>{"r:start"}));
    // The third frame finds the routine already finished and must add no entry.
    frames(3);
    EXPECT_EQ(p.steps, (std::vector<std::string>{"r:start", "r:1", "r:2"}));
    EXPECT_EQ(runner->runningCount(), 0u);
}

TEST_F(RoutineTest, SecondsFollowScaledTimeAndScaleZeroFreezes) {
    runner->start(waitSeconds(&p, 0.25));
    frames(2);  // 0.2 s
    EXPECT_TRUE(p.steps.empty());
    eng->clock().setTimeScale(0);
    frames(5);
    EXPECT_TRUE(p.steps.empty());
    eng->clock().setTimeScale(1);
    frames(1);  // 0.3 s
    // Frames keep counting at time scale 0, so 2 + 5 + 1 gives frame 8, while scaled time has only
    // gone from 0.2 to 0.3 s.
    EXPECT_EQ(p.steps, (std::vector<std::string>{"woke@8"}));
}

TEST_F(RoutineTest, AwaitingAFinishedRoutineResumesOnALaterFrame) {
    RoutineHandle done = runner->start(finishesAtOnce(&p));
    ASSERT_TRUE(done->done);
    runner->start(awaitOther(&p, done));
    EXPECT_EQ(p.steps, (std::vector<std::string>{"instant"}));  // never synchronously
    frames(1);
    EXPECT_EQ(p.steps, (std::vector<std::string>{"instant", "after@1"}));
}

TEST_F(RoutineTest, AwaitingARunningRoutineResumesTheFrameAfterItEnds) {
    RoutineHandle worker = runner->start(framesThenEnd(&p, 2, "w"));
    runner->start(awaitOther(&p, worker));
    frames(4);
    // The worker ends in frame 2 and the waiter logs in frame 3, so an end is not passed on within
    // the same frame.
    EXPECT_EQ(p.steps, (std::vector<std::string>{"w:start", "w:1", "w:2", "after@3"}));
}

TEST_F(RoutineTest, StopByHandleAndStopOfAwaitedRoutine) {
    RoutineHandle worker = runner->start(framesThenEnd(&p, 100, "w"));
    runner->start(awaitOther(&p, worker));
    frames(1);
    runner->stop(worker);
    // Both flags are set by stop() itself, before another frame runs.
    EXPECT_TRUE(worker->done);
    EXPECT_TRUE(worker->cancelled);
    frames(1);
    EXPECT_EQ(p.steps.back(), "after@2");  // the waiter does not hang
    runner->stop(worker);                  // stopping a finished handle is harmless
    // A default handle, tied to no routine, must be accepted as well.
    runner->stop(RoutineHandle{});
}

TEST_F(RoutineTest, StoppingTheRunningRoutineFromInside) {
    RoutineHandle self;
    self = runner->start(stopsItself(&p, runner, &self));
    frames(3);
    // stop() does not unwind the body at the call: the routine runs on to its next co_await and is
    // never resumed from there.
    EXPECT_EQ(p.steps, (std::vector<std::string>{"still running after stop"}));
    EXPECT_TRUE(self->cancelled);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    runner->start(throwsAfterAFrame(&p));
    runner->start(framesThenEnd(&p, 2, "other"));
    frames(3);
    // The throwing routine was started first, so its entry precedes other:1 in frame 1. The
    // exception must not leave eng->frame(), or the second routine would not reach frame 2.
    EXPECT_EQ(p.steps, (std::vector<std::string>{"other:start", "about to throw", "other:1", "other:2"}));
}

TEST_F(RoutineTest, RoutineOutlivesItsStarterButNotAnOwner) {
    auto* owner = eng->scene().createObject("owner");
    runner->start(framesThenEnd(&p, 5, "owned"), Ref<SceneObject>(owner));
    runner->start(framesThenEnd(&p, 5, "free"));
    frames(1);
    eng->scene().destroy(owner);
    frames(2);
    // The owner dies after frame 1, so its routine gets no entry for frame 2, while the one
    // without an owner runs on to frame 3.
    EXPECT_EQ(std::count(p.steps.begin(), p.steps.end(), "owned:2"), 0);
    EXPECT_EQ(std::count(p.steps.begin(), p.steps.end(), "free:3"), 1);
}

TEST_F(RoutineTest, DeactivatingTheRunnerObjectStopsItsRoutines) {
    RoutineHandle h = runner->start(framesThenEnd(&p, 5, "r"));
    runner->object()->setActive(false);
    // The routine ends during setActive(false), without waiting for a frame.
    EXPECT_TRUE(h->done);
    frames(2);
    EXPECT_EQ(p.steps, (std::vector<std::string>{"r:start"}));
}

TEST_F(RoutineTest, DelayedCall) {
    int calls = 0;
    // At 0.1 s a frame, three frames reach 0.3 s and the fourth reaches 0.4 s, the first past the
    // delay.
    runner->invokeAfter(0.35, [&] { ++calls; });
    frames(3);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
