/*
 * Checks how anchors, pivot, position and size turn into rectangles on the canvas and on the
 * screen. Expected values are worked out by hand for several screen sizes, for nested and scaled
 * parents, and after the resizing calls. The rects are read straight after the fields are set, so
 * they are computed from the current values without waiting for a frame. The last test sets the
 * same kinds of fields by name from a JSON template.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The tolerance is a hundredth of a unit, which absorbs the rounding of scaled canvas sizes such
// as 960 / 0.72; what tells the cases of a loop apart in a failure.
void expectRect(const Rect& got, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(got.min.x, min.x, 1e-2f) << what;
    EXPECT_NEAR(got.min.y, min.y, 1e-2f) << what;
    EXPECT_NEAR(got.max.x, max.x, 1e-2f) << what;
    EXPECT_NEAR(got.max.y, max.y, 1e-2f) << what;
}

// An expected corner is the fraction times the canvas size plus the offset, so one row of numbers
// holds for every screen tried.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    // Expected canvas rect as fractions-of-canvas plus offsets, since the canvas height varies with the screen.
    glm::vec2 minFrac, minOff, maxFrac, maxOff;
};

}  // namespace

using UiRect = UiFixture;

TEST_F(UiRect, AnchorsPivotAndCanvasScaling) {
    // For "centre point" on a 750 x 1334 canvas the anchor is (375, 667), moved by (10, 20) to
    // (385, 687). Half of 100 x 50 to either side gives (335, 662) to (435, 712), which is the
    // canvas centre plus (-40, -5) and (60, 45). On a stretched axis sizeDelta is added to the
    // anchor span, so -100 makes the rect 100 narrower than the canvas.
    const RectCase cases[] = {
        {"centre point",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {.5f, .5f},
         {-40, -5},
         {.5f, .5f},
         {60, 45}},
        {"full stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {0, 0}, {10, 20}, {1, 1}, {-10, -20}},
        {"top-left pinned", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {0, 1}, {5, -55}, {0, 1}, {105, -5}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}, {0, 0}, {0, 0}, {1, 0}, {0, 80}},
        {"stretch with pivot shift", {0, 0}, {1, 1}, {0, 0}, {30, 0}, {-100, 0}, {0, 0}, {30, 0}, {1, 1}, {-70, 0}},
    };
    struct Screen {
        int w, h;
        float scale;
    };
    // The scale is the screen width over 750, for example 1080 / 750 = 1.44. The canvas is then
    // 750 wide on each screen and its height takes up the difference in shape.
    for (Screen s : {Screen{540, 960, 0.72f}, Screen{1080, 1920, 1.44f}, Screen{750, 1334, 1.0f}}) {
        setScreen(s.w, s.h);
        auto* c = canvas("Canvas");
        auto* cv = c->get<Canvas>();
        EXPECT_NEAR(cv->scaleFactor(), s.scale, 1e-4f);
        glm::vec2 size = cv->size();
        EXPECT_NEAR(size.x, 750.0f, 1e-3f);  // width matched
        EXPECT_NEAR(size.y, s.h / s.scale, 1e-2f);
        for (auto& k : cases) {
            auto* o = scene().createObject(k.name, c);
            auto* rt = o->add<RectTransform>();
            rt->anchorMin = k.anchorMin;
            rt->anchorMax = k.anchorMax;
            rt->pivot = k.pivot;
            rt->anchoredPosition = k.pos;
            rt->sizeDelta = k.sizeDelta;
            glm::vec2 mn = k.minFrac * size + k.minOff, mx = k.maxFrac * size + k.maxOff;
            std::string what = std::string(k.name) + " @" + std::to_string(s.w);
            expectRect(rt->canvasRect(), mn, mx, what);
            expectRect(rt->screenRect(), mn * s.scale, mx * s.scale, what + " screen");
            // The corners are in screen pixels here, hence the scale in both checks.
            auto corners = rt->worldCorners();
            EXPECT_NEAR(corners[1].y, mx.y * s.scale, 1e-2f) << what;  // top-left
            EXPECT_NEAR(corners[3].x, mx.x * s.scale, 1e-2f) << what;  // bottom-right
        }
        scene().destroy(c);
        frame();
    }
}

TEST_F(UiRect, NestedRectsAndScaleAboutThePivot) {
    auto* c = canvas("Canvas");
    auto* panel = rect(c, "panel", 100, 200, 300, 400);
    auto* inner = scene().createObject("inner", panel);
    auto* rt = inner->add<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {-10, -10};
    // The panel spans (100, 200) to (400, 600), so the anchors mark out its lower half, 300 x 200.
    // A sizeDelta of -10 takes 5 off each side.
    expectRect(rt->canvasRect(), {105, 205}, {395, 395}, "inner");
    // An object without a rect passes its parent's rect through.
    auto* plain = scene().createObject("plain", panel);
    expectRect(placement::of(plain).canvasRect(), {100, 200}, {400, 600}, "pass-through");
    // Scaling the panel (pivot bottom-left) doubles the child about that corner.
    panel->transform().setLocalScale({2, 2, 1});
    // Distances from the panel's corner (100, 200) double: the inner edge at 105 goes to 110 and
    // the one at 395 to 690.
    expectRect(rt->canvasRect(), {110, 210}, {690, 590}, "scaled");
    // A screen point maps back into local units.
    glm::vec2 local = panel->get<RectTransform>()->screenToLocal({300, 400});
    // Measured from the panel's bottom-left pivot and with the scale undone: (300 - 100) / 2 = 100
    // and (400 - 200) / 2 = 100.
    EXPECT_NEAR(local.x, 100.0f, 1e-3f);
    EXPECT_NEAR(local.y, 100.0f, 1e-3f);
}

TEST_F(UiRect, ResizingKeepsAnchors) {
    auto* c = canvas("Canvas");
    auto* bar = scene().createObject("bar", c);
    auto* rt = bar->add<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->sizeDelta = {0, 40};
    // The height is not stretched by the anchors, so it is set directly, and the width keeps
    // following the canvas.
    rt->setHeight(120);
    EXPECT_NEAR(rt->size().x, 750.0f, 1e-3f);
    EXPECT_NEAR(rt->size().y, 120.0f, 1e-3f);
    rt->setSize({700, 60});
    // The width is stretched over 750, so a size of 700 has to be stored as the difference, 700 -
    // 750 = -50.
    EXPECT_NEAR(rt->sizeDelta.x, -50.0f, 1e-3f);
    auto* icon = rect(c, "icon", 0, 0, 10, 10);
    auto* img = icon->get<RectTransform>() ? icon->add<Image>() : nullptr;
    img->sprite = std::make_shared<Sprite>(Sprite{"atlas/coin", 64, 32});
    // Takes the size from the sprite's 64 x 32 pixels, so the sprite must be set first.
    img->setNativeSize();
    EXPECT_EQ(icon->get<RectTransform>()->size(), glm::vec2(64, 32));
    rt->stretchToParent();
    // Stretching also has to replace the anchors, which until now held the bar to the bottom edge.
    expectRect(rt->canvasRect(), {0, 0}, c->get<Canvas>()->size(), "stretched");
}

TEST_F(UiRect, TemplatesSetTheFieldsByName) {
    // Enum fields are given by the names of their values, vectors as arrays and the colour as hex
    // digits with alpha last.
    const char* json = R"({ "name": "Win", "components": [ { "type": "Canvas", "fields": { "sortingOrder": 3,
        "scaleMode": "ConstantPixelSize" } } ], "children": [
        { "name": "btn", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
              "anchoredPosition": [10, -10], "sizeDelta": [200, 80] } },
            { "type": "Image", "fields": { "type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25,
              "raycastTarget": false, "color": "#FF000080" } },
            { "type": "Button", "fields": { "interactable": false } } ] } ] })";
    std::string err;
    auto tpl = Template::parse(json, "Win", &err);
    // Stops here with the parser's message, since the rest needs a template.
    ASSERT_TRUE(tpl) << err;
    auto* win = instantiate(scene(), tpl, nullptr);
    ASSERT_TRUE(win);
    EXPECT_EQ(win->get<Canvas>()->sortingOrder, 3);
    EXPECT_EQ(win->get<Canvas>()->scaleFactor(), 1.0f);
    auto* btn = win->find("btn");
    // Pinned to the top-left corner: the top edge is 1334 - 10 = 1324 and the bottom one 80 lower,
    // at 1244.
    expectRect(btn->get<RectTransform>()->canvasRect(), {10, 1334 - 90}, {210, 1324}, "template rect");
    auto* img = btn->get<Image>();
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    EXPECT_FALSE(img->raycastTarget);
    // The last two hex digits, 80, are 128 out of 255.
    EXPECT_NEAR(img->color.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_FALSE(btn->get<Button>()->interactable);
}
