#include "engine/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameClock::step(double rawSeconds) {
    // A broken measurement (NaN, infinite or negative) must not run time backwards or poison the sums.
    if (!std::isfinite(rawSeconds) || rawSeconds < 0) rawSeconds = 0;
    // After a hitch game time moves by the cap only; nothing catches up on later frames.
    unscaledDelta_ = static_cast<float>(std::min(rawSeconds, static_cast<double>(kMaxDelta)));
    delta_ = unscaledDelta_ * timeScale_;
    gameTime_ += delta_;
    unscaledTime_ += unscaledDelta_;
    realTime_ += rawSeconds;
    ++frame_;
}

}  // namespace engine
