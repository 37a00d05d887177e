/*
 * Turns tagged UTF-8 text into positioned lines and finds a font size that fits a rect. Colour
 * tags are stripped first, so widths and byte offsets refer to the plain text. Layout then splits
 * it at newlines, decodes each paragraph into measured glyphs, wraps them into ranges and places
 * each line's baseline by the alignment. Font fitting repeats that layout at falling sizes until
 * the result passes.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine::ui {

// Needs i below s.size(). It consumes at least one byte even on bad input, so decoding loops
// always end.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // The lead byte tells how many continuation bytes follow; a stray continuation byte gives -1
    // and decodes to the replacement character.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F, so
    // cp goes 0x2, 0x82, 0x20AC.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // On a cut-off sequence i stays at the offending byte, which is then decoded as the start
        // of the next character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at `i`; returns its length, 0 when it is not one.
size_t openTagAt(std::string_view s, size_t i, glm::vec4& colour) {
    constexpr std::string_view kOpen = "<color=#";
    if (s.substr(i, kOpen.size()) != kOpen) return 0;
    size_t h = i + kOpen.size();
    size_t close = s.find('>', h);
    if (close == std::string_view::npos) return 0;
    size_t digits = close - h;
    if (digits != 6 && digits != 8) return 0;
    // Alpha stays 1 when the tag has just six digits.
    float ch[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < digits / 2; ++k) {
        int hi = hexDigit(s[h + 2 * k]), lo = hexDigit(s[h + 2 * k + 1]);
        if (hi < 0 || lo < 0) return 0;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written after all digits have parsed, so a malformed tag leaves the caller's colour
    // untouched.
    colour = {ch[0], ch[1], ch[2], ch[3]};
    return close + 1 - i;
}

}  // namespace

// Open tags form a stack, and the innermost colours the text. "a<color=#FF0000>b</color>c" gives
// plain "abc" and one red run over bytes 1 to 2, end excluded. Malformed tags, and closing tags
// with nothing open, stay in the text as ordinary characters.
RichText parseColourTags(std::string_view text) {
    constexpr std::string_view kClose = "</color>";
    RichText out;
    if (text.find('<') == std::string_view::npos) {
        out.plain = std::string(text);
        return out;
    }
    out.plain.reserve(text.size());
    std::vector<glm::vec4> open;
    size_t runStart = 0;
    // Ends the stretch coloured by the innermost open tag at the current end of the plain text.
    auto cut = [&] {
        if (!open.empty() && out.plain.size() > runStart) out.runs.push_back({runStart, out.plain.size(), open.back()});
        runStart = out.plain.size();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            glm::vec4 c;
            if (size_t n = openTagAt(text, i, c)) {
                // The outer colour's run has to end before the new colour is pushed, since cut
                // uses the top of the stack.
                cut();
                open.push_back(c);
                i += n;
                continue;
            }
            if (!open.empty() && text.substr(i, kClose.size()) == kClose) {
                cut();
                open.pop_back();
                i += kClose.size();
                continue;
            }
        }
        out.plain.push_back(text[i++]);
    }
    // A tag left open colours the text up to its end.
    cut();
    return out;
}

namespace {

struct Glyph {
    size_t begin, end;  // byte range
    char32_t cp;
    float advance;
};

float widthOf(const std::vector<Glyph>& g, size_t from, size_t to) {
    float w = 0;
    for (size_t k = from; k < to; ++k) w += g[k].advance;
    return w;
}

// Splits one paragraph (no "\n") into line glyph ranges.
void wrapParagraph(const std::vector<Glyph>& g, float maxWidth, bool wrap,
                   std::vector<std::pair<size_t, size_t>>& out) {
    // An empty paragraph still gives one empty range, which keeps blank lines in the layout.
    if (!wrap || g.empty()) {
        out.emplace_back(0, g.size());
        return;
    }
    size_t start = 0;
    while (start < g.size()) {
        float w = 0;
        size_t k = start, lastSpace = std::string::npos;
        for (; k < g.size(); ++k) {
            if (g[k].cp == ' ') lastSpace = k;
            // A space never forces a break, and k > start guarantees each line at least one glyph,
            // so a rect narrower than a glyph cannot loop forever. With unit-wide glyphs and width
            // 5, "hello world" breaks at the 'w' and goes back to the space, giving "hello" and
            // "world".
            if (w + g[k].advance > maxWidth + 1e-3f && k > start && g[k].cp != ' ') break;
            w += g[k].advance;
        }
        if (k == g.size()) {
            out.emplace_back(start, k);
            break;
        }
        // Without a space after the line's start, the break falls inside the word, just before the
        // glyph that did not fit.
        if (lastSpace != std::string::npos && lastSpace > start) {
            out.emplace_back(start, lastSpace);
            start = lastSpace;
        } else {
            out.emplace_back(start, k);
            start = k;
        }
        while (start < g.size() && g[start].cp == ' ') ++start;  // the break eats the spaces
    }
}

}  // namespace

TextLayoutResult layoutText(std::string_view tagged, const Rect& rect, const TextLayoutParams& p,
                            const FontMetrics& metrics) {
    TextLayoutResult res;
    const std::string plain = parseColourTags(tagged).plain;
    const std::string_view text = plain;
    struct Line {
        std::string text;
        float width;
        size_t start;
    };
    std::vector<Line> lines;
    size_t pos = 0;
    float widest = 0;
    while (true) {
        size_t nl = text.find('\n', pos);
        std::string_view para = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        std::vector<Glyph> glyphs;
        for (size_t i = 0; i < para.size();) {
            size_t b = i;
            char32_t cp = decodeUtf8(para, i);
            glyphs.push_back({b, i, cp, metrics.advance(cp, p.fontSize)});
        }
        // Measured before wrapping, so the preferred width is that of the longest unbroken
        // paragraph.
        widest = std::max(widest, widthOf(glyphs, 0, glyphs.size()));
        std::vector<std::pair<size_t, size_t>> ranges;
        wrapParagraph(glyphs, rect.width(), p.wrap, ranges);
        for (auto [a, z] : ranges) {
            // Glyph indices become byte offsets within the paragraph; adding pos makes the line's
            // start an offset into the whole plain text.
            size_t from = a < glyphs.size() ? glyphs[a].begin : para.size();
            size_t to = z > a ? glyphs[z - 1].end : from;
            lines.push_back({std::string(para.substr(from, to - from)), widthOf(glyphs, a, z), pos + from});
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    float lh = metrics.lineHeight(p.fontSize) * p.lineSpacing;
    // Set before truncation, so it reports the height of all the lines, including any dropped
    // below.
    res.preferredSize = {widest, lh * static_cast<float>(lines.size())};
    if (p.verticalOverflow == TextOverflow::Truncate) {
        // Keeps whole lines only: a height of 50 with lines of 16.8 fits 2. A line height of zero
        // or less keeps every line rather than dividing by it.
        size_t fit = lh > 0 ? static_cast<size_t>((rect.height() + 1e-3f) / lh) : lines.size();
        if (lines.size() > fit) lines.resize(fit);
    }
    int a = static_cast<int>(p.alignment);
    // Alignment values run three to a row: 5 gives column 2 and row 1, which is right-aligned and
    // vertically centred.
    int col = a % 3, row = a / 3;
    float blockH = lh * static_cast<float>(lines.size());
    float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + blockH * 0.5f : rect.min.y + blockH;
    float ascent = metrics.ascent(p.fontSize);
    for (size_t i = 0; i < lines.size(); ++i) {
        float w = lines[i].width;
        float x = col == 0 ? rect.min.x : col == 1 ? rect.center().x - w * 0.5f : rect.max.x - w;
        // y points up, so each later line is one line height lower, and the ascent leads from the
        // line's top to its baseline.
        float baseline = top - lh * static_cast<float>(i) - ascent;
        res.lines.push_back({std::move(lines[i].text), {x, baseline}, w, lines[i].start});
    }
    return res;
}

namespace {

// Scripts written without spaces between words: a line may break after any of their characters.
bool breaksAnywhere(char32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF && !(cp >= 0xAC00 && cp <= 0xD7AF); }

bool fits(std::string_view plain, const Rect& rect, const TextLayoutParams& p, const FontMetrics& metrics) {
    const float slack = 1e-3f;
    TextLayoutParams unbounded = p;
    // Truncation would drop lines and make the line count tested below too small.
    unbounded.verticalOverflow = TextOverflow::Overflow;
    const TextLayoutResult laid = layoutText(plain, rect, unbounded, metrics);
    if (laid.preferredSize.y > rect.height() + slack) {
        // One line always counts as fitting its height when it is the only one: a box lower than a line
        // cannot be helped by a smaller font than the minimum.
        if (laid.lines.size() > 1) return false;
    }
    // Unwrapped text must fit by its widest line. Wrapped text is instead checked word by word,
    // because layout would split an overlong word rather than overflow.
    if (!p.wrap) return laid.preferredSize.x <= rect.width() + slack;
    float word = 0;
    for (size_t i = 0; i < plain.size();) {
        const char32_t cp = decodeUtf8(plain, i);
        if (cp == ' ' || cp == '\n') {
            word = 0;
            continue;
        }
        const float w = metrics.advance(cp, p.fontSize);
        // A character that can break anywhere is measured as a unit of its own, and the sum
        // restarts after it.
        word = breaksAnywhere(cp) ? w : word + w;
        if (word > rect.width() + slack) return false;
        if (breaksAnywhere(cp)) word = 0;
    }
    return true;
}

}  // namespace

float fitFontSize(std::string_view text, const Rect& rect, const TextLayoutParams& params, float minFontSize,
                  const FontMetrics& metrics) {
    const std::string plain = parseColourTags(text).plain;
    // The floor is at least 1 and no higher than the starting size, so a minimum above the font
    // size never enlarges the text. From 14 with a minimum of 10, the sizes tried are 14, 13, 12
    // and 11, and 10 is returned unchecked when none of them fits.
    const float floor = std::max(1.0f, std::min(minFontSize, params.fontSize));
    TextLayoutParams p = params;
    while (p.fontSize > floor && !fits(plain, rect, p, metrics)) p.fontSize = std::max(floor, p.fontSize - 1.0f);
    return p.fontSize;
}

}  // namespace engine::ui
