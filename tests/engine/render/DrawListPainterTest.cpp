/*
 * Checks that DrawListPainter turns a UI draw list into renderer calls in order, with textures
 * loaded once, reused and released. A NullRenderer records the frame, so the test reads back the
 * quads and texts that the painter submitted.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/DrawListPainter.h"
#include "engine/render/NullRenderer.h"

using namespace engine::render;
namespace ui = engine::ui;

namespace {

// The clip rect is filled in even when clipped is false, so a painter that ignored the flag would
// be caught. The u range stops at 0.5 to show that the coordinates are passed on and not replaced
// by the full picture.
ui::DrawItem quadItem(const std::string& sprite, glm::vec4 colour, bool clipped = false) {
    ui::DrawItem it;
    it.kind = ui::DrawItem::Kind::Quad;
    it.quad.corners = {glm::vec2(0, 0), glm::vec2(0, 10), glm::vec2(10, 10), glm::vec2(10, 0)};
    it.quad.uvs = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(0.5f, 1), glm::vec2(0.5f, 0)};
    it.quad.texture = sprite;
    it.quad.color = colour;
    it.clipped = clipped;
    it.clip = {{1, 2}, {3, 4}};
    return it;
}

}  // namespace

TEST(RenderDrawListPainter, MapsItemsInOrderAndLoadsEachSpriteOnce) {
    auto png = std::filesystem::temp_directory_path() / "strata_render_sprite.png";
    ASSERT_TRUE(savePng(png.string(), Image(4, 4)));
    int resolves = 0;
    // Declared before the painter because the painter gives its textures back to the renderer when
    // it is destroyed.
    NullRenderer r;
    {
        // Counts the lookups, and answers with an empty path for a sprite that has no picture.
        DrawListPainter painter(r, [&](const std::string& name) {
            ++resolves;
            return name == "btnGreen" ? png.string() : std::string();
        });
        ui::DrawList list;
        list.items.push_back(quadItem("", {1, 0, 0, 1}));  // no sprite: white
        list.items.push_back(quadItem("btnGreen", {1, 1, 1, 0.5f}, true));
        list.items.push_back(quadItem("missingIcon", {1, 1, 1, 1}));  // no picture: skipped
        ui::DrawItem text;
        text.kind = ui::DrawItem::Kind::Text;
        text.text.text = "Strata";
        text.text.fontSize = 30;
        text.text.alignment = ui::TextAlignment::MiddleRight;
        text.text.rect = {{0, 0}, {100, 20}};
        list.items.push_back(text);
        list.items.push_back(quadItem("btnGreen", {1, 1, 1, 1}));

        r.beginFrame(100, 100, {0, 0, 0, 1});
        painter.paint(list);
        painter.paint(list);  // a second pass reuses the textures
        r.endFrame();
        const auto& f = r.frame();
        // Each pass draws three of the four quads, as the missing icon is left out, so two passes
        // give six quads and two texts.
        ASSERT_EQ(f.quads.size(), 6u);
        ASSERT_EQ(f.texts.size(), 2u);
        EXPECT_EQ(f.quads[0].texture, 0u);
        EXPECT_NE(f.quads[1].texture, 0u);
        EXPECT_EQ(f.quads[1].texture, f.quads[2].texture);
        EXPECT_TRUE(f.quads[1].clip.enabled);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(f.quads[1].clip.rect, (ui::Rect{{1, 2}, {3, 4}}));
        EXPECT_FALSE(f.quads[0].clip.enabled);
        EXPECT_FLOAT_EQ(f.quads[1].colour.a, 0.5f);
        EXPECT_FLOAT_EQ(f.quads[1].uvs[2].x, 0.5f);
        EXPECT_EQ(f.texts[0].text, "Strata");
        EXPECT_FLOAT_EQ(f.texts[0].size, 30.0f);
        EXPECT_EQ(f.texts[0].alignment, ui::TextAlignment::MiddleRight);
        EXPECT_EQ(resolves, 2);  // once per sprite name, the missing one included
        // Only btnGreen holds a texture: the plain quad uses texture 0 and the missing sprite
        // creates none.
        EXPECT_EQ(r.liveTextures(), 1);
    }
    EXPECT_EQ(r.liveTextures(), 0);  // the painter releases what it loaded
    std::filesystem::remove(png);
}
