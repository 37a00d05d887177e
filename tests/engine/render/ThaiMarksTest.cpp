/*
 * Checks that thaiGlyphForms replaces Thai code points with the positional glyph variants, from
 * U+F700 up, that a mark or consonant needs in its cluster. A table pairs each input with its
 * expected output, and formsOf runs the conversion into a buffer of the same length, so a
 * replacement never changes the number of code points. The last test calls the function directly
 * because it needs an output shorter than its input.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ThaiMarks.h"

using engine::render::thaiGlyphForms;

namespace {

// The result has one slot per input code point. Slots start as U'\0', so one the conversion failed
// to write would show up as a mismatch.
std::u32string formsOf(const std::u32string& text) {
    std::u32string out(text.size(), U'\0');
    thaiGlyphForms(std::span<const char32_t>(text.data(), text.size()), std::span<char32_t>(out.data(), out.size()));
    return out;
}

}  // namespace

// Each case: a cluster as written, and the glyphs a Thai face draws for it.
TEST(ThaiMarks, EachMarkTakesTheFormItsConsonantAndNeighboursCallFor) {
    struct Case {
        const char* name;
        std::u32string text;
        std::u32string forms;
    };
    const Case cases[] = {
        {"a consonant alone", U"\u0E01", U"\u0E01"},
        {"a tone mark alone drops to the upper vowel's height", U"\u0E01\u0E48", U"\u0E01\uF70A"},
        {"each tone mark has its lowered form", U"\u0E01\u0E4B\u0E01\u0E4C", U"\u0E01\uF70D\u0E01\uF70E"},
        {"a tone mark over an upper vowel stays raised", U"\u0E01\u0E34\u0E48", U"\u0E01\u0E34\u0E48"},
        {"a tone mark after a lower vowel still drops", U"\u0E01\u0E38\u0E48", U"\u0E01\u0E38\uF70A"},
        {"a tone mark before sara am stays above its ring", U"\u0E01\u0E49\u0E33", U"\u0E01\u0E49\u0E33"},
        {"an upper vowel on a tall consonant moves off the stem", U"\u0E1B\u0E35", U"\u0E1B\uF702"},
        {"mai han akat on a tall consonant", U"\u0E1F\u0E31", U"\u0E1F\uF710"},
        {"a tone mark on a tall consonant moves left and down", U"\u0E1D\u0E48", U"\u0E1D\uF705"},
        {"a tone over an upper vowel on a tall consonant moves left", U"\u0E2C\u0E34\u0E49", U"\u0E2C\uF701\uF714"},
        {"a lower vowel drops under the tail of tho chada", U"\u0E0E\u0E38", U"\u0E0E\uF718"},
        {"yo ying loses its tail over a lower vowel", U"\u0E0D\u0E39", U"\uF70F\u0E39"},
        {"tho than loses its tail over a lower vowel", U"\u0E10\u0E38", U"\uF700\u0E38"},
        {"a following vowel ends the cluster", U"\u0E01\u0E34\u0E32\u0E48", U"\u0E01\u0E34\u0E32\u0E48"},
        {"each consonant starts its own cluster", U"\u0E01\u0E34\u0E01\u0E48", U"\u0E01\u0E34\u0E01\uF70A"},
        {"a mark with no consonant is left alone", U"\u0E48 \u0E48", U"\u0E48 \u0E48"},
        {"other scripts pass through", U"Ab\u00E9", U"Ab\u00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formsOf(c.text), c.forms);
    }
}

// A shorter output span takes only what fits; the rest of the text is not read past it.
TEST(ThaiMarks, AShortOutputTakesOnlyWhatFits) {
    // Three code points meet two slots: the consonant and its lowered tone mark are written, and
    // the second U+0E01 is dropped. The neighbour rules still apply to the part that fits.
    const std::u32string text = U"\u0E01\u0E48\u0E01";
    std::vector<char32_t> out(2, U'x');
    thaiGlyphForms(std::span<const char32_t>(text.data(), text.size()), out);
    EXPECT_EQ(out, (std::vector<char32_t>{U'\u0E01', U'\uF70A'}));
}
