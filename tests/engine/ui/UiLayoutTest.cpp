/*
 * Checks scroll views, grid layout and the draw list by building small trees and comparing
 * positions with numbers worked out by hand. Scroll tests drag with queued input over several
 * frames, and grid sizes and scroll clamps settle in the layout phase of a frame, where the grid
 * must come before the clamp. The drawing tests read buildDrawList(), which gives items from back
 * to front in screen pixels. Geometry of filled and sliced images is checked by summing the areas
 * of their quads.
 */
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The pixel size matters for sliced images, where a border in pixels is turned into a share of the
// texture.
std::shared_ptr<const Sprite> sprite(const char* name, int w = 32, int h = 32) {
    return std::make_shared<Sprite>(Sprite{name, w, h});
}

// Area of a quad given as two triangles 0-1-2 and 0-2-3.
float quadArea(const DrawQuad& q) {
    // Half the absolute cross product, so the winding does not matter and a collapsed triangle
    // counts as zero.
    auto tri = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    };
    return tri(q.corners[0], q.corners[1], q.corners[2]) + tri(q.corners[0], q.corners[2], q.corners[3]);
}

}  // namespace

class UiScroll : public UiFixture {
protected:
    // A 200 × 300 viewport with content anchored at its top, `contentHeight` tall.
    ScrollRect* makeScroll(float contentHeight) {
        auto* c = canvas("Canvas");
        // The view carries an image so that a press on it is hit even where the content has
        // nothing to catch it. On the canvas it spans x 100 to 300 and y 100 to 400.
        auto* view = image(c, "view", 100, 100, 200, 300);
        view->add<RectMask>();
        auto* content = scene().createObject("content", view);
        auto* rt = content->add<RectTransform>();
        // Anchors and pivot are both on the top edge, so a content position of y = 0 shows the top
        // and a larger y moves the content up to reveal what is below. The zero width in sizeDelta
        // makes it as wide as the view.
        rt->anchorMin = {0, 1};
        rt->anchorMax = {1, 1};
        rt->pivot = {0.5f, 1};
        rt->sizeDelta = {0, contentHeight};
        auto* s = view->add<ScrollRect>();
        s->content = content;
        return s;
    }
    // Splits the gesture over frames so that the halfway move alone already passes the drag
    // threshold; the last move and the release then arrive together. A shorter drag could end up
    // as a click.
    void drag(glm::vec2 from, glm::vec2 to) {
        input().pushPress(from);
        frame();
        input().pushMove((from + to) * 0.5f);
        frame();
        input().pushMove(to);
        input().pushRelease(to);
        frame();
        frame();
    }
};

TEST_F(UiScroll, DragScrollsWithinTheClamp) {
    auto* s = makeScroll(1000);
    // Fraction 1 is the top and 0 the bottom, the reverse of the content position, which grows
    // downwards through the content.
    EXPECT_FLOAT_EQ(s->scrollFraction().y, 1.0f);  // top shown
    struct Case {
        const char* name;
        float dragY;
        float wantY;
    } cases[] = {
        {"drag up a little", 120, 120},
        {"drag past the bottom", 2000, 700},
        {"drag down part way", -300, 400},
        {"drag past the top", -2000, 0},
    };
    // The cases build on each other, so their order matters. Content of 1000 in a view of 300 can
    // move from 0 to 700: 120, then held at 700, then 700 - 300 = 400, then held at 0. Some drags
    // end far off the screen and must still be followed.
    for (auto& k : cases) {
        drag({200, 200}, {200, 200 + k.dragY});
        EXPECT_NEAR(s->contentPosition().y, k.wantY, 1e-3f) << k.name;
        EXPECT_EQ(s->contentPosition().x, 0.0f) << k.name;  // horizontal is off
    }
    s->setScrollFraction({0, 0});
    EXPECT_NEAR(s->contentPosition().y, 700.0f, 1e-3f);
    // Halfway through the range of 700 is 350.
    s->setScrollFraction({0, 0.5f});
    EXPECT_NEAR(s->contentPosition().y, 350.0f, 1e-3f);
    s->setContentPosition({0, -50});  // above the top: clamped back
    EXPECT_NEAR(s->contentPosition().y, 0.0f, 1e-3f);
}

TEST_F(UiScroll, ShortContentStaysAtTheTopAndDragsDoNotClick) {
    auto* s = makeScroll(100);
    int clicks = 0;
    // The content is 100 tall and hangs from the top of the view, so the row lies at y 300 to 400
    // and both the drag and the tap start on it.
    auto* row = image(s->content.get(), "row", 0, 0, 200, 100);
    row->add<Button>()->addListener(this, 0, [&clicks] { ++clicks; });
    std::vector<float> seen;
    s->addListener(this, 0, [&seen](glm::vec2 f) { seen.push_back(f.y); });
    drag({200, 350}, {200, 250});
    EXPECT_NEAR(s->contentPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(clicks, 0);       // the drag went to the scroll view and cancelled the click
    EXPECT_TRUE(seen.empty());  // nothing moved
    // The same spot without movement does click, so the drag was what stopped the first one.
    tap({200, 350});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScroll, ClampFollowsContentThatShrinks) {
    auto* s = makeScroll(1000);
    s->setScrollFraction({0, 0});
    s->content->get<RectTransform>()->setHeight(500);
    // Before this the content is scrolled to 700; with a height of 500 the furthest position is
    // 500 - 300 = 200.
    frame();  // the layout phase clamps
    EXPECT_NEAR(s->contentPosition().y, 200.0f, 1e-3f);
}

TEST_F(UiScroll, ClampWaitsForTheGridThatSizesTheContent) {
    // The content starts with no height of its own; the grid's fitHeight supplies it.
    auto* s = makeScroll(0);
    auto* g = s->content->add<GridLayoutGroup>();
    g->cellSize = {200, 100};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 1;
    g->fitHeight = true;
    for (int i = 0; i < 10; ++i) rect(s->content.get(), "row" + std::to_string(i), 0, 0, 1, 1);
    // The grid has to run before the scroll below: until then there is no height to scroll
    // through, and fraction 0 would not lead to 700.
    frame();
    s->setScrollFraction({0, 0});
    EXPECT_NEAR(s->contentPosition().y, 700.0f, 1e-3f);  // ten rows of 100 in a 300 view
    for (int i = 5; i < 10; ++i) s->content->child(static_cast<size_t>(i))->setActive(false);
    frame();  // one layout phase: the grid shrinks the content to 500, then the clamp sees it
    // Had the clamp run before the grid, it would have measured the old height of 1000 and left
    // the position at 700 for this frame.
    EXPECT_NEAR(s->content->get<RectTransform>()->size().y, 500.0f, 1e-3f);
    EXPECT_NEAR(s->contentPosition().y, 200.0f, 1e-3f);

    // A grid under an inactive object is left alone; one of another engine's scene is not this one's.
    auto* hidden = rect(s->content.get(), "hidden", 0, 0, 10, 10);
    // Both this grid and the one in the other engine have fitHeight on, so if this frame laid them
    // out their height of 10 would be recomputed from their cells.
    auto* hiddenGrid = hidden->add<GridLayoutGroup>();
    hiddenGrid->fitHeight = true;
    rect(hidden, "cell", 0, 0, 1, 1);
    hidden->setActive(false);
    engine::Engine other{engine::Engine::Options{}};
    auto* far = other.scene().createObject("far");
    far->add<RectTransform>()->sizeDelta = {10, 10};
    far->add<GridLayoutGroup>()->fitHeight = true;
    frame();
    EXPECT_NEAR(hidden->get<RectTransform>()->size().y, 10.0f, 1e-3f);
    EXPECT_NEAR(far->get<RectTransform>()->size().y, 10.0f, 1e-3f);
}

using UiGrid = UiFixture;

TEST_F(UiGrid, CellsInSiblingOrderSkippingInactive) {
    auto* c = canvas("Canvas");
    auto* panel = rect(c, "panel", 0, 0, 345, 1000);
    auto* g = panel->add<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    // The first number is the left inset and the third the top one, as the expected positions
    // below use them.
    g->padding = {5, 0, 7, 0};
    for (int i = 0; i < 6; ++i) rect(panel, "c" + std::to_string(i), 0, 0, 1, 1);
    panel->child(1)->setActive(false);
    // Flexible takes as many columns as fit: three need 3 x 100 + 2 x 10 = 320 of the 340 left
    // after the padding, four would need 430. Two fixed rows for five active cells also need three
    // columns, the last row being short.
    struct Case {
        GridConstraint constraint;
        int count;
        int columns;
    } cases[] = {{GridConstraint::Flexible, 0, 3},
                 {GridConstraint::FixedColumnCount, 2, 2},
                 {GridConstraint::FixedRowCount, 2, 3}};
    for (auto& k : cases) {
        g->constraint = k.constraint;
        g->constraintCount = k.count;
        frame();
        int slot = 0;
        for (int i = 0; i < 6; ++i) {
            // The inactive child takes no slot, so the next one moves up into its place.
            if (i == 1) continue;
            int col = slot % k.columns, row = slot / k.columns;
            ++slot;
            Rect r = panel->child(i)->get<RectTransform>()->canvasRect();
            // Rows run downwards from the top while y grows upwards. Slot 4 in three columns is
            // column 1, row 1: x = 5 + 110 = 115 and y = 1000 - 7 - 55 - 50 = 888.
            glm::vec2 wantMin{5 + col * 110.0f, 1000 - 7 - row * 55.0f - 50};
            EXPECT_NEAR(r.min.x, wantMin.x, 1e-3f) << i << " cols " << k.columns;
            EXPECT_NEAR(r.min.y, wantMin.y, 1e-3f) << i << " cols " << k.columns;
            // The cell size replaces the child's own width of 1.
            EXPECT_NEAR(r.width(), 100.0f, 1e-3f);
        }
    }
    // fitHeight sizes the panel to its rows: 5 active children in 3 columns = 2 rows.
    g->constraint = GridConstraint::Flexible;
    g->fitHeight = true;
    // Runs the layout at once, without a frame, so the size can be read on the next line.
    EventSystem::forceLayout(panel);
    EXPECT_NEAR(panel->get<RectTransform>()->size().y, 7 + 2 * 50 + 5, 1e-3f);
}

using UiDraw = UiFixture;

TEST_F(UiDraw, OrderAlphaAndClipping) {
    // The reference width is 750, so the canvas scale is 540 / 750 = 0.72, the factor in the pixel
    // values below.
    setScreen(540, 960);
    // Created first but with the higher order, so its label must still be drawn last.
    auto* top = canvas("Top", 2);
    auto* low = canvas("Low", 0);
    auto* faded = rect(low, "faded", 0, 0, 750, 1334);
    faded->add<CanvasGroup>()->alpha = 0.5f;
    auto* inner = rect(faded, "inner", 0, 0, 750, 1334);
    inner->add<CanvasGroup>()->alpha = 0.5f;
    auto* a = image(inner, "a", 0, 0, 100, 100);
    a->get<Image>()->sprite = sprite("ui/a");
    a->get<Image>()->color = {1, 0, 0, 0.8f};
    image(low, "noSprite", 0, 0, 100, 100)->get<Image>()->color = {0, 0, 0, 0.5f};  // a flat dim rect
    image(low, "clear", 0, 0, 100, 100)->get<Image>()->color = {1, 1, 1, 0};        // a hit area: draws nothing
    auto* b = image(low, "b", 50, 50, 100, 100);
    b->get<Image>()->sprite = sprite("ui/b");
    auto* mask = rect(low, "mask", 0, 0, 200, 200);
    mask->add<RectMask>();
    auto* m1 = image(mask, "inMask", 100, 100, 200, 200);
    m1->get<Image>()->sprite = sprite("ui/m");
    // Lies wholly outside the mask, which ends at 200, so it gets no draw item, unlike inMask,
    // which is partly covered and gets a clip.
    auto* gone = image(mask, "outside", 300, 300, 50, 50);
    gone->get<Image>()->sprite = sprite("ui/gone");
    auto* t = rect(top, "label", 0, 0, 100, 40);
    auto* text = t->add<Text>();
    text->text = "hello world";
    text->fontSize = 20;

    DrawList dl = ui().buildDrawList();
    std::vector<std::string> order;
    for (auto& it : dl.items) order.push_back(it.source->name());
    // Back to front: the canvas order comes first, then the hierarchy within it. The fully
    // transparent image is dropped as well.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "noSprite", "b", "inMask", "label"}));
    ASSERT_EQ(dl.items.size(), 5u);
    // The alphas of nested groups multiply with the image's own: 0.5 x 0.5 x 0.8 = 0.2.
    EXPECT_NEAR(dl.items[0].quad.color.a, 0.8f * 0.25f, 1e-5f);
    EXPECT_EQ(dl.items[0].quad.texture, "ui/a");
    EXPECT_EQ(dl.items[1].quad.texture, "");  // untextured: the painter's plain white
    EXPECT_NEAR(dl.items[1].quad.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(dl.items[1].quad.corners[2].x, 100 * 0.72f, 1e-3f);
    EXPECT_NEAR(dl.items[2].quad.color.a, 1.0f, 1e-5f);
    EXPECT_NEAR(dl.items[2].quad.corners[2].x, 150 * 0.72f, 1e-3f);  // screen pixels
    EXPECT_TRUE(dl.items[3].clipped);
    EXPECT_NEAR(dl.items[3].clip.max.x, 200 * 0.72f, 1e-3f);
    EXPECT_FALSE(dl.items[2].clipped);
    auto& run = dl.items[4];
    ASSERT_EQ(run.kind, DrawItem::Kind::Text);
    // The index follows the drawing order and not creation, so Top, created first, has index 1.
    EXPECT_EQ(run.canvasIndex, 1);
    EXPECT_NEAR(run.text.fontSize, 20 * 0.72f, 1e-4f);
    // Fixed metrics: 0.5 em per glyph; 100 canvas units fit 10 glyphs of size 20, so the words wrap.
    ASSERT_EQ(run.text.lines.size(), 2u);
    EXPECT_EQ(run.text.lines[0].text, "hello");
    EXPECT_EQ(run.text.lines[1].text, "world");
}

TEST_F(UiDraw, FilledAndSlicedGeometry) {
    auto* c = canvas("Canvas");
    auto* o = image(c, "img", 100, 100, 200, 100);
    auto* img = o->get<Image>();
    img->sprite = sprite("ui/fill", 40, 20);
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float fill;
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f}, {FillMethod::Horizontal, 1, true, 0.3f},
        {FillMethod::Vertical, 1, true, 0.75f},  {FillMethod::Radial360, 0, true, 0.1f},
        {FillMethod::Radial360, 2, false, 0.6f}, {FillMethod::Radial360, 3, true, 1.0f},
        {FillMethod::Radial360, 1, true, 0.0f},
    };
    for (auto& k : cases) {
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillClockwise = k.clockwise;
        img->fillAmount = k.fill;
        DrawList dl = ui().buildDrawList();
        // A filled image may be drawn as several quads, so the sum of their areas is compared with
        // the share of the full 200 x 100 = 20000. The corner check makes sure no piece reaches
        // outside the rect.
        float area = 0;
        for (auto& it : dl.items) {
            area += quadArea(it.quad);
            for (auto p : it.quad.corners) EXPECT_TRUE((Rect{{100, 100}, {300, 200}}.contains(p)));
        }
        // Radial pieces of a 2:1 rect: equal angles do not give equal areas, so check the covered share
        // only where it is exact (whole turns, and the symmetric cases below).
        if (k.method != FillMethod::Radial360 || k.fill == 1.0f || k.fill == 0.0f) {
            EXPECT_NEAR(area, 20000 * k.fill, 1e-1f) << static_cast<int>(k.method) << " " << k.fill;
        }
    }
    // Horizontal from the right keeps the right end and its uvs.
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = 1;
    img->fillAmount = 0.25f;
    auto q = ui().buildDrawList().items.at(0).quad;
    // A quarter of 200 is 50, so the piece starts at 300 - 50 = 250 and its texture at 1 - 0.25 =
    // 0.75. The picture is cut off, not squeezed.
    EXPECT_NEAR(q.corners[0].x, 250.0f, 1e-3f);
    EXPECT_NEAR(q.uvs[0].x, 0.75f, 1e-5f);
    // A quarter turn from the top, clockwise, on a square covers exactly its top-right quarter.
    o->get<RectTransform>()->sizeDelta = {100, 100};
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;
    img->fillClockwise = true;
    float area = 0;
    for (auto& it : ui().buildDrawList().items) {
        area += quadArea(it.quad);
        for (auto p : it.quad.corners) {
            // The square's centre is (150, 150), so the top-right quarter is where both
            // coordinates are at least 150; its area is 50 x 50 = 2500.
            EXPECT_GE(p.x, 150.0f - 1e-3f);
            EXPECT_GE(p.y, 150.0f - 1e-3f);
        }
    }
    EXPECT_NEAR(area, 2500.0f, 1e-1f);

    // Sliced: nine pieces, corners keep their pixel size.
    img->type = ImageType::Sliced;
    img->border = {10, 5, 10, 5};
    o->get<RectTransform>()->sizeDelta = {200, 100};
    auto items = ui().buildDrawList().items;
    ASSERT_EQ(items.size(), 9u);
    // The first piece is the bottom-left corner: 10 x 5 units from (100, 100). In the 40 x 20
    // sprite that border is 10 / 40 and 5 / 20 of the texture, both 0.25.
    EXPECT_EQ(items[0].quad.corners[2], glm::vec2(110, 105));
    EXPECT_NEAR(items[0].quad.uvs[2].x, 0.25f, 1e-5f);
    EXPECT_NEAR(items[0].quad.uvs[2].y, 0.25f, 1e-5f);
    float total = 0;
    for (auto& it : items) total += quadArea(it.quad);
    // Nine pieces that add up to the whole rect leave no gaps and do not overlap.
    EXPECT_NEAR(total, 20000.0f, 1e-1f);
}
