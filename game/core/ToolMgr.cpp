/*
 * Formats large numbers, durations and colours as text, parses hex colours, and offers random,
 * interpolation and rotation helpers. The two number formatters share one path: divideDown scales
 * the value by thousands and counts the divisions, and GetUnit turns that count into a suffix from
 * the RefUnits table. Random draws come from the engine's generator. The methods keep no state of
 * their own here, so they need no call order among themselves.
 */
#include "game/core/ToolMgr.h"

#include <cmath>

#include "engine/text/Text.h"
#include "game/config/RefUnits.h"

namespace game {

namespace {

// A finite double is below any threshold above zero after about 210 divisions by 1000; the cap keeps even a
// threshold of zero (a very negative unitCount) from looping.
constexpr int kMaxDivisions = 256;

// Here unitCount is how many integer digits a value may have before it is scaled: 3 gives 1000,
// while 5 gives 100000, so 25000 stays whole.
double thresholdOf(int unitCount) { return unitCount == 3 ? 1000.0 : std::pow(10.0, unitCount); }

// Divides by 1000 until below the threshold; returns the number of divisions.
int divideDown(double& num, int unitCount) {
    const double threshold = thresholdOf(unitCount);
    int k = 0;
    // For 1234567 and a threshold of 1000 this gives 1234.567, then 1.234567, and returns 2.
    // Negative values are below a positive threshold at once and stay unscaled.
    while (num >= threshold && k < kMaxDivisions) {
        num /= 1000.0;
        ++k;
    }
    return k;
}

// Truncates toward zero into the int range; NaN reads as 0.
int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

template <class I>
I lerp(I a, I b, float t) {
    // NaN compares false to both bounds: it stays at the start.
    if (!(t > 0.0f)) return a;
    if (t >= 1.0f) return b;
    // Working in double avoids integer overflow in b - a. The step is truncated, not the sum, so
    // the result leans toward the start in both directions: 0 to 10 at 0.25 gives 2, and 10 to 0
    // gives 8.
    const double step = (static_cast<double>(b) - static_cast<double>(a)) * static_cast<double>(t);
    return static_cast<I>(static_cast<double>(a) + std::trunc(step));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// getFloat affects only values below the threshold; scaled ones always get two decimals, so
// 1234567 becomes 1.23 plus the suffix for two divisions. NaN and infinity are returned as plain
// text before any scaling.
std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) const {
    if (!std::isfinite(num)) return engine::text::toText(num);
    if (num < thresholdOf(unitCount)) return engine::text::formatNumber(num, getFloat ? "#0.0" : "#0");
    const int k = divideDown(num, unitCount);
    return engine::text::formatNumber(num, "#0.00") + GetUnit(k);
}

std::string ToolMgr::ACNumToRound(double num, int unitCount) const {
    if (!std::isfinite(num)) return engine::text::toText(num);
    // Small values need no branch of their own: the count is 0 and GetUnit then returns empty
    // text.
    const int k = divideDown(num, unitCount);
    return engine::text::formatNumber(num, "0") + GetUnit(k);
}

std::string ToolMgr::GetUnit(int Units) const {
    // Units counts divisions from 1 while table rows start at 0, so two divisions read row 1.
    // Counts outside the accepted range give no suffix.
    if (Units < 1 || Units >= static_cast<int>(RefUnits::cacheMap().size())) return {};
    const RefUnits* row = RefUnits::GetRef(Units - 1);
    return row ? row->Part : std::string();
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) const {
    // Only an exact zero becomes dashes; 0.5 is truncated later and shows as 00:00.
    if (_second == 0.0f && !containZero) return "--:--";
    const int s = truncateToInt(_second);
    const int minutes = s / 60;
    const int seconds = s % 60;
    // Minutes are padded below 600 seconds and run past 59 without an hours part: 75.9 gives 01:15
    // and 3725 gives 62:05.
    std::string minuteText = (s < 600 ? "0" : "") + engine::text::toText(minutes);
    std::string secondText = (seconds < 10 ? "0" : "") + engine::text::toText(seconds);
    return minuteText + ":" + secondText;
}

// Both ends can be drawn, unlike Range, which passes max on unchanged: 1 and 6 here become
// range(1, 7).
int ToolMgr::RangeWithMax(int min, int max) const {
    auto& random = engine::Engine::current().random();
    if (max == std::numeric_limits<int>::max()) {
        // [min, INT_MAX] cannot be written half-open; shift the range down by one and back up.
        if (min == std::numeric_limits<int>::min()) return static_cast<int>(random.next());
        return random.range(min - 1, max) + 1;
    }
    return random.range(min, max + 1);
}

int ToolMgr::Range(int min, int max) const { return engine::Engine::current().random().range(min, max); }

bool ToolMgr::RangeTrueOrFalse() const { return engine::Engine::current().random().value() >= 0.5f; }

int ToolMgr::Lerp(int a, int b, float t) { return lerp(a, b, t); }

long ToolMgr::Lerp(long a, long b, float t) { return lerp(a, b, t); }

// Needs a leading # and 3, 4, 6 or 8 digits; with 3 or 6, alpha stays 1. Failure is logged and
// returns all zeros, the same value as a valid #00000000, so callers cannot tell them apart by the
// result.
glm::vec4 ToolMgr::HexToColor(std::string_view hex) const {
    auto fail = [&] {
        engine::logError("Hex " + std::string(hex) + " To Color Failed!");
        return glm::vec4(0.0f);
    };
    if (hex.empty() || hex[0] != '#') return fail();
    std::string_view digits = hex.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return fail();
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    glm::vec4 color(0.0f, 0.0f, 0.0f, 1.0f);
    for (size_t c = 0; c < channels; ++c) {
        int value;
        if (shortForm) {
            const int d = hexDigit(digits[c]);
            if (d < 0) return fail();
            value = d * 17;  // "F" is "FF"
        } else {
            const int hi = hexDigit(digits[2 * c]);
            const int lo = hexDigit(digits[2 * c + 1]);
            if (hi < 0 || lo < 0) return fail();
            value = hi * 16 + lo;
        }
        color[static_cast<glm::length_t>(c)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

// Writes six digits without # or alpha, so the # must be added before HexToColor accepts the text.
// Clamping keeps a channel such as 1.5 inside the digit table; 0.5 rounds to 128 and gives 80.
std::string ToolMgr::ColorToHex(const glm::vec4& color) const {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int c = 0; c < 3; ++c) {
        const float v = std::clamp(color[c], 0.0f, 1.0f);
        const int byte = static_cast<int>(std::lround(v * 255.0f));
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

// Rotates by degrees in the x-z plane when yAxis is set, otherwise in x-y; the remaining
// coordinate is kept. Turning (1, 0, 0) by 90 about the origin gives about (0, 0, 1) or (0, 1, 0).
glm::vec3 ToolMgr::GetRotPos(glm::vec3 pos1, glm::vec3 centerPos, float angle, bool yAxis) {
    const float a = glm::radians(angle);
    const float cosA = std::cos(a);
    const float sinA = std::sin(a);
    const float dx = pos1.x - centerPos.x;
    glm::vec3 out = pos1;
    if (yAxis) {
        const float dz = pos1.z - centerPos.z;
        out.x = centerPos.x + dx * cosA - dz * sinA;
        out.z = centerPos.z + dx * sinA + dz * cosA;
    } else {
        const float dy = pos1.y - centerPos.y;
        out.x = centerPos.x + dx * cosA - dy * sinA;
        out.y = centerPos.y + dx * sinA + dy * cosA;
    }
    return out;
}

}  // namespace game
