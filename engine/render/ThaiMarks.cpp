#include "engine/render/ThaiMarks.h"

namespace engine::render {
namespace {

bool isConsonant(char32_t c) { return c >= 0x0E01 && c <= 0x0E2E; }
bool isTall(char32_t c) { return c == 0x0E1B || c == 0x0E1D || c == 0x0E1F || c == 0x0E2C; }
// ฎ and ฏ keep their tail; a mark below goes under it.
bool hasFixedTail(char32_t c) { return c == 0x0E0E || c == 0x0E0F; }
bool isUpperVowel(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E37) || c == 0x0E47 || c == 0x0E4D; }
bool isLowerVowel(char32_t c) { return c >= 0x0E38 && c <= 0x0E3A; }
bool isToneMark(char32_t c) { return c >= 0x0E48 && c <= 0x0E4C; }

// The upper vowels' forms moved left, for a tall consonant.
char32_t upperLeft(char32_t c) {
    switch (c) {
    case 0x0E31: return 0xF710;
    case 0x0E4D: return 0xF711;
    case 0x0E47: return 0xF712;
    default: return 0xF701 + (c - 0x0E34);  // ิ ี ึ ื
    }
}

}  // namespace

void thaiGlyphForms(std::span<const char32_t> text, std::span<char32_t> forms) {
    char32_t base = 0;        // the consonant the marks since it sit on
    bool upperTaken = false;  // an upper vowel already sits on that consonant
    for (size_t i = 0; i < text.size() && i < forms.size(); ++i) {
        const char32_t c = text[i];
        char32_t form = c;
        if (isConsonant(c)) {
            base = c;
            upperTaken = false;
            const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
            if (isLowerVowel(next)) {
                if (c == 0x0E0D) form = 0xF70F;
                if (c == 0x0E10) form = 0xF700;
            }
        } else if (base != 0 && isUpperVowel(c)) {
            if (isTall(base)) form = upperLeft(c);
            upperTaken = true;
        } else if (base != 0 && isLowerVowel(c)) {
            if (hasFixedTail(base)) form = 0xF718 + (c - 0x0E38);
        } else if (base != 0 && isToneMark(c)) {
            const bool beforeAm = i + 1 < text.size() && text[i + 1] == 0x0E33;
            const char32_t k = c - 0x0E48;
            if (upperTaken || beforeAm)
                form = isTall(base) ? 0xF713 + k : c;
            else
                form = isTall(base) ? 0xF705 + k : 0xF70A + k;
            upperTaken = true;
        } else if (!isLowerVowel(c)) {
            // Anything else (a following vowel, a space, another script) ends the cluster.
            base = 0;
            upperTaken = false;
        }
        forms[i] = form;
    }
}

}  // namespace engine::render
