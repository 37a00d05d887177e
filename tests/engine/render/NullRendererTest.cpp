/*
 * Drives NullRenderer with no window or GL context and reads back what it kept: the latest frame's
 * draw commands, and counts of ended frames, stray draws and live textures.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderer.h"

using namespace engine::render;

TEST(RenderNull, RecordsOneFrameAndKeepsItAfterEnd) {
    NullRenderer r;
    r.beginFrame(540, 960, {0.1f, 0.2f, 0.3f, 1.0f});
    r.drawQuad(QuadCmd::rect({{0, 0}, {10, 10}}, {1, 0, 0, 1}));
    // Texture 7 was never uploaded; the id is recorded as given, which the check on quads[1]
    // relies on.
    r.drawQuad(QuadCmd::rect({{5, 5}, {20, 20}}, {0, 1, 0, 1}, 7));
    TextCmd t;
    t.text = "Strata";
    r.drawText(t);
    EXPECT_EQ(r.quadCount(), 2);  // visible while recording
    r.endFrame();

    EXPECT_EQ(r.framesEnded(), 1);
    EXPECT_EQ(r.frame().width, 540);
    EXPECT_EQ(r.frame().height, 960);
    EXPECT_FLOAT_EQ(r.frame().clearColour.b, 0.3f);
    ASSERT_EQ(r.quadCount(), 2);
    EXPECT_EQ(r.textCount(), 1);
    EXPECT_EQ(r.frame().quads[1].texture, 7u);  // order kept: later draws are on top
    EXPECT_EQ(r.frame().texts[0].text, "Strata");
    EXPECT_TRUE(r.readPixels().empty());

    // The next frame starts empty, and draws outside a frame are dropped.
    r.beginFrame(540, 960, {0, 0, 0, 1});
    r.endFrame();
    EXPECT_EQ(r.quadCount(), 0);
    // The ended frame stays readable, so a late draw must raise the stray count without being
    // added to it.
    r.drawQuad(QuadCmd::rect({{0, 0}, {1, 1}}, {1, 1, 1, 1}));
    EXPECT_EQ(r.strayDraws(), 1);
    EXPECT_EQ(r.quadCount(), 0);
}

TEST(RenderNull, TexturesGetDistinctNonZeroIds) {
    NullRenderer r;
    // Id 0 means failure: an empty image gets it here, a missing file below.
    EXPECT_EQ(r.uploadTexture(Image{}), 0u);
    TextureId a = r.uploadTexture(Image(2, 2)), b = r.uploadTexture(Image(1, 1));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(r.liveTextures(), 2);
    r.releaseTexture(a);
    EXPECT_EQ(r.liveTextures(), 1);
    EXPECT_EQ(r.loadTexture("/nonexistent/picture.png"), 0u);
}
