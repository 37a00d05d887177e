/*
 * Checks the list that sceneRenderer().build() makes from a scene, by its commands and not by
 * pixels. Each test places cameras, boxes, lights, particles or texts through the fixture, sets
 * their fields, then compares the built passes and texts with values worked out by hand. After
 * changing the scene a test calls build() again and looks at that result. The table-driven tests
 * start a new engine for each case, so nothing left from the case before is counted.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Layers.h"
#include "engine/render/Light.h"
#include "tests/engine/render/SceneFixture.h"

using namespace engine;
using namespace engine::render;

namespace {

class RenderDrawList : public testing_support::SceneFixture {};

TEST_F(RenderDrawList, OnePassPerActiveCameraInDepthOrder) {
    // The camera with the higher depth is created first, so creation order alone would give the
    // wrong pass order.
    Camera* late = camera({0, 0, 0});
    late->depth = 5;
    late->backgroundColor = {1, 0, 0, 1};
    late->clear = "Depth";
    Camera* early = camera({0, 0, 0});
    early->depth = -1;
    early->backgroundColor = {0, 1, 0, 1};
    early->viewport = {0, 0, 0.5f, 1};
    Camera* off = camera({0, 0, 0});
    off->setEnabled(false);
    SceneObject* hidden = scene().createObject("Hidden");
    // This camera is itself enabled but sits under an object that is switched off, so it must drop
    // out through its parent.
    camera({0, 0, 0}, {}, hidden);
    hidden->setActive(false);

    const SceneDrawList& list = sceneRenderer().build();
    ASSERT_EQ(list.passes.size(), 2u);
    EXPECT_EQ(list.passes[0].background, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(list.passes[0].clear, CameraPass::Clear::Color);
    // Viewports are set as fractions of the screen and come out in pixels: {0, 0, 0.5, 1} on 800 x
    // 600 gives {0, 0, 400, 600}.
    EXPECT_EQ(list.passes[0].viewport, glm::vec4(0, 0, 400, 600));
    EXPECT_EQ(list.passes[1].clear, CameraPass::Clear::Depth);
    EXPECT_EQ(list.passes[1].viewport, glm::vec4(0, 0, 800, 600));
}

TEST_F(RenderDrawList, DrawsAreCulledPerCameraByLayerAndFrustum) {
    Camera* factory = camera({0, 0, 0});
    // The two masks are complements, so a visible box lands in exactly one of the two passes.
    factory->cullMask = layers::Everything & ~layers::bit(layers::Miner);
    Camera* window = camera({0, 0, 0});
    window->depth = 1;
    window->cullMask = layers::bit(layers::Miner);

    MeshRenderer* wall = box({0, 0, 5});
    MeshRenderer* miner = box({1, 0, 5});
    miner->object()->setLayer(layers::Miner);
    box({0, 0, -5});                    // behind both
    box({0, 0, 5})->setEnabled(false);  // disabled
    // The disabled and the inactive box stand exactly where the wall does, so the frustum cannot
    // be what drops them. Only the count of one draw shows that they are gone.
    box({0, 0, 5})->object()->setActive(false);

    const SceneDrawList& list = sceneRenderer().build();
    ASSERT_EQ(list.passes.size(), 2u);
    ASSERT_EQ(list.passes[0].opaque.size(), 1u);
    // The world matrix tells which box was drawn: the wall and the miner differ by one unit in x.
    EXPECT_EQ(list.passes[0].opaque[0].world, wall->transform().worldMatrix());
    EXPECT_EQ(list.passes[0].opaque[0].mesh, primitiveMesh("box").get());
    ASSERT_EQ(list.passes[1].opaque.size(), 1u);
    EXPECT_EQ(list.passes[1].opaque[0].world, miner->transform().worldMatrix());
}

TEST_F(RenderDrawList, ObjectsSmallOnScreenDrawACoarserMesh) {
    // The 800 x 600 screen through a 60 degree camera: 520 px a unit at unit depth; orthographic of half height 5:
    // 60 px a unit. A sphere of scale s at depth z is about 520 s / z px across.
    const Mesh* fine = primitiveMesh("sphere").get();
    // Meshes form a chain from fine to coarse through `coarser`. The cases compare raw pointers,
    // so primitiveMesh must hand out the same sphere to every engine made in the loop.
    const Mesh* middle = fine->coarser.get();
    const Mesh* coarse = middle->coarser.get();
    struct Case {
        const char* what;
        bool orthographic;
        float z, scale;
        const Mesh* drawn;
    } cases[] = {
        {"near", false, 5, 1, fine},                     // ~125 px
        {"in between", false, 30, 1, middle},            // ~18 px
        {"far", false, 90, 1, coarse},                   // ~6 px
        {"far but large", false, 90, 10, fine},          // ~60 px
        {"round the eye", false, 0, 30, fine},           // the camera inside it
        {"orthographic, far", true, 90, 1, fine},        // 60 px whatever the depth
        {"orthographic, small", true, 5, 0.1f, coarse},  // 6 px
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        makeEngine({});
        Camera* cam = camera({0, 0, 0});
        cam->orthographic = k.orthographic;
        // The deepest spheres stand at 90, so the far plane has to lie beyond that or they would
        // be culled and not coarsened.
        cam->farClip = 200;
        MeshRenderer* r = box({0, 0, k.z});
        r->mesh = "sphere";
        r->transform().setLocalScale(glm::vec3(k.scale));
        const SceneDrawList& list = sceneRenderer().build();
        ASSERT_EQ(list.passes.size(), 1u);
        ASSERT_EQ(list.passes[0].opaque.size(), 1u);
        EXPECT_EQ(list.passes[0].opaque[0].mesh, k.drawn);
        EXPECT_EQ(list.passes[0].opaque[0].world, r->transform().worldMatrix());
    }
}

TEST_F(RenderDrawList, SurfaceKindsSortIntoTheirListsWithTheirValues) {
    camera({0, 0, 0});
    auto glass = [&](float z) {
        MeshRenderer* r = box({0, 0, z});
        r->material().shader = Shader::Transparent;
        // Alpha follows the depth, 0.9 at z = 9, so a command's colour shows which pane it came
        // from.
        r->material().color = {0, 0, 1, z / 10.0f};
        return r;
    };
    glass(3);
    // The panes are made in the order 3, 9, 6, which is neither the sorted order nor its reverse.
    glass(9);
    glass(6);
    MeshRenderer* eaten = box({0, 0, 4});
    eaten->material().shader = Shader::Dissolve;
    eaten->material().setFloat("_DissolveCutoff", 0.6f);
    MeshRenderer* glow = box({0, 0, 8});
    glow->material().shader = Shader::Unlit;
    glow->material().emission = {0.5f, 0.25f, 0, 0};

    const CameraPass& pass = sceneRenderer().build().passes.at(0);
    ASSERT_EQ(pass.transparent.size(), 3u);
    // Back to front.
    EXPECT_FLOAT_EQ(pass.transparent[0].world[3].z, 9);
    EXPECT_FLOAT_EQ(pass.transparent[1].world[3].z, 6);
    EXPECT_FLOAT_EQ(pass.transparent[2].world[3].z, 3);
    // The pane at 9 kept its own alpha, so the values moved together with the matrix when sorting.
    EXPECT_FLOAT_EQ(pass.transparent[0].color.a, 0.9f);
    ASSERT_EQ(pass.opaque.size(), 2u);
    EXPECT_EQ(pass.opaque[0].shader, Shader::Dissolve);
    EXPECT_FLOAT_EQ(pass.opaque[0].dissolve, 0.6f);
    EXPECT_EQ(pass.opaque[1].shader, Shader::Unlit);
    // A material that is not dissolving reports 1, the value of a whole surface.
    EXPECT_FLOAT_EQ(pass.opaque[1].dissolve, 1.0f);
    EXPECT_EQ(pass.opaque[1].emission, glm::vec4(0.5f, 0.25f, 0, 0));
}

TEST_F(RenderDrawList, TheLightKeepsAmbientAndFogWhileSwitchedOff) {
    camera({0, 0, 0});
    {
        const CameraPass& none = sceneRenderer().build().passes.at(0);
        // With no light in the scene the pass still counts as lit, but has no fog.
        EXPECT_TRUE(none.lightOn);
        EXPECT_FALSE(none.fog);
    }
    SceneObject* sun = place("Sun", {0, 10, 0}, {90, 0, 0});  // pointing straight down
    auto* light = sun->add<Light>();
    light->color = {1, 0.5f, 0.25f, 1};
    light->intensity = 2;
    light->ambient = {0.2f, 0.3f, 0.4f, 1};
    light->fogStart = 3;
    light->fogEnd = 9;
    const CameraPass& on = sceneRenderer().build().passes.at(0);
    EXPECT_TRUE(on.lightOn);
    // A light points along its local +z, which a 90 degree turn about x brings to -y. The rotation
    // leaves rounding errors, hence a distance and not equality.
    EXPECT_NEAR(glm::distance(on.lightDirection, glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    // Colour times intensity: {1, 0.5, 0.25} x 2 = {2, 1, 0.5}.
    EXPECT_EQ(on.lightColor, glm::vec3(2, 1, 0.5f));
    EXPECT_TRUE(on.fog);
    EXPECT_FLOAT_EQ(on.fogStart, 3);
    EXPECT_FLOAT_EQ(on.fogEnd, 9);

    light->setEnabled(false);
    const CameraPass& off = sceneRenderer().build().passes.at(0);
    EXPECT_FALSE(off.lightOn);
    // Switching the light off stops only its direct light; ambient and fog are still read from it.
    EXPECT_EQ(off.ambient, glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(off.fog);

    // An enabled light elsewhere wins over the switched-off one.
    auto* lamp = place("Lamp", {0, 0, 0})->add<Light>();
    lamp->ambient = {0.5f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(sceneRenderer().build().passes.at(0).lightOn);
    EXPECT_EQ(sceneRenderer().build().passes.at(0).ambient, glm::vec3(0.5f));
}

TEST_F(RenderDrawList, ParticlesBecomeBillboardsForCamerasThatDrawTheirLayer) {
    camera({0, 0, 0});
    Camera* other = camera({0, 0, 0});
    other->depth = 1;
    // The sparks are not put on the UI layer, so this second pass must stay without billboards.
    other->cullMask = layers::bit(layers::UI);
    SceneObject* sparks = place("Sparks", {0, 1, 4});
    auto* ps = sparks->add<ParticleSystem>();
    // No steady emission and no speed: the burst alone gives exactly three particles, and they
    // stay at the emitter where their position can be checked.
    ps->rate = 0;
    ps->burst = 3;
    ps->startSpeed = 0;
    ps->startSize = 0.2f;
    ps->startColor = {1, 0.8f, 0.2f, 1};
    ps->play();
    // The burst is emitted by a simulation step after play(), so a tiny step is enough to have
    // particles alive before the list is built.
    ps->simulate(0.01f);
    ASSERT_EQ(ps->alive(), 3u);
    const SceneDrawList& list = sceneRenderer().build();
    ASSERT_EQ(list.passes.size(), 2u);
    ASSERT_EQ(list.passes[0].billboards.size(), 3u);
    EXPECT_NEAR(glm::distance(list.passes[0].billboards[0].position, glm::vec3(0, 1, 4)), 0.0f, 1e-3f);
    EXPECT_GT(list.passes[0].billboards[0].size, 0.0f);
    EXPECT_TRUE(list.passes[1].billboards.empty());
    sparks->setActive(false);
    // The particles were alive a moment ago, so it is the inactive object that removes them from
    // the first pass.
    EXPECT_TRUE(sceneRenderer().build().passes[0].billboards.empty());
}

TEST_F(RenderDrawList, WorldTextsAreProjectedThroughTheMainCameraAtTheirSeenSize) {
    struct Case {
        const char* name;
        bool ortho;
        glm::vec3 position;
        // Only the y scale is varied, since the height of the text decides its pixel size; x and z
        // stay 1.
        float scaleY;
        bool drawn;
        glm::vec2 centre;
        float pixels;
    };
    // Half the 60 degree field of view: at distance d the view reaches d * tan30 above and below
    // the centre.
    const float tan30 = std::tan(glm::radians(30.0f));
    const Case cases[] = {
        // size 0.5 x scale 0.2 = 0.1 world units; at distance 2 the view is 2 * tan30 * 2 high over 600 pixels.
        {"ahead", false, {0, 0, 2}, 0.2f, true, {400, 300}, 0.1f / (4 * tan30) * 600},
        {"further, smaller", false, {0, 0, 4}, 0.2f, true, {400, 300}, 0.1f / (8 * tan30) * 600},
        {"to the right",
         false,
         {1, 0, 5},
         1.0f,
         true,
         {400 + 400 / (5 * tan30 * 800.0f / 600.0f), 300},
         0.5f / (10 * tan30) * 600},
        {"behind", false, {0, 0, -3}, 1.0f, false, {}, 0},
        {"orthographic", true, {0, 2, 7}, 1.0f, true, {400, 450}, 0.5f / 8.0f * 600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Run by hand so that each case has one camera and one text in a new scene.
        TearDown();
        SetUp();
        Camera* c = camera({0, 0, 0});
        c->orthographic = k.ortho;
        // Used by the orthographic case alone: half height 4 makes the view 8 units over 600
        // pixels. A text at y = 2 lies 2 / 4 * 300 = 150 pixels above the centre, at 450, as y
        // grows upwards here.
        c->orthographicSize = 4;
        c->fieldOfView = 60;
        SceneObject* o = place("Digit", k.position);
        o->transform().setLocalScale({1, k.scaleY, 1});
        auto* t = o->add<WorldText>();
        t->text = "7";
        t->size = 0.5f;
        t->color = {1, 0.9f, 0.2f, 1};
        const SceneDrawList& list = sceneRenderer().build();
        if (!k.drawn) {
            // A text behind the camera gives no command at all, so there is no rectangle to check.
            EXPECT_TRUE(list.texts.empty());
            continue;
        }
        ASSERT_EQ(list.texts.size(), 1u);
        const TextCmd& cmd = list.texts[0];
        EXPECT_EQ(cmd.text, "7");
        EXPECT_NEAR(cmd.size, k.pixels, 1e-2f);
        EXPECT_NEAR(cmd.rect.center().x, k.centre.x, 1e-2f);
        EXPECT_NEAR(cmd.rect.center().y, k.centre.y, 1e-2f);
        EXPECT_EQ(cmd.alignment, ui::TextAlignment::MiddleCenter);
        EXPECT_FALSE(cmd.wrap);
        EXPECT_EQ(cmd.colour, glm::vec4(1, 0.9f, 0.2f, 1));
    }
}

TEST_F(RenderDrawList, WorldTextsFollowTheMainCamerasLayersAndTheirOwnState) {
    Camera* c = camera({0, 0, 0});
    auto text = [&](const char* s) {
        auto* t = place("T", {0, 0, 3})->add<WorldText>();
        t->text = s;
        return t;
    };
    // Only "a" passes every test: "b" is on a masked layer, "c" is disabled and the last has
    // nothing to write.
    text("a");
    text("b")->object()->setLayer(layers::UI);
    text("c")->setEnabled(false);
    text("");
    c->cullMask = ~layers::bit(layers::UI);
    const SceneDrawList& list = sceneRenderer().build();
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].text, "a");
    c->setEnabled(false);  // no main camera: nothing to project through
    EXPECT_TRUE(sceneRenderer().build().texts.empty());
}

}  // namespace
