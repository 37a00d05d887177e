#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// clang-format off
#define STRATA_TEXT_ALIGNMENTS(X)                                                                  \
    X(UpperLeft, 0) X(UpperCenter, 1) X(UpperRight, 2) X(MiddleLeft, 3) X(MiddleCenter, 4) X(MiddleRight, 5) \
    X(LowerLeft, 6) X(LowerCenter, 7) X(LowerRight, 8)
// clang-format on
STRATA_DEFINE_ENUM(TextAlignment, STRATA_TEXT_ALIGNMENTS)

// Vertical overflow: Truncate drops the lines that do not fit the rect entirely; Overflow keeps them.
// clang-format off
#define STRATA_TEXT_OVERFLOWS(X) X(Overflow, 0) X(Truncate, 1)
// clang-format on
STRATA_DEFINE_ENUM(TextOverflow, STRATA_TEXT_OVERFLOWS)

struct TextLine {
    std::string text;     // UTF-8, without the break
    glm::vec2 origin{0};  // left end of the baseline
    float width = 0;
    size_t start = 0;  // byte offset of `text` in the tag-free string (see parseColourTags)
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    glm::vec2 preferredSize{0.0f};  // unwrapped width of the widest line, height of all lines
};

struct TextLayoutParams {
    float fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    TextOverflow verticalOverflow = TextOverflow::Overflow;
    float lineSpacing = 1.0f;
};

// A coloured stretch of the tag-free string: bytes [begin, end) draw in `colour` instead of the text's own.
struct ColourRun {
    size_t begin = 0;
    size_t end = 0;
    glm::vec4 colour{1.0f};
};

struct RichText {
    std::string plain;            // the text with its colour tags taken out
    std::vector<ColourRun> runs;  // in order, not overlapping
};

// Takes the colour tags "<color=#RRGGBB>" / "<color=#RRGGBBAA>" ... "</color>" out of the text. Tags nest
// (the innermost colour wins); an unclosed tag colours to the end. Anything else in angle brackets, and a
// "</color>" with nothing open, stays literal text.
RichText parseColourTags(std::string_view text);

// Breaks UTF-8 text at "\n" and, when wrapping, at spaces to fit the rect's width (a word wider than the
// rect breaks between characters), then places the lines in the rect by the alignment. Units are whatever
// the rect and font size use (screen pixels in the draw list). Colour tags are taken out first, so they
// take no room and the lines hold the plain text.
TextLayoutResult layoutText(std::string_view text, const Rect& rect, const TextLayoutParams& params,
                            const FontMetrics& metrics);

// The largest font size from params.fontSize down to minFontSize (whole steps) at which the text fits the rect:
// without wrapping every line fits its width; with wrapping no word has to break between its letters (CJK
// characters each count as a word) and the wrapped lines fit the height. minFontSize when nothing larger fits.
float fitFontSize(std::string_view text, const Rect& rect, const TextLayoutParams& params, float minFontSize,
                  const FontMetrics& metrics);

// Decodes one UTF-8 code point at `i` (advancing it); malformed bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i);

}  // namespace engine::ui
