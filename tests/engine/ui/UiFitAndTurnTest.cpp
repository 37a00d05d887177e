/*
 * Checks two drawing rules: text with best fit shrinks until it fits its box, and a simple image
 * turns about its centre by its z angle. The fitting is first tested directly on fitFontSize with
 * fixed metrics, so the sizes can be worked out by hand, then through the draw list built by the
 * event system. The turning test reads quad corners from a fresh draw list after each change of
 * angle.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

TEST(TextFit, ShrinksUntilTheTextFitsItsBox) {
    // Fixed metrics: a Latin glyph is half the size wide, a CJK glyph the full size; a line is 1.2 x the size.
    const FixedFontMetrics metrics;
    struct Case {
        const char* name;
        std::string text;
        glm::vec2 box;
        bool wrap;
        float size;
        float minSize;
        float fitted;
    };
    // Sizes come out as whole numbers. Ten Latin glyphs take 5 x size, so a width of 50 gives 10.
    // "AB CD EF" in 30 x 50 needs three lines of 1.2 x size: 13 gives 46.8 and fits, 14 gives 50.4
    // and does not. Four CJK glyphs in 40 x 30 take two lines, 28.8 high at 12 but 31.2 at 13.
    // Filling the width exactly still fits, as the last case shows with 4 x 10 = 40.
    const std::vector<Case> cases = {
        {"already fits", "ABCD", {100, 30}, false, 20, 8, 20},
        {"one line too wide", "ABCDEFGHIJ", {50, 30}, false, 20, 8, 10},
        {"never below the minimum", "ABCDEFGHIJ", {50, 30}, false, 20, 12, 12},
        // A wallet amount must not break into two lines ("1000./00T").
        {"a number in a narrow box", "1000.00T", {60, 30}, true, 20, 8, 15},
        // A long word no longer breaks between its letters, even with room for two lines.
        {"one long word", "FREISCHALTEN", {60, 100}, true, 20, 8, 10},
        {"words wrap when the lines fit the height", "AB CD EF", {30, 100}, true, 20, 8, 20},
        {"wrapped lines too tall", "AB CD EF", {30, 50}, true, 20, 8, 13},
        {"CJK breaks anywhere but must fit the height", "等级等级", {40, 30}, true, 20, 8, 12},
        {"colour tags take no room", "<color=#FF0000>ABCD</color>", {40, 30}, false, 20, 8, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutParams p;
        p.fontSize = c.size;
        p.wrap = c.wrap;
        EXPECT_FLOAT_EQ(fitFontSize(c.text, Rect{{0, 0}, c.box}, p, c.minSize, metrics), c.fitted);
    }
}

std::shared_ptr<const Sprite> sprite(const char* name) { return std::make_shared<Sprite>(Sprite{name, 32, 32}); }

using UiFitDraw = UiFixture;

TEST_F(UiFitDraw, ABestFitTextIsDrawnAtItsFittedSizeAndOthersAsSet) {
    auto* c = canvas("Canvas");
    struct Case {
        const char* name;
        bool bestFit;
        float drawnSize;
    };
    const std::vector<Case> cases = {{"fitted", true, 10}, {"as set", false, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The box and text match the "one line too wide" case above: ten glyphs need size 10 to
        // fit a width of 50, and the minimum of 6 does not get in the way.
        auto* t = rect(c, k.name, 0, 0, 50, 30)->add<Text>();
        t->text = "ABCDEFGHIJ";
        t->fontSize = 20;
        t->wrap = false;
        t->bestFit = k.bestFit;
        t->minFontSize = 6;
        DrawList dl = ui().buildDrawList();
        // Without this flag a text missing from the draw list would pass, since the checks sit
        // inside the loop.
        bool found = false;
        for (const DrawItem& item : dl.items)
            if (item.kind == DrawItem::Kind::Text && item.source == t->object()) {
                found = true;
                EXPECT_FLOAT_EQ(item.text.fontSize, k.drawnSize);
                // With wrapping off, the text at size 20 is 100 wide in a box of 50 and still
                // stays on one line.
                ASSERT_EQ(item.text.lines.size(), 1u);
            }
        EXPECT_TRUE(found);
        t->object()->setActive(false);
    }
}

TEST_F(UiFitDraw, ASimplePictureTurnsAboutItsCentreByItsZAngle) {
    auto* c = canvas("Canvas");
    auto* wheel = image(c, "wheel", 100, 100, 200, 100);
    wheel->get<Image>()->sprite = sprite("ui/wheel");
    auto* child = image(wheel, "child", 0, 0, 20, 20);
    child->get<Image>()->sprite = sprite("ui/child");
    // Builds a new draw list per call so that it sees the current angle. A missing quad is
    // recorded as a failure and an empty quad returned, so the remaining cases still run.
    auto quadOf = [&](const SceneObject* o) {
        DrawList dl = ui().buildDrawList();
        for (const DrawItem& item : dl.items)
            if (item.kind == DrawItem::Kind::Quad && item.source == o) return item.quad;
        ADD_FAILURE() << "no quad";
        return DrawQuad{};
    };
    struct Case {
        float z;
        // The order follows the picture and not the screen, so after a turn the first corner is no
        // longer the lowest left one.
        std::array<glm::vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right of the picture
    };
    const std::vector<Case> cases = {
        {0, {glm::vec2(100, 100), glm::vec2(100, 200), glm::vec2(300, 200), glm::vec2(300, 100)}},
        // A quarter turn counter-clockwise about the centre (200, 150).
        {90, {glm::vec2(250, 50), glm::vec2(150, 50), glm::vec2(150, 250), glm::vec2(250, 250)}},
        {180, {glm::vec2(300, 200), glm::vec2(300, 100), glm::vec2(100, 100), glm::vec2(100, 200)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.z);
        // The rect's pivot is its bottom-left corner, yet the turn is about the centre (200, 150).
        // At 90 degrees the bottom-left corner, offset (-100, -50), goes to offset (50, -100),
        // which is (250, 50).
        wheel->transform().setLocalEuler({0, 0, k.z});
        DrawQuad q = quadOf(wheel);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q.corners[i].x, k.corners[i].x, 1e-3f);
            EXPECT_NEAR(q.corners[i].y, k.corners[i].y, 1e-3f);
        }
        // Its children keep their upright place.
        DrawQuad cq = quadOf(child);
        // The child keeps its unturned place from (100, 100) to (120, 120) whatever the angle of
        // the wheel.
        EXPECT_NEAR(cq.corners[0].x, 100, 1e-3f);
        EXPECT_NEAR(cq.corners[2].y, 120, 1e-3f);
    }
}

}  // namespace
