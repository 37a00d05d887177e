#pragma once

#include <cstdint>

namespace engine {

// Frame time: one step per frame; the delta is capped at 1/3 s, and the time scale applies to scaled time only.
class FrameClock {
public:
    static constexpr float kMaxDelta = 1.0f / 3.0f;
    static constexpr float kFixedStep = 0.02f;

    // Advances by one frame of `rawSeconds` (measured or injected).
    void step(double rawSeconds);

    float delta() const { return delta_; }                  // scaled, capped
    float unscaledDelta() const { return unscaledDelta_; }  // capped
    double gameTime() const { return gameTime_; }           // sum of scaled deltas
    double unscaledTime() const { return unscaledTime_; }
    double realTime() const { return realTime_; }  // uncapped, since start
    int64_t frame() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

private:
    float delta_ = 0;
    float unscaledDelta_ = 0;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    double realTime_ = 0;
    int64_t frame_ = 0;
    float timeScale_ = 1;
};

}  // namespace engine
