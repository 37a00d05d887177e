/*
 * Checks font loading with its fallbacks, the metrics that text layout relies on, and the packing
 * of glyphs into atlas pages. A FontStack is loaded from a list of candidate files and then serves
 * both the layout code and the GlyphAtlas. Tests that need real glyph shapes skip themselves when
 * the Latin font is not installed, while the others run anywhere.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/render/FontStack.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

using namespace engine::render;

namespace {
bool haveLatinFont() { return std::filesystem::exists(FontStack::kLatinFont); }
}  // namespace

TEST(RenderFont, MissingFontLogsOneLineAndFallsBack) {
    if (!haveLatinFont()) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    engine::LogCapture cap;
    // A missing entry is left out of the stack and not kept as an empty face, so two candidates
    // give one face.
    auto stack = FontStack::load({{"/nonexistent/Missing.ttf", 0}, {FontStack::kLatinFont, 0}});
    ASSERT_EQ(stack->faceCount(), 1);
    EXPECT_EQ(cap.count("[engine] font missing:"), 1);
    EXPECT_TRUE(cap.contains(
        engine::LogLevel::Info,
        std::string("[engine] font missing: /nonexistent/Missing.ttf, falling back to ") + FontStack::kLatinFont));
    EXPECT_GT(stack->advance(U'S', 24), 0.0f);
}

// The log names the face that is really used, not the next entry in the list: B is missing too, so
// the line for A already says that no font is left.
TEST(RenderFont, NoFontAtAllStillMeasuresAndNamesTheFallback) {
    engine::LogCapture cap;
    auto stack = FontStack::load({{"/nonexistent/A.ttf", 0}, {"/nonexistent/B.ttf", 0}});
    EXPECT_EQ(stack->faceCount(), 0);
    EXPECT_EQ(cap.count("[engine] font missing:"), 2);
    EXPECT_TRUE(cap.contains("[engine] font missing: /nonexistent/A.ttf, falling back to no font"));
    // No face covers the character, so the index is -1, yet measuring must still give positive
    // sizes for layout to work.
    EXPECT_EQ(stack->faceFor(U'A'), -1);
    EXPECT_GT(stack->advance(U'A', 20), 0.0f);  // the fixed metrics
    EXPECT_GT(stack->lineHeight(20), 0.0f);
}

TEST(RenderFont, NotAFontFileIsMissingToo) {
    engine::LogCapture cap;
    auto path = std::filesystem::temp_directory_path() / "strata_render_not_a_font.ttf";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a font file at all", f);
        std::fclose(f);
    }
    // The file exists and opens, so this reaches the parsing step, which must report failure with
    // a null pointer.
    EXPECT_EQ(Font::load(path.string()), nullptr);
    std::filesystem::remove(path);
}

TEST(RenderFont, RealMetricsDriveTheToolkitLayout) {
    if (!haveLatinFont()) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    auto stack = FontStack::load({{FontStack::kLatinFont, 0}});
    const float size = 32;
    // A proportional face: "W" is wider than "i", and both scale with the size.
    EXPECT_GT(stack->advance(U'W', size), stack->advance(U'i', size));
    // Advances scale linearly, with no rounding to whole pixels: twice the size gives twice the
    // width.
    EXPECT_NEAR(stack->advance(U'W', 2 * size), 2 * stack->advance(U'W', size), 0.01f);
    EXPECT_GT(stack->lineHeight(size), size);
    EXPECT_GT(stack->ascent(size), 0.5f * size);
    EXPECT_LT(stack->ascent(size), stack->lineHeight(size));

    engine::ui::TextLayoutParams p;
    p.fontSize = size;
    // The box is nine S widths wide, enough for one word but not for both, so the break depends on
    // the measured advances.
    float oneLine = stack->advance(U'S', size) * 6;
    auto laid = engine::ui::layoutText("Strata Strata", {{0, 0}, {oneLine * 1.5f, 200}}, p, *stack);
    EXPECT_EQ(laid.lines.size(), 2u);  // wraps at the space with the real widths
    auto broken = engine::ui::layoutText("a\nb", {{0, 0}, {1000, 200}}, p, *stack);
    ASSERT_EQ(broken.lines.size(), 2u);
    // Line origins go down as y decreases, so the first line has the larger y and the gap is one
    // line height.
    EXPECT_NEAR(broken.lines[0].origin.y - broken.lines[1].origin.y, stack->lineHeight(size), 0.01f);
}

// The Latin face comes first whatever the language, and only the face index within the shared CJK
// file changes. Codes 6, 10 and 40 all lead to face 2.
TEST(RenderFont, DefaultChainPicksTheCjkFaceByLanguage) {
    struct Case {
        int language;
        int face;
    };
    for (Case c : {Case{22, 0}, Case{23, 1}, Case{40, 2}, Case{6, 2}, Case{41, 3}, Case{10, 2}}) {
        auto chain = FontStack::defaultChain(c.language);
        ASSERT_EQ(chain.size(), 3u);
        EXPECT_EQ(chain[0].path, FontStack::kLatinFont);
        EXPECT_EQ(chain[1].path, FontStack::kCjkFont);
        EXPECT_EQ(chain[1].faceIndex, c.face) << "language " << c.language;
    }
}

TEST(RenderFont, AtlasPacksGlyphsWithoutOverlapAndCachesThem) {
    if (!haveLatinFont()) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    auto stack = FontStack::load({{FontStack::kLatinFont, 0}});
    GlyphAtlas atlas(128);  // small pages, so packing crosses shelves and pages
    std::vector<GlyphAtlas::Glyph> got;
    // The results are stored as copies, so they stay valid for comparison while later glyphs fill
    // the atlas.
    for (char32_t c = U'A'; c <= U'Z'; ++c) got.push_back(atlas.glyph(*stack, 0, c, 40));
    EXPECT_GT(atlas.pages().size(), 1u);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_GE(got[i].page, 0);
        // A glyph may end exactly at 128, as its last texel is then 127.
        EXPECT_LE(got[i].x + got[i].width, 128);
        EXPECT_LE(got[i].y + got[i].height, 128);
        for (size_t j = 0; j < i; ++j) {
            if (got[i].page != got[j].page) continue;
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so touching edges are allowed. Glyphs on different pages are skipped above
            // because equal positions there do not clash.
            bool apart = got[i].x >= got[j].x + got[j].width || got[j].x >= got[i].x + got[i].width ||
                         got[i].y >= got[j].y + got[j].height || got[j].y >= got[i].y + got[i].height;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
    // Each glyph waits for its upload once, at its own rect: white texels, its coverage in alpha.
    size_t waiting = 0;
    for (size_t p = 0; p < atlas.pages().size(); ++p) {
        for (const GlyphAtlas::Pending& w : atlas.pages()[p].pending) {
            ++waiting;
            // Page and position identify a glyph, since no two overlap, so each pending upload can
            // be matched to the lookup that caused it.
            auto placed = std::find_if(got.begin(), got.end(), [&](const GlyphAtlas::Glyph& g) {
                return g.page == static_cast<int>(p) && g.x == w.x && g.y == w.y;
            });
            ASSERT_NE(placed, got.end());
            EXPECT_EQ(w.width, placed->width);
            EXPECT_EQ(w.height, placed->height);
            ASSERT_EQ(w.rgba.size(), static_cast<size_t>(w.width * w.height * 4));
            int inked = 0;
            for (size_t i = 0; i < w.rgba.size(); i += 4) {
                // The bitwise and of the three colour bytes is 255 only if all of them are 255.
                EXPECT_EQ(w.rgba[i] & w.rgba[i + 1] & w.rgba[i + 2], 255);
                inked += w.rgba[i + 3] > 0;
            }
            EXPECT_GT(inked, 0);
        }
    }
    // With every upload matched to a glyph, equal counts show that none of the 26 letters was left
    // out or queued twice.
    EXPECT_EQ(waiting, got.size());
    size_t pages = atlas.pages().size();
    // The same face, character and size must return the stored place and open no new page.
    const auto& again = atlas.glyph(*stack, 0, U'A', 40);
    EXPECT_EQ(again.x, got[0].x);
    EXPECT_EQ(again.page, got[0].page);
    EXPECT_EQ(atlas.pages().size(), pages);
    size_t stillWaiting = 0;
    for (const auto& p : atlas.pages()) stillWaiting += p.pending.size();
    EXPECT_EQ(stillWaiting, waiting);                      // a second lookup queues nothing
    EXPECT_EQ(atlas.glyph(*stack, 0, U' ', 40).page, -1);  // nothing to draw for a space
}
