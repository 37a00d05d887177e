// Cameras drawn over the interface: where their passes land among the interface's draws, headless and on GL.
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListPainter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenGl.h"

using namespace engine;
using namespace engine::render;

namespace {

// Interface pieces in canvas units equal to screen pixels.
SceneObject* canvas(Scene& scene, const std::string& name, int order) {
    SceneObject* o = scene.createObject(name);
    auto* c = o->add<ui::Canvas>();
    c->sortingOrder = order;
    c->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    return o;
}

// A rect at (x, y) of size (w, h) from its parent's bottom-left corner, with a flat image of `colour` unless the
// colour is clear.
SceneObject* panel(Scene& scene, SceneObject* parent, const std::string& name, glm::vec4 rect,
                   glm::vec4 colour = glm::vec4(1.0f)) {
    SceneObject* o = scene.createObject(name, parent);
    auto* rt = o->add<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.0f);
    rt->anchoredPosition = {rect.x, rect.y};
    rt->sizeDelta = {rect.z, rect.w};
    if (colour.a > 0.0f) o->add<ui::Image>()->color = colour;
    return o;
}

// The interface of a screen with a HUD, two windows stacked on one layer canvas and a top canvas; each item is one
// quad, so a pass's count of quads drawn before it tells its place:
//   Hud (order 0):       hud                                       quad 0
//   Windows (order 100): Lower/{lowerPanel, lowerEmpty, lowerButton}  quads 1, 2
//                        Upper/upperPanel                          quad 3
//   Top (order 200):     top                                       quad 4
class RenderInterfacePass : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<Engine>(Engine::Options{});
        eng->device().screenWidth = 200;
        eng->device().screenHeight = 100;
        Scene& s = eng->scene();
        panel(s, canvas(s, "Hud", 0), "hud", {0, 0, 200, 20});
        SceneObject* windows = canvas(s, "Windows", 100);
        lower = panel(s, windows, "Lower", {0, 0, 200, 100}, glm::vec4(0.0f));
        panel(s, lower, "lowerPanel", {10, 10, 100, 80});
        lowerEmpty = panel(s, lower, "lowerEmpty", {20, 20, 10, 10}, glm::vec4(0.0f));
        lowerButton = panel(s, lower, "lowerButton", {20, 20, 30, 10});
        upper = panel(s, windows, "Upper", {0, 0, 200, 100}, glm::vec4(0.0f));
        panel(s, upper, "upperPanel", {90, 10, 100, 80});
        top = canvas(s, "Top", 200);
        panel(s, top, "top", {0, 80, 200, 20});
        elsewhere = s.createObject("NoCanvas");
        sceneCamera = camera("Main Camera");
    }
    void TearDown() override { eng.reset(); }

    Camera* camera(const std::string& name) { return eng->scene().createObject(name)->add<Camera>(); }

    // One frame as the display draws it, recorded.
    const NullRenderer::Frame& draw() {
        DrawListPainter painter(renderer, nullptr);
        renderer.beginFrame(200, 100, glm::vec4(0.0f));
        const SceneDrawList& scene = eng->sceneRenderer().build();
        const ui::DrawList interface = eng->ui().buildDrawList();
        drawScreen(renderer, painter, scene, interface);
        renderer.endFrame();
        return renderer.frame();
    }

    std::unique_ptr<Engine> eng;
    NullRenderer renderer;
    SceneObject* lower = nullptr;
    SceneObject* lowerEmpty = nullptr;
    SceneObject* lowerButton = nullptr;
    SceneObject* upper = nullptr;
    SceneObject* top = nullptr;
    SceneObject* elsewhere = nullptr;
    Camera* sceneCamera = nullptr;
};

TEST_F(RenderInterfacePass, EachPassLandsRightAfterItsObjectsGraphics) {
    struct Case {
        const char* name;
        SceneObject* after;
        size_t quadsBefore;
    } cases[] = {
        {"a window: over its panel and button, under the window opened above it", lower, 3},
        {"the window on top of its layer: under the next canvas", upper, 4},
        {"an object without graphics: where its graphics would be", lowerEmpty, 2},
        {"a canvas: over all of it", top, 5},
        {"an object on no canvas: over the whole interface", elsewhere, 5},
    };
    Camera* over = camera("Over");
    over->depth = 3;
    over->viewport = {0.25f, 0.5f, 0.5f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        over->overInterface = c.after;
        const NullRenderer::Frame& f = draw();
        ASSERT_EQ(f.quads.size(), 5u) << "the interface is drawn whole";
        ASSERT_EQ(f.passes.size(), 2u);
        // The scene camera keeps its place under the interface and its colour clear.
        EXPECT_EQ(f.passes[0].quadsBefore, 0u);
        EXPECT_EQ(f.passes[0].clear, CameraPass::Clear::Color);
        EXPECT_EQ(f.passes[1].quadsBefore, c.quadsBefore);
        EXPECT_EQ(f.passes[1].viewport, glm::vec4(50, 50, 100, 50));
    }

    // An inactive object (a closed window) keeps its place in its canvas; a destroyed one leaves the camera in
    // the scene.
    over->overInterface = lower;
    lower->setActive(false);
    EXPECT_EQ(draw().passes.at(1).quadsBefore, 1u) << "over the HUD, under the window above";
    lower->setActive(true);
    over->overInterface = lowerButton;
    eng->scene().destroy(lowerButton);
    eng->frame(1.0 / 60.0);
    const NullRenderer::Frame& f = draw();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].quadsBefore, 0u);
    EXPECT_EQ(f.passes[1].quadsBefore, 0u) << "a camera whose object is gone draws with the scene";
    EXPECT_EQ(f.passes[1].viewport, glm::vec4(50, 50, 100, 50));
}

TEST_F(RenderInterfacePass, WithoutSuchCamerasTheInterfaceComesAfterEveryPass) {
    Camera* second = camera("Second");
    second->depth = 1;
    second->clear = "Depth";
    const NullRenderer::Frame& f = draw();
    ASSERT_EQ(f.passes.size(), 2u);
    for (const auto& p : f.passes) EXPECT_EQ(p.quadsBefore, 0u);
    EXPECT_EQ(f.quads.size(), 5u);
    EXPECT_TRUE(eng->sceneRenderer().build().overInterface.empty());
}

TEST_F(RenderInterfacePass, SeveralCamerasGoByPlaceThenByDepthAndClearOnlyDepth) {
    // Made in an order unlike the drawing order: the upper window's camera first, then two over the lower one.
    struct Made {
        SceneObject* after;
        int depth;
        std::string clear;
        float id;  // the viewport's x, to tell the passes apart
    } made[] = {
        {upper, 0, "Color", 0.1f},
        {lower, 7, "None", 0.2f},
        {lower, 2, "Color", 0.3f},
    };
    for (const Made& m : made) {
        Camera* c = camera("Over");
        c->overInterface = m.after;
        c->depth = m.depth;
        c->clear = m.clear;
        c->viewport.x = m.id;
    }
    const NullRenderer::Frame& f = draw();
    ASSERT_EQ(f.passes.size(), 4u);
    const struct {
        size_t quadsBefore;
        float x;
    } want[] = {{0, 0.0f}, {3, 0.3f * 200}, {3, 0.2f * 200}, {4, 0.1f * 200}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.passes[i].quadsBefore, want[i].quadsBefore);
        EXPECT_FLOAT_EQ(f.passes[i].viewport.x, want[i].x);
        if (i > 0) {
            EXPECT_EQ(f.passes[i].clear, CameraPass::Clear::Depth) << "never the colour, never nothing";
        }
    }
}

// On GL: a scene camera fills the screen with its background and draws a near box on the default layer; a window
// panel covers the middle of the screen, and a canvas above the window covers the right part of the model. The
// window's camera sees only a farther box on the "Miner" layer, straight behind the near one.
constexpr int kW = 64;
constexpr int kH = 48;
const glm::vec4 kSceneSky{0.0f, 0.0f, 0.4f, 1.0f};
const glm::vec4 kPanel{0.2f, 0.6f, 0.2f, 1.0f};
const glm::vec4 kAbove{0.8f, 0.8f, 0.0f, 1.0f};
const glm::vec4 kModel{0.8f, 0.2f, 0.2f, 1.0f};

testing::AssertionResult near(const Image& img, int x, int y, glm::vec4 want) {
    // Rows run top first; (x, y) counts from the bottom-left like the interface.
    std::array<int, 4> px{};
    for (int i = 0; i < 4; ++i) px[static_cast<size_t>(i)] = int(want[i] * 255.0f + 0.5f);
    return testing_support::pixelNear(img.rgba(x, kH - 1 - y), px) << " at " << x << "," << y;
}

class RenderInterfacePassGl : public testing_support::OffscreenGlTest<kW, kH> {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped()) return;
        eng = std::make_unique<Engine>(Engine::Options{});
        eng->device().screenWidth = kW;
        eng->device().screenHeight = kH;
        Scene& s = eng->scene();
        Camera* main = s.createObject("Main Camera")->add<Camera>();
        main->backgroundColor = kSceneSky;
        main->cullMask = layers::Everything & ~layers::bit(layers::Miner);
        box(glm::vec3(0, 0, 2), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), layers::Default);
        box(glm::vec3(0, 0, 3), kModel, layers::Miner);
        window = panel(s, canvas(s, "Windows", 100), "Window", {0, 8, 48, 32}, kPanel);
        panel(s, canvas(s, "Above", 200), "cover", {34, 14, 30, 20}, kAbove);
        over = s.createObject("Window Camera")->add<Camera>();
        over->cullMask = layers::bit(layers::Miner);
        over->backgroundColor = {1, 0, 1, 1};
    }
    void TearDown() override {
        eng.reset();
        r.reset();
    }
    void box(glm::vec3 at, glm::vec4 colour, int layer) {
        SceneObject* o = eng->scene().createObject("Box");
        o->setLayer(layer);
        o->transform().setLocalPosition(at);
        auto* m = o->add<MeshRenderer>();
        m->material().shader = Shader::Unlit;
        m->material().color = colour;
    }
    Image render() {
        DrawListPainter painter(*r, nullptr);
        r->beginFrame(kW, kH, glm::vec4(0, 0, 0, 1));
        const SceneDrawList& scene = eng->sceneRenderer().build();
        const ui::DrawList interface = eng->ui().buildDrawList();
        drawScreen(*r, painter, scene, interface);
        r->endFrame();
        return r->readPixels();
    }

    std::unique_ptr<Engine> eng;
    SceneObject* window = nullptr;
    Camera* over = nullptr;
};

TEST_F(RenderInterfacePassGl, TheModelShowsOnItsWindowAndUnderTheCanvasAbove) {
    // Whatever the camera's own clear says, it keeps the picture under it and is not hidden by the scene's depth.
    for (const char* clear : {"Color", "None"}) {
        SCOPED_TRACE(clear);
        over->clear = clear;
        over->overInterface = window;
        Image img = render();
        ASSERT_EQ(img.width, kW);
        EXPECT_TRUE(near(img, 30, 24, kModel)) << "the model over the panel";
        EXPECT_TRUE(near(img, 38, 24, kAbove)) << "the canvas above covers the model";
        EXPECT_TRUE(near(img, 4, 24, kPanel)) << "the panel around the model";
        EXPECT_TRUE(near(img, 4, 2, kSceneSky)) << "the scene where the interface leaves it";
    }
    // Drawn with the scene the same camera is lost under the panel.
    over->overInterface = nullptr;
    over->clear = "Depth";
    EXPECT_TRUE(near(render(), 30, 24, kPanel));
}

}  // namespace
