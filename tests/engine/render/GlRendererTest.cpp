/*
 * Draws small frames into an off-screen GL window and checks the pixels read back, or the number
 * of draw calls the frame took. GL tests that draw go through `frame`, which clears, runs the
 * given draw function, ends the frame and returns the picture. Draw commands count y up from the
 * bottom while image rows count down from the top, so checks convert with kH - 1 - row. The
 * remaining tests push SDL events through the window, write and load PNG files, and convert mouse
 * positions; the last two need no GL fixture.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "tests/engine/render/OffscreenGl.h"

using namespace engine::render;
using engine::platform::Window;
using engine::platform::WindowOptions;

namespace {

// Width and height differ, so an image with its two sides swapped fails the size checks.
constexpr int kW = 64;
constexpr int kH = 48;
const glm::vec4 kClear{0.0f, 0.0f, 0.2f, 1.0f};

// Compares all four channels, alpha included. The tolerance is inclusive: with 2, a 253 passes for
// 255 and a 252 does not; with 0, only equal bytes pass.
bool near(std::array<std::uint8_t, 4> px, std::array<int, 4> want, int tol = 2) {
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(int(px[i]) - want[i]) > tol) return false;
    }
    return true;
}

// The base class supplies the renderer `r` and the window `window_`, sized kW by kH.
class RenderGl : public testing_support::OffscreenGlTest<kW, kH> {
protected:
    // Renders one frame with `draw` and reads it back.
    template <class F>
    Image frame(F&& draw) {
        // The order matters to callers: the read comes after endFrame, so both the returned image
        // and a later lastFrameDrawCalls() speak of this finished frame.
        r->beginFrame(kW, kH, kClear);
        draw(*r);
        r->endFrame();
        return r->readPixels();
    }
};

// kClear in bytes: 0.2 × 255 is exactly 51, so even the checks with a tolerance of 0 can use it.
const std::array<int, 4> kClearPx{0, 0, 51, 255};

}  // namespace

TEST_F(RenderGl, ClearColourReadsBack) {
    Image img = frame([](Renderer&) {});
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    // Nine samples, at the corners, edge middles and centre, catch a clear that covers only part
    // of the frame.
    for (int row : {0, kH / 2, kH - 1}) {
        for (int x : {0, kW / 2, kW - 1}) EXPECT_TRUE(near(img.rgba(x, row), kClearPx)) << x << "," << row;
    }
}

// A quad at y 0..10 is at the bottom of the screen, which is the last rows of the top-first image.
TEST_F(RenderGl, QuadCoversExactlyItsPixelRectFromTheBottomLeft) {
    Image img = frame([](Renderer& g) { g.drawQuad(QuadCmd::rect({{4, 0}, {20, 10}}, {1, 0, 0, 1})); });
    int inside = 0;
    for (int row = 0; row < kH; ++row) {
        // Row 47 is y 0 and row 38 is y 9, the last row inside; row 37 is y 10, already outside
        // because the far edge of a rect is excluded.
        int yUp = kH - 1 - row;
        for (int x = 0; x < kW; ++x) {
            bool in = x >= 4 && x < 20 && yUp < 10;
            auto px = img.rgba(x, row);
            if (in) {
                // The bool adds 1 per matching pixel, so gaps inside show up only in the total
                // below, while a stray pixel outside ends the test at once.
                inside += near(px, {255, 0, 0, 255});
            } else {
                ASSERT_TRUE(near(px, kClearPx)) << "stray pixel at x " << x << ", y-up " << yUp;
            }
        }
    }
    EXPECT_EQ(inside, 16 * 10);
}

TEST_F(RenderGl, ClipRectCutsTheQuad) {
    Image img = frame([](Renderer& g) {
        QuadCmd q = QuadCmd::rect({{0, 0}, {40, 40}}, {0, 1, 0, 1});
        // The clip lies wholly within the 40 by 40 quad, so what stays visible is the clip rect
        // itself: 20 columns by 15 rows, 300 pixels.
        q.clip = {true, {{10, 5}, {30, 20}}};
        g.drawQuad(q);
        // A quad wholly outside its clip draws nothing.
        QuadCmd gone = QuadCmd::rect({{50, 30}, {60, 40}}, {1, 1, 1, 1});
        // Were this clip ignored, the white quad would leave pixels that are neither green nor
        // clear, and the check in the last branch would catch them.
        gone.clip = {true, {{0, 0}, {5, 5}}};
        g.drawQuad(gone);
    });
    int green = 0;
    for (int row = 0; row < kH; ++row) {
        for (int x = 0; x < kW; ++x) {
            int yUp = kH - 1 - row;
            bool in = x >= 10 && x < 30 && yUp >= 5 && yUp < 20;
            // Colour and place must agree both ways: a green pixel has to be inside the clip, and
            // any other has to be outside it and still show the clear colour.
            if (near(img.rgba(x, row), {0, 255, 0, 255})) {
                EXPECT_TRUE(in) << "outside the clip at " << x << "," << yUp;
                ++green;
            } else {
                EXPECT_FALSE(in) << "missing inside the clip at " << x << "," << yUp;
                EXPECT_TRUE(near(img.rgba(x, row), kClearPx));
            }
        }
    }
    EXPECT_EQ(green, 20 * 15);
}

TEST_F(RenderGl, AlphaBlendsStraightAndPremultipliedAlike) {
    Image img = frame([](Renderer& g) {
        g.drawQuad(QuadCmd::rect({{0, 0}, {32, 48}}, {1, 0, 0, 1}));     // opaque red, left half
        g.drawQuad(QuadCmd::rect({{0, 0}, {64, 24}}, {0, 0, 1, 0.5f}));  // half blue over the bottom
        // This quad starts at y 24, where the straight one ends, so each half of the screen is
        // blended with blue exactly once and the two halves can be compared.
        QuadCmd pm = QuadCmd::rect({{0, 24}, {64, 48}}, {0, 0, 1, 0.5f});
        pm.alpha = AlphaMode::Premultiplied;  // colour is straight either way; only textures differ
        g.drawQuad(pm);
    });
    // The last row is y 0, under the straight quad; row 0 is y 47, under the premultiplied one.
    // Over red, both channels come to 255 × 0.5, about 128; over the clear colour, blue is 127.5 +
    // 51 × 0.5 = 153.
    int bottom = kH - 1;
    EXPECT_TRUE(near(img.rgba(10, bottom), {128, 0, 128, 255}, 3));  // blue half over red
    EXPECT_TRUE(near(img.rgba(50, bottom), {0, 0, 153, 255}, 3));    // blue half over the clear blue 0.2
    EXPECT_TRUE(near(img.rgba(10, 0), {128, 0, 128, 255}, 3));
    EXPECT_TRUE(near(img.rgba(50, 0), {0, 0, 153, 255}, 3));
}

TEST_F(RenderGl, TexturedQuadSamplesTheTextureTheRightWayUp) {
    // 2 × 2: top row red | green, bottom row blue | half-transparent white.
    Image tex(2, 2);
    tex.set(0, 0, {255, 0, 0, 255});
    tex.set(1, 0, {0, 255, 0, 255});
    tex.set(0, 1, {0, 0, 255, 255});
    tex.set(1, 1, {255, 255, 255, 128});
    TextureId id = r->uploadTexture(tex);
    // Id 0 means no texture in a quad command, so after a failed upload the checks below would
    // only look at a plain white quad.
    ASSERT_NE(id, 0u);
    Image img = frame([&](Renderer& g) { g.drawQuad(QuadCmd::rect({{0, 0}, {40, 40}}, {1, 1, 1, 1}, id)); });
    // Sample near the quad's outer corners, where linear filtering clamps to one texel.
    int topRow = kH - 1 - 37, bottomRow = kH - 1 - 2;
    // Each texel is stretched over 20 pixels, with centres at 10 and 30. The samples at 2 and 37
    // lie beyond those centres, so no neighbouring texel is mixed in. topRow is 10, which is y 37,
    // and bottomRow is 45, which is y 2.
    EXPECT_TRUE(near(img.rgba(2, topRow), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.rgba(37, topRow), {0, 255, 0, 255}));
    EXPECT_TRUE(near(img.rgba(2, bottomRow), {0, 0, 255, 255}));
    // White at alpha 128 gives 128 per channel, and the clear blue adds 51 × 127 / 255, about 25,
    // which makes 153.
    EXPECT_TRUE(near(img.rgba(37, bottomRow), {128, 128, 153, 255}, 3));  // white at half alpha over the clear
    r->releaseTexture(id);
    // A released or unknown id draws white.
    Image after = frame([&](Renderer& g) { g.drawQuad(QuadCmd::rect({{0, 0}, {40, 40}}, {1, 1, 1, 1}, id)); });
    EXPECT_TRUE(near(after.rgba(2, topRow), {255, 255, 255, 255}));
}

TEST_F(RenderGl, TextDrawsInsideItsRectOnly) {
    // Without a font face no glyph could be drawn and the ink count would fail for a reason
    // outside the renderer.
    if (r->fonts()->faceCount() == 0) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    const engine::ui::Rect rect{{4, 8}, {60, 40}};
    Image img = frame([&](Renderer& g) {
        TextCmd t;
        t.text = "Strata";
        t.size = 14;
        t.rect = rect;
        t.alignment = engine::ui::TextAlignment::MiddleCenter;
        t.colour = {1, 1, 1, 1};
        g.drawText(t);
    });
    int inside = 0;
    for (int row = 0; row < kH; ++row) {
        for (int x = 0; x < kW; ++x) {
            int yUp = kH - 1 - row;
            bool in = x >= rect.min.x && x < rect.max.x && yUp >= rect.min.y && yUp < rect.max.y;
            // Tolerance 0 makes even the faintest smoothed glyph edge count as ink, so a slight
            // spill over the rect is noticed.
            bool ink = !near(img.rgba(x, row), kClearPx, 0);
            if (!in) {
                ASSERT_FALSE(ink) << "ink outside the text rect at " << x << "," << yUp;
            }
            inside += ink;
        }
    }
    // Only a floor, since the exact number of inked pixels depends on how the installed font is
    // rasterised.
    EXPECT_GT(inside, 40);
    EXPECT_EQ(r->lastFrameDrawCalls(), 1);  // six glyphs, one atlas page, one batch
}

TEST_F(RenderGl, WrappedTextUsesMoreLinesAndClipCutsIt) {
    if (r->fonts()->faceCount() == 0) GTEST_SKIP() << "DejaVu Sans Bold is not installed (fonts-dejavu-core)";
    // Counts rows holding at least one pixel unlike the clear colour. The break leaves the row at
    // its first such pixel, so a row counts once however much ink it has.
    auto inkRows = [](const Image& img) {
        int rows = 0;
        for (int row = 0; row < img.height; ++row) {
            for (int x = 0; x < img.width; ++x) {
                if (!near(img.rgba(x, row), kClearPx, 0)) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    TextCmd t;
    t.text = "ab ab";
    t.size = 12;
    t.rect = {{0, 0}, {64, 48}};
    // The lambda takes `t` by reference, so each frame draws the text and clip as they stand at
    // that call.
    Image one = frame([&](Renderer& g) { g.drawText(t); });
    t.text = "ab\nab";
    Image two = frame([&](Renderer& g) { g.drawText(t); });
    // The second line has to add more than five inked rows; two lines laid over each other would
    // leave the count nearly unchanged.
    EXPECT_GT(inkRows(two), inkRows(one) + 5);
    // An enabled clip of zero area cuts everything; it must not be taken for "no clip".
    t.clip = {true, {{0, 0}, {0, 0}}};
    Image none = frame([&](Renderer& g) { g.drawText(t); });
    EXPECT_EQ(inkRows(none), 0);
}

TEST_F(RenderGl, ScreenshotPngRoundTrips) {
    Image img = frame([](Renderer& g) {
        g.drawQuad(QuadCmd::rect({{0, 0}, {10, 10}}, {1, 0.5f, 0, 1}));
        g.drawQuad(QuadCmd::rect({{30, 20}, {50, 48}}, {0.2f, 0.9f, 0.4f, 1}));
    });
    auto path = std::filesystem::temp_directory_path() / "strata_render_shot.png";
    // Asserted, because the load below depends on the file just written.
    ASSERT_TRUE(savePng(path.string(), img));
    Image back = loadImage(path.string());
    // Removed before the comparisons, so a failing one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(back.width, img.width);
    ASSERT_EQ(back.height, img.height);
    // PNG is lossless, so the pixels must match exactly, with no tolerance.
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_TRUE(near(back.rgba(0, kH - 1), {255, 128, 0, 255}));  // bottom-left stays bottom-left in the file
}

// A quad joins an earlier run of its texture and clip when it overlaps nothing drawn after that run.
TEST_F(RenderGl, QuadsBatchByTextureAndClipWhereTheOrderCannotShow) {
    Image tex(1, 1);
    tex.set(0, 0, {255, 255, 255, 255});
    TextureId id = r->uploadTexture(tex);
    // std::function can hold both the plain lambdas and those that capture `id` by reference; the
    // cases run inside this test, while `id` is still alive.
    struct Case {
        const char* name;
        int drawCalls;
        std::function<void(Renderer&)> draw;
    };
    const Case cases[] = {
        {"one texture", 1,
         [](Renderer& g) {
             for (int i = 0; i < 50; ++i) g.drawQuad(QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1}));
         }},
        {"mixed alpha modes", 1,
         [](Renderer& g) {
             // Only the alpha mode differs. Texture and clip are equal, so the two quads still
             // share one draw call.
             QuadCmd a = QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1});
             QuadCmd b = a;
             b.alpha = AlphaMode::Premultiplied;
             g.drawQuad(a);
             g.drawQuad(b);
         }},
        {"texture switch over the same pixels", 3,
         [&](Renderer& g) {
             // The textured quad covers the same pixels, so the third quad cannot move ahead of it
             // into the first run: three runs.
             g.drawQuad(QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1}));
             g.drawQuad(QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1}, id));
             g.drawQuad(QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1}));
         }},
        {"two textures side by side, alternating", 2,
         [&](Renderer& g) {
             // The quads start at x 0, 8, 16 and 24 and are 4 wide, so gaps separate them. The
             // even ones gather in the untextured run and the odd ones in the run of `id`.
             for (int i = 0; i < 4; ++i)
                 g.drawQuad(QuadCmd::rect({{8.0f * i, 0}, {8.0f * i + 4, 4}}, {1, 1, 1, 1}, i % 2 ? id : 0));
         }},
        {"edges that touch do not overlap", 2,
         [&](Renderer& g) {
             // The rects are 0..4, 4..8 and 8..12. The third only touches the second at x 8, so it
             // may still join the first one's run.
             for (int i = 0; i < 3; ++i)
                 g.drawQuad(QuadCmd::rect({{4.0f * i, 0}, {4.0f * i + 4, 4}}, {1, 1, 1, 1}, i == 1 ? id : 0));
         }},
        {"a quad over a later one stays after it", 3,
         [&](Renderer& g) {
             g.drawQuad(QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1}));
             // This quad covers x 2..6. The last one, 5..8, shares x 5..6 with it and so opens a
             // third run, although an untextured run already exists.
             g.drawQuad(QuadCmd::rect({{2, 0}, {6, 4}}, {1, 1, 1, 1}, id));
             g.drawQuad(QuadCmd::rect({{20, 0}, {24, 4}}, {1, 1, 1, 1}));  // apart: joins the first
             g.drawQuad(QuadCmd::rect({{5, 0}, {8, 4}}, {1, 1, 1, 1}));    // over the second: after it
         }},
        {"a clipped quad is a run of its own", 2,
         [&](Renderer& g) {
             QuadCmd a = QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1});
             QuadCmd b = QuadCmd::rect({{10, 0}, {14, 4}}, {1, 1, 1, 1});
             // The clip is too large to cut anything from `b`, yet it still sets the quad apart,
             // as runs are matched by clip as well as texture. The last, unclipped quad joins the
             // run of `a`.
             b.clip = {true, {{0, 0}, {40, 40}}};
             g.drawQuad(a);
             g.drawQuad(b);
             g.drawQuad(QuadCmd::rect({{20, 0}, {24, 4}}, {1, 1, 1, 1}));
         }},
        {"clip switch", 2,
         [](Renderer& g) {
             QuadCmd a = QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1});
             QuadCmd b = a;
             // `b` lies over `a` with another clip, so it needs a second run; the repeated `b`
             // then joins that one.
             b.clip = {true, {{0, 0}, {2, 2}}};
             g.drawQuad(a);
             g.drawQuad(b);
             g.drawQuad(b);
         }},
    };
    for (const Case& c : cases) {
        // The picture is dropped here; only the draw call count of the frame just ended matters.
        frame(c.draw);
        EXPECT_EQ(r->lastFrameDrawCalls(), c.drawCalls) << c.name;
    }
}

// The runs may draw quads out of their call order; the picture is the one of drawing each quad in turn (read back
// after every quad, which submits it), to the bit. Translucent quads of three textures, some clipped, many
// overlapping, and an outlined text among them.
TEST_F(RenderGl, BatchedQuadsDrawThePictureOfTheirCallOrder) {
    Image a(2, 2), b(3, 1);
    a.set(0, 0, {255, 0, 0, 200});
    a.set(1, 1, {0, 255, 0, 90});
    b.set(1, 0, {0, 0, 255, 255});
    const TextureId textures[] = {0, r->uploadTexture(a), r->uploadTexture(b)};
    // A fixed seed gives a repeatable sequence of numbers, so a failure can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift drops the low bits, which
        // repeat with short periods in such a generator, and the unsigned remainder keeps the
        // result within 0 to n - 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    std::vector<QuadCmd> quads;
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(next(kW)), y = static_cast<float>(next(kH));
        // Sizes run from 1 to 12, so no quad is empty, but one that starts near the right or top
        // edge may reach past the frame.
        float w = 1.0f + static_cast<float>(next(12)), h = 1.0f + static_cast<float>(next(12));
        // Alpha runs from 0.3 to 0.99, so every quad lets something through and a wrong order
        // shows where quads overlap.
        glm::vec4 colour(next(256) / 255.0f, next(256) / 255.0f, next(256) / 255.0f, 0.3f + next(70) / 100.0f);
        QuadCmd q = QuadCmd::rect({{x, y}, {x + w, y + h}}, colour, textures[next(3)]);
        if (next(5) == 0) q.clip = {true, {{10, 8}, {40, 30}}};
        if (next(7) == 0) q.alpha = AlphaMode::Premultiplied;
        quads.push_back(q);
    }
    TextCmd text;
    text.text = "Ab 12";
    text.size = 14;
    text.rect = {{4, 4}, {60, 40}};
    text.outline = true;
    auto draw = [&](Renderer& g, bool oneByOne) {
        for (size_t i = 0; i < quads.size(); ++i) {
            g.drawQuad(quads[i]);
            // With 300 quads the text comes right after quad 150, which puts quads both under and
            // over it.
            if (i == quads.size() / 2) g.drawText(text);
            if (oneByOne) r->readPixels();
        }
    };
    Image batched = frame([&](Renderer& g) { draw(g, false); });
    // Kept now, because the next frame replaces the renderer's count.
    int batchedCalls = r->lastFrameDrawCalls();
    Image inOrder = frame([&](Renderer& g) { draw(g, true); });
    // Proves that batching really took place; without it two equal pictures would say nothing
    // about reordering.
    EXPECT_LT(batchedCalls, r->lastFrameDrawCalls());
    ASSERT_EQ(batched.pixels.size(), inOrder.pixels.size());
    size_t differ = 0;
    // One total is reported instead of a failure for every differing element.
    for (size_t i = 0; i < batched.pixels.size(); ++i) differ += batched.pixels[i] != inOrder.pixels[i];
    EXPECT_EQ(differ, 0u);
}

TEST_F(RenderGl, PremultipliedTextureMatchesItsStraightTwin) {
    Image straight(1, 1), premul(1, 1);
    straight.set(0, 0, {255, 0, 0, 128});
    // The straight twin multiplied by its own alpha: 255 × 128 / 255 = 128. Treated as straight,
    // it would be multiplied again and come out near 64 red instead of 128.
    premul.set(0, 0, {128, 0, 0, 128});
    TextureId s = r->uploadTexture(straight), p = r->uploadTexture(premul);
    Image img = frame([&](Renderer& g) {
        g.drawQuad(QuadCmd::rect({{0, 0}, {32, 48}}, {1, 1, 1, 1}, s));
        QuadCmd q = QuadCmd::rect({{32, 0}, {64, 48}}, {1, 1, 1, 1}, p);
        q.alpha = AlphaMode::Premultiplied;
        g.drawQuad(q);
    });
    EXPECT_TRUE(near(img.rgba(10, 10), {128, 0, 25, 255}, 3));  // half red over the clear blue 0.2
    auto left = img.rgba(10, 10);
    // Compared with the left half as actually drawn, so the two paths must agree with each other
    // and not just with the computed colour.
    EXPECT_TRUE(near(img.rgba(50, 10), {left[0], left[1], left[2], left[3]}, 2));
}

TEST_F(RenderGl, EventPumpReportsInOurCoordinatesAndStates) {
    glm::ivec2 win = window_->windowSize(), draw = window_->drawableSize();
    ASSERT_GT(draw.x, 0);
    // Events left over from opening the window are collected and thrown away first; otherwise they
    // would mix with the five pushed below.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 0;
    e.button.y = 0;
    push(e);
    // SDL_Event is a union, so it is zeroed between events to keep fields of the previous kind
    // from leaking into the next.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = win.x - 1;
    e.button.y = win.y - 1;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    using K = engine::platform::WindowEvent::Kind;
    std::vector<engine::platform::WindowEvent> got;
    for (const auto& ev : window_->pollEvents()) {
        if (ev.kind != K::PointerMove) got.push_back(ev);  // SDL may add a motion of its own
    }
    // Asserted, since the checks below index up to got[4].
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].kind, K::PointerDown);
    EXPECT_EQ(got[0].button, 1);
    // The margin of 2 leaves room for pixel centres: y 0 maps to draw.y - 0.5 at equal sizes and
    // to draw.y - 1 on a display with twice the pixels.
    EXPECT_GT(got[0].pos.y, float(draw.y) - 2.0f);  // SDL's top row is our highest y
    EXPECT_LT(got[0].pos.x, 2.0f);
    EXPECT_EQ(got[1].kind, K::PointerUp);
    EXPECT_LT(got[1].pos.y, 2.0f);
    EXPECT_GT(got[1].pos.x, float(draw.x) - 2.0f);
    EXPECT_EQ(got[2].kind, K::Background);
    EXPECT_FALSE(got[2].active);
    EXPECT_EQ(got[3].kind, K::Key);
    EXPECT_EQ(got[3].key, "Escape");
    EXPECT_TRUE(got[3].down);
    EXPECT_EQ(got[4].kind, K::Quit);
}

TEST(RenderPng, WritingAnEmptyImageOrToABadPathFails) {
    // Starts before the writes so that it sees their messages; each of the two failed writes has
    // to report once.
    engine::LogCapture cap;
    EXPECT_FALSE(savePng("/tmp/strata_render_empty.png", Image{}));
    EXPECT_FALSE(savePng("/nonexistent-dir/x.png", Image(2, 2)));
    EXPECT_EQ(cap.count("[engine] screenshot not written"), 2);
    EXPECT_TRUE(loadImage("/nonexistent-dir/x.png").empty());
}

TEST(RenderWindow, SdlPositionsBecomeBottomLeftDrawablePixels) {
    struct Case {
        glm::vec2 in;
        glm::ivec2 win, draw;
        glm::vec2 out;
    };
    // The expected values take the centre of the mouse's pixel, scale it and flip y. For (539,
    // 959) at equal sizes that is 539.5 and 960 - 959.5 = 0.5; for (0, 0) at twice the pixels it
    // is 0.5 × 2 = 1 and 1920 - 1 = 1919.
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0.5f, 959.5f}},                // top-left pixel
        {{539, 959}, {540, 960}, {540, 960}, {539.5f, 0.5f}},            // bottom-right pixel
        {{0, 0}, {540, 960}, {1080, 1920}, {1.0f, 1919.0f}},             // HiDPI: twice the pixels
        {{269.5f, 479.5f}, {540, 960}, {1080, 1920}, {540.0f, 960.0f}},  // the centre stays the centre
    };
    for (const Case& c : cases) {
        glm::vec2 got = Window::toDrawable(c.in, c.win, c.draw);
        EXPECT_FLOAT_EQ(got.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(got.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}
