/*
 * Feeds a FrameClock hand-picked frame lengths and checks the totals it keeps. step() takes the
 * raw seconds of one frame: the raw value goes into real time, a copy capped at 1/3 s goes into
 * unscaled time, and that copy times the time scale goes into game time. Each test builds its own
 * clock, so totals and frame count start from zero.
 */
#include "engine/time/FrameClock.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using engine::FrameClock;

namespace {

TEST(TimeFrameClock, OrdinaryFrameAdvancesEveryClock) {
    FrameClock c;
    c.step(1.0 / 60);
    EXPECT_FLOAT_EQ(c.delta(), 1.0f / 60);
    EXPECT_FLOAT_EQ(c.unscaledDelta(), 1.0f / 60);
    // Compared with delta(), not 1.0 / 60: the float rounding of the delta is too large for a
    // double comparison.
    EXPECT_DOUBLE_EQ(c.gameTime(), c.delta());
    EXPECT_DOUBLE_EQ(c.unscaledTime(), c.unscaledDelta());
    EXPECT_DOUBLE_EQ(c.realTime(), 1.0 / 60);
    EXPECT_EQ(c.frame(), 1);
    EXPECT_FLOAT_EQ(FrameClock::kFixedStep, 0.02f);
}

TEST(TimeFrameClock, HitchIsCappedAndNeverCaughtUp) {
    FrameClock c;
    c.step(2.0);
    EXPECT_FLOAT_EQ(c.delta(), 1.0f / 3);
    EXPECT_FLOAT_EQ(c.unscaledDelta(), 1.0f / 3);
    EXPECT_NEAR(c.gameTime(), 1.0 / 3, 1e-6);
    EXPECT_DOUBLE_EQ(c.realTime(), 2.0);  // real time stays true
    c.step(0.01);
    EXPECT_FLOAT_EQ(c.delta(), 0.01f);  // the next frame is a normal one
    EXPECT_NEAR(c.gameTime(), 1.0 / 3 + 0.01, 1e-6);
    EXPECT_DOUBLE_EQ(c.realTime(), 2.01);
    EXPECT_EQ(c.frame(), 2);
}

TEST(TimeFrameClock, TimeScaleAppliesToScaledTimeOnly) {
    FrameClock c;
    c.setTimeScale(0);
    c.step(0.1);
    c.step(0.5);
    EXPECT_EQ(c.delta(), 0.0f);
    EXPECT_EQ(c.gameTime(), 0.0);  // frozen
    EXPECT_FLOAT_EQ(c.unscaledDelta(), 1.0f / 3);
    EXPECT_NEAR(c.unscaledTime(), 0.1 + 1.0 / 3, 1e-6);
    EXPECT_DOUBLE_EQ(c.realTime(), 0.6);
    EXPECT_EQ(c.frame(), 2);

    c.setTimeScale(2);
    c.step(0.5);  // capped first, then scaled
    // 0.5 is cut to 1/3 and then doubled to 2/3; scaling first would give 1.0, cut to 1/3.
    EXPECT_FLOAT_EQ(c.delta(), 2.0f / 3);
    EXPECT_NEAR(c.gameTime(), 2.0 / 3, 1e-6);

    c.setTimeScale(-1);
    EXPECT_EQ(c.timeScale(), 0.0f);
}

TEST(TimeFrameClock, GameTimeDoesNotDriftOverHoursOfPlay) {
    FrameClock c;
    float floatSum = 0;
    for (int i = 0; i < 60 * 60 * 60; ++i) {  // one hour at 60 frames per second
        c.step(1.0 / 60);
        floatSum += c.delta();
    }
    EXPECT_NEAR(c.gameTime(), 3600.0, 1e-3);
    EXPECT_GT(std::fabs(floatSum - 3600.0f), 1.0f);  // what a float accumulator would have done
    EXPECT_EQ(c.frame(), 216000);
}

TEST(TimeFrameClock, BrokenMeasurementsCountAsAnEmptyFrame) {
    FrameClock c;
    c.step(0.1);
    // A NaN or infinity added once would stay in a running total for good. These add nothing, yet
    // each still counts as a frame: 1 good + 3 bad = 4.
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        c.step(bad);
        EXPECT_EQ(c.delta(), 0.0f);
    }
    EXPECT_NEAR(c.gameTime(), 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(c.realTime(), 0.1);
    EXPECT_EQ(c.frame(), 4);
}

}  // namespace
