#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/OffscreenGl.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
const glm::vec4 kFrameClear{0.2f, 0.0f, 0.2f, 1.0f};
const std::array<int, 4> kFramePx{51, 0, 51, 255};
const glm::vec4 kBackground{0.0f, 0.0f, 0.2f, 1.0f};
const std::array<int, 4> kBackgroundPx{0, 0, 51, 255};

testing::AssertionResult near(std::array<std::uint8_t, 4> px, std::array<int, 4> want, int tol = 3) {
    return testing_support::pixelNear(px, want, tol);
}

// A camera at the origin looking along +z at a 1-unit box 3 ahead, lit head-on from behind the camera:
// white light 0.5 and ambient 0.25, so a lit face shows 0.75 of its colour.
class RenderScenePass : public testing_support::OffscreenGlTest<kW, kH> {
protected:
    void SetUp() override {
        OffscreenGlTest::SetUp();
        if (IsSkipped()) return;
        eng = std::make_unique<Engine>(Engine::Options{});
        eng->device().screenWidth = kW;
        eng->device().screenHeight = kH;
        SceneObject* camObj = eng->scene().createObject("Main Camera");
        cam = camObj->add<Camera>();
        cam->backgroundColor = kBackground;
        SceneObject* sun = eng->scene().createObject("Sun");
        light = sun->add<Light>();
        light->color = {1, 1, 1, 1};
        light->intensity = 0.5f;
        light->ambient = {0.25f, 0.25f, 0.25f, 1};
        light->fog = false;
    }
    void TearDown() override {
        eng.reset();
        r.reset();
    }
    MeshRenderer* box(glm::vec3 pos, glm::vec4 colour, float scale = 1.0f) {
        SceneObject* o = eng->scene().createObject("Box");
        o->transform().setLocalPosition(pos);
        o->transform().setLocalScale(glm::vec3(scale));
        auto* m = o->add<MeshRenderer>();
        m->material().color = colour;
        return m;
    }
    // One frame as the display draws it: the scene's passes, then whatever `after` adds on top.
    Image render(const std::function<void(Renderer&)>& after = nullptr) {
        r->beginFrame(kW, kH, kFrameClear);
        const SceneDrawList& list = eng->sceneRenderer().build();
        for (const CameraPass& p : list.passes) r->drawPass(p);
        if (after) after(*r);
        r->endFrame();
        return r->readPixels();
    }

    std::unique_ptr<Engine> eng;
    Camera* cam = nullptr;
    Light* light = nullptr;
};

TEST_F(RenderScenePass, EachSurfaceKindShadesTheBoxFaceAsDescribed) {
    const glm::vec4 red{0.8f, 0.2f, 0.2f, 1.0f};
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&, Light&)> setup;
        std::array<int, 4> centre;
    } cases[] = {
        {"lit", [](MeshRenderer&, Light&) {}, {153, 38, 38, 255}},
        {"mirrored by a negative scale",
         [](MeshRenderer& m, Light&) {
             m.transform().setLocalScale({-1, 1, 1});
         },
         {153, 38, 38, 255}},
        {"light switched off: ambient only", [](MeshRenderer&, Light& l) { l.setEnabled(false); }, {51, 13, 13, 255}},
        {"unlit", [](MeshRenderer& m, Light&) { m.material().shader = Shader::Unlit; }, {204, 51, 51, 255}},
        {"unlit with emission",
         [](MeshRenderer& m, Light&) {
             m.material().shader = Shader::Unlit;
             m.material().emission = {0.1f, 0.1f, 0.1f, 0};
         },
         {230, 77, 77, 255}},
        {"transparent at half alpha over the background",
         [](MeshRenderer& m, Light&) {
             m.material().shader = Shader::Transparent;
             m.material().color.a = 0.5f;
         },
         {77, 19, 45, 255}},
        {"dissolve whole",
         [](MeshRenderer& m, Light&) {
             m.material().shader = Shader::Dissolve;
             m.material().setFloat("_DissolveCutoff", 1.0f);
         },
         {153, 38, 38, 255}},
        {"dissolve gone",
         [](MeshRenderer& m, Light&) {
             m.material().shader = Shader::Dissolve;
             m.material().setFloat("_DissolveCutoff", 0.0f);
         },
         kBackgroundPx},
        {"fogged away",
         [](MeshRenderer&, Light& l) {
             l.fog = true;
             l.fogStart = 0.0f;
             l.fogEnd = 1.0f;
             l.fogColor = {0, 1, 0, 1};
         },
         {0, 255, 0, 255}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        MeshRenderer* b = box({0, 0, 3}, red);
        k.setup(*b, *light);
        Image img = render();
        ASSERT_EQ(img.width, kW);
        EXPECT_TRUE(near(img.rgba(kW / 2, kH / 2), k.centre));
        // Near the top of the front face (8 pixels high each side of the centre; the back face would span 6): the
        // same face, so the right faces were kept.
        EXPECT_TRUE(near(img.rgba(kW / 2, kH / 2 - 7), k.centre));
        EXPECT_TRUE(near(img.rgba(0, 0), kBackgroundPx));
        EXPECT_TRUE(near(img.rgba(kW - 1, kH - 1), kBackgroundPx));
    }
}

// Faces are lit by their own orientation in the world: under a non-uniform scale a slanted face's slope changes,
// and two faces at an angle keep their own light where the mesh shares their corner vertices. White surfaces, so a
// face turned `a` away from the light shows 0.25 + 0.5 * cos(a) of full white.
TEST_F(RenderScenePass, EachFaceIsLitByItsOwnOrientation) {
    auto lit = [](float cosine) { return static_cast<int>(std::lround((0.25f + 0.5f * cosine) * 255.0f)); };
    // Two faces meeting at a vertical ridge that faces the camera, sharing the ridge's two vertices: the one on -x
    // turned 20 degrees away from the view, the one on +x 60 degrees.
    auto ridge = [] {
        auto m = std::make_shared<Mesh>();
        const float a = 0.5f * std::tan(glm::radians(20.0f)), b = 0.5f * std::tan(glm::radians(60.0f));
        m->positions = {{0, 0.5f, 0},      {0, -0.5f, 0},   {-0.5f, 0.5f, a},
                        {-0.5f, -0.5f, a}, {0.5f, 0.5f, b}, {0.5f, -0.5f, b}};
        m->indices = {3, 1, 0, 3, 0, 2, 1, 5, 4, 1, 4, 0};
        m->computeBounds();
        return std::shared_ptr<const Mesh>(m);
    };
    struct Case {
        const char* name;
        std::function<void(MeshRenderer&)> setup;
        int left, right;  // the grey level left and right of the centre
    } cases[] = {
        // A stretched octahedron's front faces: normals along (1, 1/3, 1) once stretched three times in y.
        {"an octahedron stretched in y",
         [](MeshRenderer& m) {
             m.mesh = "octahedron";
             m.transform().setLocalScale({1, 3, 1});
         },
         lit(1.0f / std::sqrt(2.0f + 1.0f / 9.0f)), lit(1.0f / std::sqrt(2.0f + 1.0f / 9.0f))},
        {"two faces sharing a ridge", [&](MeshRenderer& m) { m.setMesh(ridge()); }, lit(std::cos(glm::radians(20.0f))),
         lit(std::cos(glm::radians(60.0f)))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        MeshRenderer* b = box({0, 0, 3}, {1, 1, 1, 1});
        k.setup(*b);
        Image img = render();
        ASSERT_EQ(img.width, kW);
        // Both triangles of each side: near the ridge above the centre, and further out below it.
        for (auto [dx, dy] : {std::pair{2, -5}, std::pair{4, 3}}) {
            const int l = k.left, r = k.right;
            EXPECT_TRUE(near(img.rgba(kW / 2 - dx, kH / 2 + dy), {l, l, l, 255})) << "left " << dx << "," << dy;
            EXPECT_TRUE(near(img.rgba(kW / 2 + dx, kH / 2 + dy), {r, r, r, 255})) << "right " << dx << "," << dy;
        }
    }
}

TEST_F(RenderScenePass, TheNearerSurfaceHidesTheFurtherWhateverTheDrawOrder) {
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near box drawn first" : "far box drawn first");
        TearDown();
        SetUp();
        auto nearBox = [&] { box({0, 0, 3}, {1, 0, 0, 1})->material().shader = Shader::Unlit; };
        auto farBox = [&] { box({0, 0, 6}, {0, 1, 0, 1}, 4.0f)->material().shader = Shader::Unlit; };
        if (nearFirst) {
            nearBox();
            farBox();
        } else {
            farBox();
            nearBox();
        }
        Image img = render();
        EXPECT_TRUE(near(img.rgba(kW / 2, kH / 2), {255, 0, 0, 255}));
        // Outside the small near box but inside the big far one.
        EXPECT_TRUE(near(img.rgba(kW / 2, kH / 2 - 15), {0, 255, 0, 255}));
    }
}

TEST_F(RenderScenePass, DissolvePartwayEatsSomeOfTheSurface) {
    MeshRenderer* b = box({0, 0, 1.5f}, {1, 1, 1, 1});
    b->material().shader = Shader::Dissolve;
    b->material().setFloat("_DissolveCutoff", 0.6f);
    Image img = render();
    int eaten = 0, kept = 0;
    for (int y = kH / 2 - 8; y < kH / 2 + 8; ++y)
        for (int x = kW / 2 - 8; x < kW / 2 + 8; ++x) (near(img.rgba(x, y), kBackgroundPx) ? eaten : kept)++;
    EXPECT_GT(eaten, 256 / 10);
    EXPECT_GT(kept, 256 / 10);
}

TEST_F(RenderScenePass, PassesKeepToTheirViewportAndTheInterfaceDrawsOnTop) {
    box({0, 0, 3}, {1, 0, 0, 1})->material().shader = Shader::Unlit;
    cam->viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    // A second camera clears only depth over the whole screen and sees a box the first camera hides behind its own.
    Camera* overlay = eng->scene().createObject("Overlay")->add<Camera>();
    overlay->depth = 1;
    overlay->clear = "Depth";
    overlay->cullMask = 1u << 5;
    MeshRenderer* badge = box({1.2f, 0, 3}, {0, 0, 1, 1});
    badge->material().shader = Shader::Unlit;
    badge->object()->setLayer(5);
    cam->cullMask = ~(1u << 5);

    Image img = render([](Renderer& g) { g.drawQuad(QuadCmd::rect({{0, 0}, {4, 4}}, {1, 1, 1, 1})); });
    // Left half: the first camera's background and its box (seen at the centre of its own viewport).
    EXPECT_TRUE(near(img.rgba(kW / 4, kH / 2), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.rgba(2, 2), kBackgroundPx));
    // Right half: no clear colour of its own, the frame shows through around the overlay's box.
    EXPECT_TRUE(near(img.rgba(kW - 2, 2), kFramePx));
    glm::vec3 s = overlay->worldToScreen({1.2f, 0, 3});
    EXPECT_TRUE(near(img.rgba(int(s.x), kH - 1 - int(s.y)), {0, 0, 255, 255}));
    // The interface quad after the passes lies over the scene: no depth test left on.
    EXPECT_TRUE(near(img.rgba(1, kH - 2), {255, 255, 255, 255}));
}

TEST_F(RenderScenePass, ParticlesDrawAsCameraFacingSpots) {
    SceneObject* o = eng->scene().createObject("Sparks");
    o->transform().setLocalPosition({0, 0, 2});
    auto* ps = o->add<ParticleSystem>();
    ps->rate = 0;
    ps->burst = 1;
    ps->startSpeed = 0;
    ps->startSize = 1.0f;
    ps->startColor = {1, 1, 0, 1};
    ps->endColor = {1, 1, 0, 1};
    ps->play();
    ps->simulate(0.001f);
    ASSERT_EQ(ps->alive(), 1u);
    Image img = render();
    EXPECT_TRUE(near(img.rgba(kW / 2, kH / 2), {255, 255, 0, 255}, 6));
    EXPECT_TRUE(near(img.rgba(0, 0), kBackgroundPx));
}

TEST_F(RenderScenePass, OccludersLeaveOutOnlyWhatNoPixelShows) {
    // Scattered walls (boxes and quads, some turned) and small boxes in front of, between and behind them: the
    // picture with the walls marked as occluders is the picture without, pixel for pixel, while some boxes are left
    // out of the draw.
    std::uint32_t seed = 12345;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    size_t leftOut = 0;
    for (int scene = 0; scene < 6; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        TearDown();
        SetUp();
        std::vector<MeshRenderer*> walls;
        for (int k = 0; k < 3; ++k) {
            MeshRenderer* w = box({next(-1.5f, 1.5f), next(-1.0f, 1.0f), next(3.0f, 7.0f)},
                                  {next(0.2f, 1), next(0.2f, 1), next(0.2f, 1), 1});
            if (k == 2) w->mesh = "quad";
            w->transform().setLocalScale({next(1.0f, 3.0f), next(1.0f, 3.0f), k == 2 ? 1.0f : next(0.05f, 0.5f)});
            w->transform().setLocalEuler({next(-30, 30), next(-30, 30), next(-30, 30)});
            if (k == 1) w->material().shader = Shader::Unlit;
            walls.push_back(w);
        }
        for (int k = 0; k < 60; ++k) {
            MeshRenderer* b = box({next(-3, 3), next(-2, 2), next(2.5f, 12)}, {next(0, 1), next(0, 1), next(0, 1), 1},
                                  next(0.1f, 0.6f));
            b->transform().setLocalEuler({next(0, 90), next(0, 90), 0});
            if (k % 3 == 0) b->mesh = "sphere";
        }
        const Image plain = render();
        const size_t all = eng->sceneRenderer().build().passes.at(0).opaque.size();
        for (MeshRenderer* w : walls) w->occluder = true;
        const Image occluded = render();
        leftOut += all - eng->sceneRenderer().build().passes.at(0).opaque.size();
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (plain.rgba(x, y) != occluded.rgba(x, y)) ++differ;
        EXPECT_EQ(differ, 0);
    }
    EXPECT_GT(leftOut, 20u);
}

}  // namespace
