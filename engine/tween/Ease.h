#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves: each maps progress t in [0, 1] to an eased fraction with f(0) = 0 and f(1) = 1 (Back and
// Elastic overshoot in between). OutQuad is the default of every tween.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction; t is clamped to [0, 1] and the end points are exact.
float easeValue(Ease ease, float t);

// "OutQuad" <-> Ease::OutQuad (exact, case-sensitive names as listed in the enum).
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace engine
