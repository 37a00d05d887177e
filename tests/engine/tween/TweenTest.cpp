/*
 * Drives tweens through whole engine frames and checks the values they write, the frame they
 * complete on and what ends them early. A test creates a tween through the tween:: functions,
 * chains its options, then calls eng->frame() with a fixed raw delta. The first advance captures
 * the start value and adds no time, so a tween of N frames needs N + 1 calls to finish; many of
 * the loop counts below rest on that. Tweens advance in creation order within a frame, which
 * decides who writes last and what a kill from a completion can still stop.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Gives each test a fresh engine with default options, plus a plain float that tweens can drive
// without any scene object.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { eng = std::make_unique<Engine>(Engine::Options{}); }
    // The engine goes first, while the members that tween callbacks reach through `this` still
    // exist. Locals of a test body are already gone by now.
    void TearDown() override { eng.reset(); }

    // A float tween on `value` that counts its completions and notes the frame of the first one.
    TweenHandle valueTween(float end, float duration) {
        // A test may chain its own onComplete after this one; it replaces this callback, so the
        // counter does not go up twice.
        return tween::to([this] { return value; }, [this](float v) { value = v; }, end, duration).onComplete([this] {
            ++completions;
            // Frames count from 1, so -1 can stand for "not completed yet", and the check keeps a
            // second completion from overwriting the first frame number.
            if (completedAt < 0) completedAt = eng->clock().frame();
        });
    }

    std::unique_ptr<Engine> eng;
    float value = 0.0f;
    int completions = 0;
    int64_t completedAt = -1;
};

// ---- timing: scaled vs unscaled time, delay ----

struct TimingCase {
    const char* name;
    float timeScale;
    bool unscaled;
    // Counted on the same clock as the tween: at half speed a delay of 0.25 takes two frames of
    // 0.25 s raw, not one.
    float delay;
    std::vector<float> trace;  // value after each of the first frames
    // For a 1 s tween without delay at full speed this is 5: one frame to capture the start, then
    // four of 0.25 s.
    int64_t completesAt;       // frame of the completion, -1: not within 20 frames
};

class TweenTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, FollowsItsClock) {
    const TimingCase& c = GetParam();
    eng->clock().setTimeScale(c.timeScale);
    // 1 s linear from 0 to 1, frames of 0.25 s raw; the first advance captures the start and adds no time.
    valueTween(1.0f, 1.0f).ease(Ease::Linear).unscaled(c.unscaled).delay(c.delay);
    std::vector<float> trace;
    for (int f = 0; f < 20; ++f) {
        // 0.25 is exact in binary and below the clock's 1/3 s cap, so each frame adds the full
        // amount without rounding.
        eng->frame(0.25);
        // The trace stops at the length the case lists, but the frames go on to 20, so that late
        // completions (up to frame 11 here) and wrong repeated ones are seen.
        if (trace.size() < c.trace.size()) trace.push_back(value);
    }
    ASSERT_EQ(trace.size(), c.trace.size());
    for (size_t i = 0; i < trace.size(); ++i) EXPECT_NEAR(trace[i], c.trace[i], 1e-5f) << "frame " << i + 1;
    EXPECT_EQ(completedAt, c.completesAt);
    EXPECT_EQ(completions, c.completesAt < 0 ? 0 : 1);
    if (c.completesAt >= 0) {
        EXPECT_EQ(value, 1.0f);  // the end value exactly
    }
}

// The "Delay" row, frame by frame: 1 adds no time, 2 and 3 use up the 0.5 s delay, 4 to 7 give
// 0.25, 0.5, 0.75 and 1, so it completes at 7. "DelayAtHalfSpeed" moves 0.125 s a frame: the delay
// ends at frame 3 and eight more frames end at 11.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTiming,
    ::testing::Values(TimingCase{"Scaled", 1.0f, false, 0.0f, {0, 0.25f, 0.5f, 0.75f, 1}, 5},
                      TimingCase{"HalfSpeed", 0.5f, false, 0.0f, {0, 0.125f, 0.25f, 0.375f, 0.5f}, 9},
                      TimingCase{"UnscaledAtHalfSpeed", 0.5f, true, 0.0f, {0, 0.25f, 0.5f, 0.75f, 1}, 5},
                      TimingCase{"FrozenAtZero", 0.0f, false, 0.0f, {0, 0, 0, 0, 0}, -1},
                      TimingCase{"UnscaledAtZero", 0.0f, true, 0.0f, {0, 0.25f, 0.5f, 0.75f, 1}, 5},
                      TimingCase{"Delay", 1.0f, false, 0.5f, {0, 0, 0, 0.25f, 0.5f}, 7},
                      TimingCase{"DelayUnscaledAtZero", 0.0f, true, 0.5f, {0, 0, 0, 0.25f, 0.5f}, 7},
                      TimingCase{"DelayFrozenAtZero", 0.0f, false, 0.5f, {0, 0, 0, 0, 0}, -1},
                      TimingCase{"DelayAtHalfSpeed", 0.5f, false, 0.25f, {0, 0, 0, 0.125f, 0.25f}, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DelayedTweenCapturesItsStartWhenTheDelayEnds) {
    // Sequencing by delay: the second tween starts from where the first left the value.
    tween::to([this] { return value; }, [this](float v) { value = v; }, 2.0f, 0.5f).ease(Ease::Linear);
    // This delay runs out on frame 3, the same frame in which the first tween reaches 2. The first
    // was created earlier and has already written, so 2 is captured as the start and frames 4 and
    // 5 give 3 and 4. A start captured at creation would be 0 and make the value jump back.
    valueTween(4.0f, 0.5f).ease(Ease::Linear).delay(0.5f);
    std::vector<float> trace;
    for (int f = 0; f < 6; ++f) {
        eng->frame(0.25);
        trace.push_back(value);
    }
    EXPECT_EQ(trace, (std::vector<float>{0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(completedAt, 5);
}

TEST_F(TweenTest, StartValueSetAfterCreationInTheSameFrameIsHonoured) {
    SceneObject* obj = eng->scene().createObject("obj");
    tween::localMoveXTo(obj, 10.0f, 1.0f).ease(Ease::Linear);
    // Set after the tween exists but before its first advance, so x starts from 2 and not from 0.
    // Two later frames reach half way: 2 + (10 - 2) * 0.5 = 6.
    obj->transform().setLocalPosition({2.0f, 5.0f, 7.0f});
    eng->frame(0.25);
    EXPECT_EQ(obj->transform().localPosition(), glm::vec3(2.0f, 5.0f, 7.0f));
    eng->frame(0.25);
    eng->frame(0.25);
    EXPECT_EQ(obj->transform().localPosition(), glm::vec3(6.0f, 5.0f, 7.0f));  // only x moves
}

// ---- eases ----

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, ValueAtKnownPoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(easeValue(c.ease, c.t), c.expected, 1e-5f) << easeName(c.ease) << " at " << c.t;
}

// The OutBounce points fall on different arcs of the curve, with 1 / 2.75 at the joint where the
// first arc touches 1. InBounce mirrors it: the value at 0.8 is 1 minus OutBounce at 0.2, which is
// 7.5625 * 0.04 = 0.3025.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenEase,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.25f, 0.4375f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutQuad, 0.5f, 0.5f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
                      EaseCase{Ease::OutBounce, 1.0f / 2.75f, 1.0f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.8f, 0.94f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InBounce, 0.8f, 1.0f - 0.3025f}));

TEST(TweenEaseNames, EveryNameRoundTripsAndEveryCurveIsPinnedAtItsEnds) {
    const char* names[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
        "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
        "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
        "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
    for (const char* n : names) {
        auto e = easeFromName(n);
        ASSERT_TRUE(e.has_value()) << n;
        EXPECT_EQ(easeName(*e), n);
        // Exact equality on purpose: a curve that ends a rounding error away from 1 would leave
        // its property just off the end value.
        EXPECT_EQ(easeValue(*e, 0.0f), 0.0f) << n;
        EXPECT_EQ(easeValue(*e, 1.0f), 1.0f) << n;
        // Guards against curves that are pinned at 0 and 1 but jump right beside them. The
        // tolerance leaves room for steep ends: OutCirc at 1e-6 is already about 0.0014.
        EXPECT_NEAR(easeValue(*e, 1.0f - 1e-6f), 1.0f, 0.01f) << n << " is continuous at the end";
        EXPECT_NEAR(easeValue(*e, 1e-6f), 0.0f, 0.01f) << n << " is continuous at the start";
    }
    // The lookup is case-sensitive, and an unknown or empty name gives an empty optional rather
    // than a default ease.
    EXPECT_FALSE(easeFromName("outquad").has_value());
    EXPECT_FALSE(easeFromName("").has_value());
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    valueTween(1.0f, 1.0f);
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    // Half way through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where Linear would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

// ---- completion ----

TEST_F(TweenTest, ZeroDurationCompletesOnceInTheNextTweenPhase) {
    value = 3.0f;  // already at the end value: still not synchronous
    // Declared before the tween so that the completion can capture it by reference and both read
    // and overwrite it.
    TweenHandle h;
    h = valueTween(3.0f, 0.0f).onComplete([&] {
        ++completions;
        EXPECT_FALSE(h.active());  // finished before its completion runs
        h = TweenHandle{};         // the usual "forget my handle" completion
    });
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(h.active());
    eng->frame(0.0);  // even a zero delta advances it
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.active());
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    EXPECT_EQ(completions, 1);
    // Finished tweens leave the manager's count as well; they do not linger as inactive entries.
    EXPECT_EQ(eng->tweens().activeCount(), 0u);
}

TEST_F(TweenTest, ExceptionInACompletionIsContained) {
    // Created first, so it throws before the next tween has had its turn in the same frame. That
    // tween must still write its end value and complete.
    tween::to([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).onComplete([] { throw std::runtime_error("boom"); });
    valueTween(1.0f, 0.0f);
    eng->frame(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, LaterTweenOnTheSamePropertyWritesLast) {
    tween::to([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f).ease(Ease::Linear);
    tween::to([this] { return value; }, [this](float v) { value = v; }, -10.0f, 1.0f).ease(Ease::Linear);
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    // Each tween keeps the start it captured, 0, and does not read the value again. On frame 3 the
    // first writes 5, then the second writes -5 over it.
    EXPECT_NEAR(value, -5.0f, 1e-5f);
}

// ---- kill ----

struct KillCase {
    const char* name;
    bool complete;
    float valueAfterKill;
    // Expected count both right after the kill and after eight more frames, so a late callback
    // fails the test too.
    int completions;
};

class TweenKill : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, StopsWhereItIsOrJumpsToTheEnd) {
    const KillCase& c = GetParam();
    TweenHandle h = valueTween(8.0f, 1.0f).ease(Ease::Linear);
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    ASSERT_NEAR(value, 4.0f, 1e-5f);
    h.kill(c.complete);
    EXPECT_NEAR(value, c.valueAfterKill, 1e-5f);
    EXPECT_EQ(completions, c.completions);  // synchronous with the kill
    EXPECT_FALSE(h.active());
    // In the WithoutCompletion case this would move the value from 4 to 8 and call back if the
    // handle still reached its tween.
    h.kill(true);  // a finished handle ignores further kills
    for (int f = 0; f < 8; ++f) eng->frame(0.25);
    EXPECT_NEAR(value, c.valueAfterKill, 1e-5f);
    EXPECT_EQ(completions, c.completions);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenKill,
                         ::testing::Values(KillCase{"WithoutCompletion", false, 4.0f, 0},
                                           KillCase{"WithCompletion", true, 8.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillBeforeTheFirstAdvance) {
    value = 1.0f;
    TweenHandle done = valueTween(5.0f, 1.0f).relative();
    done.complete();  // captures the start now: relative end is 1 + 5
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(completions, 1);
    // With zero duration this would write 100 on the very next frame, so the kill has to take
    // effect before the first advance.
    TweenHandle dropped = valueTween(100.0f, 0.0f);
    dropped.kill();
    eng->frame(0.25);
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(completions, 1);
    TweenHandle{}.kill(true);  // a null handle
}

TEST_F(TweenTest, KillFromInsideAnotherCompletion) {
    // Tweens run in creation order: `before` has already advanced this frame when `killer` completes, `after`
    // has not. Neither may run again nor call back; the tween the completion starts waits for the next frame.
    float before = 0.0f, after = 0.0f, started = 0.0f, completedOther = 0.0f;
    int calls = 0;
    TweenHandle hBefore =
        tween::to([&] { return before; }, [&](float v) { before = v; }, 1.0f, 1.0f).ease(Ease::Linear).onComplete([&] {
            ++calls;
        });
    TweenHandle hOther = tween::to([&] { return completedOther; }, [&](float v) { completedOther = v; }, 9.0f, 1.0f);
    // Assigned only after the killer is created: the killer's completion must hold a reference to
    // it, while the tween itself must come later in creation order.
    TweenHandle hAfter;
    TweenHandle hKiller = tween::to([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f).onComplete([&] {
        hBefore.kill();
        hAfter.kill();
        // Completing another tween from here writes its end value 9 and runs its callback at once,
        // nested inside this completion.
        hOther.kill(true);
        // Added while the tweens are being advanced. Even with zero duration it must not run in
        // the current pass, so `started` stays 0 until frame 4.
        tween::to([&] { return started; }, [&](float v) { started = v; }, 1.0f, 0.0f).onComplete([&] { ++calls; });
        hKiller.kill(true);  // itself: already finished, a no-op
    });
    hAfter =
        tween::to([&] { return after; }, [&](float v) { after = v; }, 1.0f, 1.0f).ease(Ease::Linear).onComplete([&] {
            ++calls;
        });
    hOther.onComplete([&] { ++calls; });

    eng->frame(0.25);
    eng->frame(0.25);
    // The killer lasts 0.5 s, so it captures on frame 1 and finishes on frame 3. By then `before`
    // has moved twice, to 0.5, and `after` once, to 0.25.
    eng->frame(0.25);  // killer completes here
    EXPECT_NEAR(before, 0.5f, 1e-5f);
    EXPECT_NEAR(after, 0.25f, 1e-5f);  // `after` was killed before its turn in this pass
    EXPECT_EQ(completedOther, 9.0f);
    EXPECT_EQ(calls, 1);  // hOther's completion only
    EXPECT_EQ(started, 0.0f);
    eng->frame(0.25);
    EXPECT_EQ(started, 1.0f);
    EXPECT_EQ(calls, 2);
    // Enough frames for both killed tweens to have finished had they still been running, which
    // would show in the values and in `calls`.
    for (int f = 0; f < 6; ++f) eng->frame(0.25);
    EXPECT_NEAR(before, 0.5f, 1e-5f);
    EXPECT_NEAR(after, 0.25f, 1e-5f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, KillAllOfAnObjectCoversItsTransformAndComponents) {
    SceneObject* obj = eng->scene().createObject("obj");
    auto* image = obj->add<ui::Image>();
    SceneObject* other = eng->scene().createObject("other");
    TweenHandle move = tween::localMoveTo(obj, {1, 2, 3}, 1.0f);
    TweenHandle fill = tween::fillTo(image, 0.0f, 1.0f);
    TweenHandle keep = tween::scaleTo(other, 2.0f, 1.0f);
    eng->frame(0.25);
    // The object is not the direct target of the fill, whose target is the Image, so the match has
    // to go from a component to its owner.
    eng->tweens().killAllOf(obj);
    EXPECT_FALSE(move.active());
    EXPECT_FALSE(fill.active());
    EXPECT_TRUE(keep.active());
    TweenHandle fade = tween::fadeTo(image, 0.0f, 1.0f);
    // Takes a component here, and completes instead of dropping: the alpha reaches 0 although no
    // frame has run since the fade was created.
    eng->tweens().killAllOf(image, true);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_TRUE(keep.active());
}

// ---- dead targets ----

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    SceneObject* obj = eng->scene().createObject("obj");
    auto* image = eng->scene().createObject("img")->add<ui::Image>();
    auto* owner = eng->scene().createObject("owner");
    float bound = 0.0f;
    TweenHandle move = tween::moveTo(obj, {10, 0, 0}, 1.0f).onComplete([this] { ++completions; });
    TweenHandle path = tween::pathTo(obj, {{1, 1, 0}, {2, 0, 0}}, 1.0f).onComplete([this] { ++completions; });
    TweenHandle fill = tween::fillTo(image, 0.0f, 1.0f).onComplete([this] { ++completions; });
    // A tween made from plain callbacks has no target of its own; boundTo ties its life to
    // `owner`. Inside this test the handle's name hides the fixture's float.
    TweenHandle value =
        tween::to([&] { return bound; }, [&](float v) { bound = v; }, 1.0f, 1.0f).boundTo(owner).onComplete([this] {
            ++completions;
        });
    eng->frame(0.25);
    eng->frame(0.25);
    eng->scene().destroy(obj);
    eng->scene().destroy(image->object());
    eng->scene().destroy(owner);
    // Checked before the next frame: the handle reports the death at once, not when the manager
    // next advances the tween.
    EXPECT_FALSE(move.active());
    EXPECT_FALSE(fill.active());
    move.kill(true);  // completing a dead target's tween calls nothing back either
    // Taken after the destruction, so any later write through the setter shows as a difference,
    // even one too small to finish the tween.
    float boundAtDeath = bound;
    for (int f = 0; f < 8; ++f) eng->frame(0.25);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(bound, boundAtDeath);
    EXPECT_FALSE(value.active());
    EXPECT_EQ(eng->tweens().activeCount(), 0u);
}

TEST_F(TweenTest, InactiveTargetKeepsMoving) {
    SceneObject* obj = eng->scene().createObject("obj");
    obj->setActive(false);
    tween::localMoveYTo(obj, 4.0f, 0.5f).onComplete([this] { ++completions; });
    // Three frames are one for the capture and two for the 0.5 s, so the tween runs its normal
    // course although its object is inactive.
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    EXPECT_EQ(obj->transform().localPosition().y, 4.0f);
    EXPECT_EQ(completions, 1);
}

// ---- transforms ----

TEST_F(TweenTest, RelativeRotationKeepsEveryTurn) {
    SceneObject* obj = eng->scene().createObject("obj");
    // 450 degrees is a full turn plus 90. Each frame adds 112.5, and the last reads back as 450 -
    // 360 = 90. Interpolating between the start and end orientation would lose the full turn.
    tween::rotateTo(obj, {0, 0, 450}, 1.0f).relative().ease(Ease::Linear);
    std::vector<float> z;
    for (int f = 0; f < 5; ++f) {
        eng->frame(0.25);
        z.push_back(obj->transform().localEuler().z);
    }
    std::vector<float> expected{0, 112.5f, 225, 337.5f, 90};  // read back normalised; the shortest way is 0..90
    ASSERT_EQ(z.size(), expected.size());
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], expected[i], 1e-3f) << "frame " << i + 1;
}

TEST_F(TweenTest, WorldMoveAndScaleUnderAParent) {
    SceneObject* parent = eng->scene().createObject("parent");
    parent->transform().setLocalPosition({100, 0, 0});
    parent->transform().setLocalScale(glm::vec3(2.0f));
    SceneObject* child = eng->scene().createObject("child", parent);
    // The target is in world space but the transform stores local values, so the parent has to be
    // undone: (110 - 100) / 2 = 5 for local x.
    tween::moveTo(child->transform(), {110, 4, 0}, 0.5f);
    // Scale is local, unlike the move: the parent's factor of 2 has no part in it, and x and y
    // stay 1.
    tween::scaleZTo(child, 3.0f, 0.5f);
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    glm::vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 110.0f, 1e-4f);
    EXPECT_NEAR(world.y, 4.0f, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().x, 5.0f, 1e-4f);
    EXPECT_EQ(child->transform().localScale(), glm::vec3(1, 1, 3));
}

TEST_F(TweenTest, InterfaceTargetsReachTheirEndValues) {
    SceneObject* obj = eng->scene().createObject("ui");
    auto* image = obj->add<ui::Image>();
    auto* text = obj->add<ui::Text>();
    auto* group = obj->add<ui::CanvasGroup>();
    auto* rect = obj->add<ui::RectTransform>();
    rect->anchoredPosition = {5.0f, 6.0f};
    tween::fadeTo(image, 0.25f, 0.5f);
    tween::fadeTo(text, 0.0f, 0.5f);
    tween::fadeTo(group, 0.5f, 0.5f).unscaled();
    tween::fillTo(image, 0.125f, 0.5f);
    // This tween and the next share one vec2, so each may write just its own component. Storing a
    // whole captured vector would undo the other's progress.
    tween::anchorXTo(rect, 750.0f, 0.5f).ease(Ease::Linear);
    // Relative to the y captured on the first advance: 6 + (-2) = 4.
    tween::anchorYTo(rect, -2.0f, 0.5f).relative();
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 0.25f));  // only the alpha changes
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(group->alpha, 0.5f);
    EXPECT_EQ(image->fillAmount, 0.125f);
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(750.0f, 4.0f));
}

// ---- paths ----

TEST_F(TweenTest, PathPassesThroughEveryWaypointAtConstantSpeed) {
    SceneObject* obj = eng->scene().createObject("obj");
    obj->transform().setPosition({0, 0, 0});
    // Uneven spans and a sharp turn: a curve driven by the spline parameter would speed up on the long span.
    std::vector<glm::vec3> points{{1, 0, 0}, {1, 3, 0}, {6, 3, 2}, {6, 0, 2}};
    tween::pathTo(obj, points, 4.0f).ease(Ease::Linear).onComplete([this] { ++completions; });
    const int steps = 400;  // 0.01 s frames: float deltas that do not sum to exactly 4 s
    std::vector<glm::vec3> pos;
    // One pass more than `steps`, because the first frame captures the start. Completion has to
    // land on the last pass: finishing a frame early would leave a final step of length 0 and fail
    // the speed check below.
    for (int f = 0; f <= steps; ++f) {
        eng->frame(4.0 / steps);
        pos.push_back(obj->transform().position());
    }
    EXPECT_EQ(pos.front(), glm::vec3(0, 0, 0));  // starts from where the object was
    EXPECT_EQ(pos.back(), points.back());        // ends exactly on the last waypoint
    EXPECT_EQ(completions, 1);

    std::vector<float> stepLength;
    for (size_t i = 1; i < pos.size(); ++i) stepLength.push_back(glm::length(pos[i] - pos[i - 1]));
    float total = 0.0f;
    for (float s : stepLength) total += s;
    float mean = total / static_cast<float>(stepLength.size());
    // Compares each step with the average, not with a length worked out from the curve, so the
    // test does not depend on the exact spline. The 3% covers chords cutting corners and errors in
    // measuring length.
    for (size_t i = 0; i < stepLength.size(); ++i) ASSERT_NEAR(stepLength[i], mean, mean * 0.03f) << "step " << i;

    for (auto& p : points) {
        float nearest = 1e9f;
        for (auto& q : pos) nearest = std::min(nearest, glm::length(q - p));
        // Samples lie one step apart along the path, so a waypoint on the curve is at most about
        // half a step from the nearest one; 0.51 adds a little room for rounding.
        EXPECT_LT(nearest, mean * 0.51f) << p.x << "," << p.y << "," << p.z;
    }
    // A curve, not the polyline: along the second span it bows away from the straight segment.
    float offLine = 0.0f;
    // The bounds pick out the span from (1, 0, 0) to (1, 3, 0) and skip its ends, where any path
    // through the waypoints meets the line. On the straight segment x is 1 and z is 0, so the sum
    // would be 0.
    for (auto& q : pos)
        if (q.x < 3.0f && q.y > 0.3f && q.y < 2.7f) offLine = std::max(offLine, std::abs(q.x - 1.0f) + std::abs(q.z));
    EXPECT_GT(offLine, 0.01f);
}

TEST_F(TweenTest, PathEaseShapesTheFractionOfLength) {
    SceneObject* obj = eng->scene().createObject("obj");
    tween::pathTo(obj, {{10, 0, 0}}, 1.0f).ease(Ease::InOutQuad);
    eng->frame(0.25);
    eng->frame(0.25);
    // The ease acts on the share of the length covered, not on each span: InOutQuad(0.25) is 2 *
    // 0.0625 = 0.125, and 0.125 of 10 units is 1.25.
    EXPECT_NEAR(obj->transform().position().x, 1.25f, 1e-4f);  // InOutQuad(0.25) of a straight 10-unit path
    for (int f = 0; f < 3; ++f) eng->frame(0.25);
    EXPECT_EQ(obj->transform().position(), glm::vec3(10, 0, 0));
}

}  // namespace
