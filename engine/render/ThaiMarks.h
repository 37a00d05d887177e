#pragma once

#include <cstddef>
#include <span>

namespace engine::render {

// Thai writes vowels and tone marks above and below a consonant as zero-width marks. A font draws each mark at
// one fixed height, so a tone mark on its own would float where an upper vowel goes, a mark on a tall consonant
// (ป ฝ ฟ ฬ) would cut through its stem, and a lower vowel would run into the tail of ฎ ฏ. Thai fonts carry the
// moved forms of these glyphs in a private-use block (U+F700 to U+F71A); this picks, for each character of a
// run, the form its neighbours call for:
// - a tone mark with no upper vowel between it and its consonant drops to the upper vowel's height;
// - upper vowels and tone marks on a tall consonant move left, off the stem;
// - a lower vowel under ฎ or ฏ drops below the tail; ญ and ฐ lose their tail over a lower vowel.
// A tone mark before สระอำ (ำ) keeps its raised place above the ring that vowel draws.
// `forms` gets one entry per character of `text` (same size): the character itself where no moved form applies.
void thaiGlyphForms(std::span<const char32_t> text, std::span<char32_t> forms);

}  // namespace engine::render
