#pragma once

#include <memory>

namespace engine::ui {

// Glyph measures for text layout, in pixels for a font size in pixels. The renderer installs real font
// metrics; headless runs use the fixed-advance fallback so layout and hit tests behave the same everywhere.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float advance(char32_t codepoint, float fontSize) const = 0;
    virtual float lineHeight(float fontSize) const = 0;
    // Baseline distance below the top of a line.
    virtual float ascent(float fontSize) const = 0;
};

// Every glyph half the font size wide (CJK full width, combining marks zero), lines 1.2 × the size.
class FixedFontMetrics : public FontMetrics {
public:
    float advance(char32_t codepoint, float fontSize) const override;
    float lineHeight(float fontSize) const override { return fontSize * 1.2f; }
    float ascent(float fontSize) const override { return fontSize; }

    static std::shared_ptr<const FontMetrics> shared();
};

}  // namespace engine::ui
