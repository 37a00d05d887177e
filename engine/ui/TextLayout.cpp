#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine::ui {

char32_t decodeUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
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
            if (w + g[k].advance > maxWidth + 1e-3f && k > start && g[k].cp != ' ') break;
            w += g[k].advance;
        }
        if (k == g.size()) {
            out.emplace_back(start, k);
            break;
        }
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

TextLayoutResult layoutText(std::string_view text, const Rect& rect, const TextLayoutParams& p,
                            const FontMetrics& metrics) {
    TextLayoutResult res;
    std::vector<std::pair<std::string, float>> lines;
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
        widest = std::max(widest, widthOf(glyphs, 0, glyphs.size()));
        std::vector<std::pair<size_t, size_t>> ranges;
        wrapParagraph(glyphs, rect.width(), p.wrap, ranges);
        for (auto [a, z] : ranges) {
            size_t from = a < glyphs.size() ? glyphs[a].begin : para.size();
            size_t to = z > a ? glyphs[z - 1].end : from;
            lines.emplace_back(std::string(para.substr(from, to - from)), widthOf(glyphs, a, z));
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    float lh = metrics.lineHeight(p.fontSize) * p.lineSpacing;
    res.preferredSize = {widest, lh * static_cast<float>(lines.size())};
    if (p.verticalOverflow == TextOverflow::Truncate) {
        size_t fit = lh > 0 ? static_cast<size_t>((rect.height() + 1e-3f) / lh) : lines.size();
        if (lines.size() > fit) lines.resize(fit);
    }
    int a = static_cast<int>(p.alignment);
    int col = a % 3, row = a / 3;
    float blockH = lh * static_cast<float>(lines.size());
    float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + blockH * 0.5f : rect.min.y + blockH;
    float ascent = metrics.ascent(p.fontSize);
    for (size_t i = 0; i < lines.size(); ++i) {
        float w = lines[i].second;
        float x = col == 0 ? rect.min.x : col == 1 ? rect.center().x - w * 0.5f : rect.max.x - w;
        float baseline = top - lh * static_cast<float>(i) - ascent;
        res.lines.push_back({std::move(lines[i].first), {x, baseline}, w});
    }
    return res;
}

}  // namespace engine::ui
