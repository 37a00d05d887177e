#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/DrawListPainter.h"
#include "engine/render/FontStack.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/render/OffscreenGl.h"

using namespace engine::render;
namespace ui = engine::ui;
using engine::platform::Window;
using engine::platform::WindowOptions;

namespace {

constexpr int kW = 96;
constexpr int kH = 48;
const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 1.0f};

struct Px {
    int r, g, b;
};
Px at(const Image& img, int x, int row) {
    auto p = img.rgba(x, row);
    return {p[0], p[1], p[2]};
}
bool isInk(Px p) { return p.r + p.g + p.b > 0; }
bool isWhite(Px p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool isRed(Px p) { return p.r > 200 && p.g < 40 && p.b < 40; }
bool isGreen(Px p) { return p.g > 200 && p.r < 40 && p.b < 40; }

// Columns and rows (image rows, top first) that hold any pixel matching `pred`; empty box = {kW, kH, -1, -1}.
struct Box {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    int count = 0;
};
template <class P>
Box boxOf(const Image& img, P pred) {
    Box b;
    for (int row = 0; row < img.height; ++row) {
        for (int x = 0; x < img.width; ++x) {
            if (!pred(at(img, x, row))) continue;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, row);
            b.y1 = std::max(b.y1, row);
            ++b.count;
        }
    }
    return b;
}

class RenderTextGl : public testing_support::OffscreenGlTest<kW, kH> {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped()) return;
        if (r->fonts()->faceCount() == 0) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    }

    static TextCmd text(const std::string& s) {
        TextCmd t;
        t.text = s;
        t.size = 20;
        t.rect = {{8, 8}, {88, 40}};
        t.alignment = ui::TextAlignment::MiddleLeft;
        t.colour = {1, 1, 1, 1};
        return t;
    }
    Image draw(const TextCmd& t) {
        r->beginFrame(kW, kH, kClear);
        r->drawText(t);
        r->endFrame();
        return r->readPixels();
    }
};

}  // namespace

// The rim shows in the outline colour just around the glyphs, no farther than its width, and the fill stays
// on top in the text colour.
TEST_F(RenderTextGl, OutlineRingsTheGlyphsWithinItsWidth) {
    TextCmd t = text("HI");
    Image plain = draw(t);
    Box ink = boxOf(plain, isInk);
    ASSERT_GT(ink.count, 20);
    EXPECT_EQ(boxOf(plain, isGreen).count, 0);

    t.outline = true;
    t.outlineColour = {0, 1, 0, 1};
    t.outlineWidth = 2;
    Image outlined = draw(t);
    Box rim = boxOf(outlined, isGreen);
    EXPECT_GT(rim.count, 20);
    // The rim reaches out past the plain ink on every side, but by no more than the width (+1 for coverage).
    EXPECT_LT(rim.x0, ink.x0);
    EXPECT_GT(rim.x1, ink.x1);
    EXPECT_LT(rim.y0, ink.y0);
    EXPECT_GT(rim.y1, ink.y1);
    EXPECT_GE(rim.x0, ink.x0 - 3);
    EXPECT_LE(rim.x1, ink.x1 + 3);
    EXPECT_GE(rim.y0, ink.y0 - 3);
    EXPECT_LE(rim.y1, ink.y1 + 3);
    // Every fully white pixel of the plain text is still white: the outline is under the fill.
    for (int row = 0; row < kH; ++row) {
        for (int x = 0; x < kW; ++x) {
            if (plain.rgba(x, row)[0] == 255 && plain.rgba(x, row)[1] == 255) {
                ASSERT_TRUE(isWhite(at(outlined, x, row))) << x << "," << row;
            }
        }
    }

    t.outlineWidth = 0;  // no width, no rim
    EXPECT_EQ(boxOf(draw(t), isGreen).count, 0);
}

// A renderer keeps the layout of a text it drew; whatever changed since, the next frame draws what a renderer that
// never saw the text draws.
TEST_F(RenderTextGl, ATextDrawnAgainWithAChangeDrawsTheChange) {
    struct Case {
        const char* name;
        void (*change)(TextCmd&);
    };
    const Case cases[] = {
        {"the string", [](TextCmd& t) { t.text = "AB 13"; }},
        {"the rect moves",
         [](TextCmd& t) {
             t.rect = {{20, 2}, {96, 34}};
         }},
        {"the rect widens", [](TextCmd& t) { t.rect.max.x = 88; }},
        {"the size", [](TextCmd& t) { t.size = 14; }},
        {"the alignment", [](TextCmd& t) { t.alignment = ui::TextAlignment::LowerRight; }},
        {"wrapping", [](TextCmd& t) { t.wrap = false; }},
        {"the colour",
         [](TextCmd& t) {
             t.colour = {1, 0, 0, 1};
         }},
        {"a colour tag", [](TextCmd& t) { t.text = "AB <color=#00FF00>12</color>"; }},
        {"the outline",
         [](TextCmd& t) {
             t.outline = true;
             t.outlineColour = {0, 1, 0, 1};
         }},
    };
    for (const Case& c : cases) {
        TextCmd before = text("AB 12");
        before.rect = {{8, 2}, {40, 46}};  // two lines
        TextCmd after = before;
        c.change(after);
        draw(before);
        Image again = draw(after);
        std::string err;
        auto fresh = GlRenderer::create(FontStack::load({{FontStack::kLatinFont, 0}}), &err);
        ASSERT_TRUE(fresh) << err;
        fresh->beginFrame(kW, kH, kClear);
        fresh->drawText(after);
        fresh->endFrame();
        EXPECT_EQ(again.pixels, fresh->readPixels().pixels) << c.name;
        EXPECT_NE(again.pixels, draw(before).pixels) << c.name << ": the change shows";
    }
}

// A colour tag draws its stretch in its colour and takes no room: the red text covers exactly the pixels
// the plain word does.
TEST_F(RenderTextGl, ColourTagDrawsItsRunInItsColourAndTakesNoRoom) {
    Image plain = draw(text("red"));
    Image tagged = draw(text("<color=#FF0000>red</color>"));
    Box white = boxOf(plain, isInk);
    Box red = boxOf(tagged, isInk);
    ASSERT_GT(white.count, 20);
    EXPECT_GT(boxOf(tagged, isRed).count, 20);
    EXPECT_EQ(boxOf(tagged, isWhite).count, 0);
    EXPECT_EQ(red.x0, white.x0);
    EXPECT_EQ(red.x1, white.x1);
    EXPECT_EQ(red.count, white.count);

    // Only the tagged stretch changes colour: white left, green right.
    Image mixed = draw(text("II<color=#00FF00>II</color>"));
    Box w = boxOf(mixed, isWhite), g = boxOf(mixed, isGreen);
    ASSERT_GT(w.count, 0);
    ASSERT_GT(g.count, 0);
    EXPECT_LT(w.x1, g.x0);
}

namespace {

struct TagCase {
    const char* name;
    const char* text;
    const char* plain;
    std::vector<ui::ColourRun> runs;
};

}  // namespace

TEST(RenderTextTags, TagsComeOutAndLeaveColouredRuns) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, halfBlue{0, 0, 1, 128.0f / 255.0f};
    const TagCase cases[] = {
        {"no tags", "plain <b> text", "plain <b> text", {}},
        {"one run", "a<color=#FF0000>bc</color>d", "abcd", {{1, 3, red}}},
        {"lower-case hex and alpha", "<color=#0000ff80>x</color>", "x", {{0, 1, halfBlue}}},
        {"nested, innermost wins",
         "<color=#FF0000>a<color=#00FF00>b</color>c</color>",
         "abc",
         {{0, 1, red}, {1, 2, green}, {2, 3, red}}},
        {"unclosed colours to the end", "a<color=#00FF00>bc", "abc", {{1, 3, green}}},
        {"unknown tag stays literal", "<colour=#FF0000>a", "<colour=#FF0000>a", {}},
        {"bad hex stays literal", "<color=#FF00G0>a</color>", "<color=#FF00G0>a</color>", {}},
        {"wrong digit count stays literal", "<color=#F00>a", "<color=#F00>a", {}},
        {"stray close stays literal", "a</color>", "a</color>", {}},
        {"empty run leaves no run", "<color=#FF0000></color>ab", "ab", {}},
        {"multi-byte text keeps byte offsets",
         "\xc3\xa9<color=#FF0000>\xe4\xb8\xad</color>",
         "\xc3\xa9\xe4\xb8\xad",
         {{2, 5, red}}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RichText rt = ui::parseColourTags(c.text);
        EXPECT_EQ(rt.plain, c.plain);
        ASSERT_EQ(rt.runs.size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(rt.runs[i].begin, c.runs[i].begin) << i;
            EXPECT_EQ(rt.runs[i].end, c.runs[i].end) << i;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(rt.runs[i].colour[k], c.runs[i].colour[k], 1e-3f) << i;
        }
    }
}

TEST(RenderTextTags, LayoutMeasuresAndWrapsThePlainText) {
    ui::TextLayoutParams p;
    p.fontSize = 20;
    p.wrap = false;
    const ui::Rect wide{{0, 0}, {1000, 100}};
    auto fonts = FontStack::load({{FontStack::kLatinFont, 0}});
    ui::FixedFontMetrics fixed;
    std::vector<const ui::FontMetrics*> metrics{&fixed};
    if (fonts->faceCount() > 0) metrics.push_back(fonts.get());
    for (const ui::FontMetrics* m : metrics) {
        auto plain = ui::layoutText("red", wide, p, *m);
        auto tagged = ui::layoutText("<color=#FF0000>red</color>", wide, p, *m);
        EXPECT_FLOAT_EQ(tagged.preferredSize.x, plain.preferredSize.x);
        ASSERT_EQ(tagged.lines.size(), 1u);
        EXPECT_EQ(tagged.lines[0].text, "red");
        EXPECT_FLOAT_EQ(tagged.lines[0].width, plain.lines[0].width);
    }
    // Wrapped lines carry their offsets in the plain text, past the tags and the eaten spaces.
    p.wrap = true;
    auto lines = ui::layoutText("<color=#FF0000>aaaa</color> bbbb\ncc", {{0, 0}, {45, 100}}, p, fixed).lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "aaaa");
    EXPECT_EQ(lines[0].start, 0u);
    EXPECT_EQ(lines[1].text, "bbbb");
    EXPECT_EQ(lines[1].start, 5u);
    EXPECT_EQ(lines[2].text, "cc");
    EXPECT_EQ(lines[2].start, 10u);
}

// The draw list's outline reaches the renderer unchanged.
TEST(RenderTextTags, PainterPassesTheOutlineOn) {
    NullRenderer r;
    DrawListPainter painter(r, nullptr);
    ui::DrawList list;
    ui::DrawItem it;
    it.kind = ui::DrawItem::Kind::Text;
    it.text.text = "x";
    it.text.outline = true;
    it.text.outlineColor = {0.1f, 0.2f, 0.3f, 0.4f};
    it.text.outlineWidth = 3;
    list.items.push_back(it);
    it.text.outline = false;
    list.items.push_back(it);
    r.beginFrame(10, 10, {});
    painter.paint(list);
    r.endFrame();
    ASSERT_EQ(r.textCount(), 2);
    const TextCmd& t = r.frame().texts[0];
    EXPECT_TRUE(t.outline);
    EXPECT_EQ(t.outlineColour, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(t.outlineWidth, 3.0f);
    EXPECT_FALSE(r.frame().texts[1].outline);
}

namespace {

struct ScriptCase {
    const char* name;
    int language;  // device numbering, picks the font chain
    const char* text;
};

std::vector<char32_t> codepoints(std::string_view s, bool dropSpaces) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = ui::decodeUtf8(s, i);
        if (!(dropSpaces && cp == ' ')) out.push_back(cp);
    }
    return out;
}

}  // namespace

// Each script wraps inside the width with the game's real fonts: no line is wider than the rect, and
// every character of the text is on some line, in order (only the spaces at breaks go).
TEST(RenderTextLayout, EveryScriptWrapsInsideTheWidthAndKeepsItsCharacters) {
    const ScriptCase cases[] = {
        {"Latin", 10, "Dig deeper to find richer ore and hire more miners for the shaft"},
        {"Cyrillic", 30, "Копайте глубже, чтобы найти богатую руду и нанять больше шахтёров"},
        {"Vietnamese", 39, "Đào sâu hơn để tìm quặng giàu hơn và thuê thêm thợ mỏ cho giếng"},
        {"Chinese", 40, "挖得更深以找到更丰富的矿石并为矿井雇用更多矿工"},
        {"Japanese", 22, "もっと深く掘って豊かな鉱石を見つけ、坑道のために鉱夫を雇いましょう"},
        {"Korean", 23, "더 깊이 파서 더 풍부한 광석을 찾고 갱도에 광부를 더 고용하세요"},
        {"Thai", 36, "ขุดให้ลึกขึ้นเพื่อค้นหาแร่ที่อุดมสมบูรณ์และจ้างคนงานเหมืองเพิ่ม"},
    };
    const float kWidth = 120;
    ui::TextLayoutParams p;
    p.fontSize = 16;
    p.wrap = true;
    const ui::Rect rect{{0, 0}, {kWidth, 400}};
    int laidOut = 0;
    std::map<std::string, std::shared_ptr<FontStack>> loaded;  // the CJK collection is slow to load: once per chain
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string chainKey;
        for (const FontSpec& spec : FontStack::defaultChain(c.language))
            chainKey += spec.path + "#" + std::to_string(spec.faceIndex) + ";";
        auto& fonts = loaded[chainKey];
        if (!fonts) fonts = FontStack::load(FontStack::defaultChain(c.language));
        bool covered = fonts->faceCount() > 0;
        for (char32_t cp : codepoints(c.text, true)) {
            int f = fonts->faceFor(cp);
            covered = covered && f >= 0 && fonts->face(f)->hasGlyph(cp);
        }
        if (!covered) continue;  // that script's font is not installed here
        ++laidOut;
        ui::TextLayoutResult res = ui::layoutText(c.text, rect, p, *fonts);
        EXPECT_GE(res.lines.size(), 3u);
        std::vector<char32_t> kept;
        for (const ui::TextLine& line : res.lines) {
            // Measure again from the glyph advances rather than trusting the reported width.
            float w = 0;
            for (char32_t cp : codepoints(line.text, false)) w += fonts->advance(cp, p.fontSize);
            EXPECT_LE(w, kWidth + 1e-3f) << "\"" << line.text << "\"";
            EXPECT_NEAR(line.width, w, 1e-3f);
            EXPECT_FALSE(line.text.empty());
            auto cps = codepoints(line.text, true);
            kept.insert(kept.end(), cps.begin(), cps.end());
        }
        EXPECT_TRUE(kept == codepoints(c.text, true)) << "characters lost or reordered";
    }
    if (laidOut == 0) GTEST_SKIP() << "none of the fonts are installed";
}

// A tone mark with no vowel under it sits where an upper vowel would: lower than the same mark raised over a vowel,
// and not above the glyphs' usual top.
TEST_F(RenderTextGl, AThaiToneMarkDropsWhenNoUpperVowelTakesItsPlace) {
    constexpr int kThai = 36;
    r = GlRenderer::create(FontStack::load(FontStack::defaultChain(kThai)));
    ASSERT_TRUE(r);
    const FontStack& fonts = *r->fonts();
    const int face = fonts.faceFor(U'\u0E48');
    if (face < 0 || !fonts.face(face)->hasGlyph(U'\u0E48') || !fonts.face(face)->hasGlyph(U'\uF70A'))
        GTEST_SKIP() << "no Thai face with lowered marks is installed (fonts-tlwg-loma)";
    const Box toneAlone = boxOf(draw(text("\u0E01\u0E48")), isInk);
    const Box toneOverVowel = boxOf(draw(text("\u0E01\u0E34\u0E48")), isInk);
    const Box vowelOnly = boxOf(draw(text("\u0E01\u0E34")), isInk);
    ASSERT_GT(toneAlone.count, 0);
    // Image rows run top first: a larger top row is lower on screen.
    EXPECT_GT(toneAlone.y0, toneOverVowel.y0 + 2);
    EXPECT_GE(toneAlone.y0, vowelOnly.y0 - 1);
}
