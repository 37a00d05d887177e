/*
 * Estimates character widths without a font: combining marks and newlines take none, wide
 * characters a full font size and the rest half.
 */
#include "engine/ui/FontMetrics.h"

namespace engine::ui {

namespace {
bool combiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
}
}  // namespace

// At size 20, a Latin letter advances 10 and a Hangul syllable 20.
float FixedFontMetrics::advance(char32_t c, float fontSize) const {
    if (combiningMark(c) || c == '\n') return 0.0f;
    return wide(c) ? fontSize : fontSize * 0.5f;
}

std::shared_ptr<const FontMetrics> FixedFontMetrics::shared() {
    static const auto metrics = std::make_shared<const FixedFontMetrics>();
    return metrics;
}

}  // namespace engine::ui
