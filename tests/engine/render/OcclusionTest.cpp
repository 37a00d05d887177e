#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "tests/engine/render/SceneFixture.h"

using namespace engine;
using namespace engine::render;

namespace {

// The 800 x 600 screen through the fixture's camera at the origin, looking along +z with a 60 degree view: at depth
// z it spans 0.58 z up and 0.77 z sideways. The usual wall is 4 x 4 units, 0.1 thick, 5 ahead.
class RenderOcclusion : public testing_support::SceneFixture {
protected:
    MeshRenderer* solid(glm::vec3 pos, glm::vec3 size, bool occluder = true, glm::vec3 euler = glm::vec3(0.0f)) {
        MeshRenderer* r = box(pos);
        r->transform().setLocalScale(size);
        r->transform().setLocalEuler(euler);
        r->occluder = occluder;
        return r;
    }
    MeshRenderer* wall(float z = 5.0f) { return solid({0, 0, z}, {4, 4, 0.1f}); }

    // Whether the renderer made it into the first pass's opaque draws.
    bool drawn(const MeshRenderer* r) {
        const SceneDrawList& list = sceneRenderer().build();
        if (list.passes.empty()) return false;
        const glm::mat4 world = r->transform().worldMatrix();
        for (const MeshDraw& d : list.passes[0].opaque)
            if (d.world == world) return true;
        return false;
    }
};

TEST_F(RenderOcclusion, ObjectsWhollyBehindOccludersAreLeftOutAndAllOthersDrawn) {
    struct Case {
        const char* what;
        std::vector<std::pair<glm::vec3, glm::vec3>> walls;  // position and size, all marked
        glm::vec3 pos, size;
        bool orthographic;
        bool drawn;
    } cases[] = {
        {"behind the middle of a wall", {{{0, 0, 5}, {4, 4, 0.1f}}}, {0, 0, 10}, {1, 1, 1}, false, false},
        {"behind, reaching past its edge", {{{0, 0, 5}, {4, 4, 0.1f}}}, {3.5f, 0, 10}, {1, 1, 1}, false, true},
        {"in front of the wall", {{{0, 0, 5}, {4, 4, 0.1f}}}, {0, 0, 3}, {0.5f, 0.5f, 0.5f}, false, true},
        {"sunk into the wall's front", {{{0, 0, 5}, {4, 4, 0.1f}}}, {0, 0, 4.95f}, {0.2f, 0.2f, 0.2f}, false, true},
        // Two walls meeting edge to edge hide what lies behind the seam; a gap of a few pixels does not.
        {"behind the seam of two walls",
         {{{-1, 0, 5}, {2, 4, 0.1f}}, {{1, 0, 5}, {2, 4, 0.1f}}},
         {0, 0, 10},
         {1, 1, 1},
         false,
         false},
        {"behind a gap between two walls",
         {{{-1.02f, 0, 5}, {2, 4, 0.1f}}, {{1.02f, 0, 5}, {2, 4, 0.1f}}},
         {0, 0, 10},
         {1, 1, 1},
         false,
         true},
        // A nearer wall and a farther one each hide their part of a wide object between and behind them.
        {"behind walls at two depths",
         {{{-1, 0, 5}, {2, 4, 0.1f}}, {{1, 0, 7}, {3, 6, 0.1f}}},
         {0, 0, 12},
         {2, 1, 1},
         false,
         false},
        {"between walls at two depths",
         {{{-1, 0, 5}, {2, 4, 0.1f}}, {{1, 0, 7}, {3, 6, 0.1f}}},
         {0.2f, 0, 6},
         {0.2f, 0.2f, 0.2f},
         false,
         true},
        // A box reaching behind the camera has no outline on screen.
        {"reaching behind the camera", {{{0, 0, 5}, {4, 4, 0.1f}}}, {0, 0, 0}, {0.2f, 0.2f, 30}, false, true},
        {"orthographic, behind the wall", {{{0, 0, 5}, {4, 4, 0.1f}}}, {0, 0, 10}, {1, 1, 1}, true, false},
        {"orthographic, beside it", {{{0, 0, 5}, {4, 4, 0.1f}}}, {2.5f, 0, 10}, {0.8f, 0.8f, 0.8f}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        makeEngine({});
        Camera* cam = camera({0, 0, 0});
        cam->orthographic = k.orthographic;
        for (const auto& [pos, size] : k.walls) solid(pos, size);
        MeshRenderer* r = solid(k.pos, k.size, false);
        EXPECT_EQ(drawn(r), k.drawn);
    }
}

TEST_F(RenderOcclusion, AnObjectReachingOutOfViewIsJudgedByItsPartInView) {
    // A slab of ground over the camera running far ahead, and a wall filling the view 6 ahead. The slab's near end
    // is out of view (above it), so only its part beyond the wall can show, or not, depending on its height.
    struct Case {
        const char* what;
        float bottom;
        bool drawn;
    } cases[] = {
        {"seen from 6.9 on, behind the wall", 4.0f, false},
        {"seen from 5.2 on, before the wall", 3.0f, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        makeEngine({});
        camera({0, 0, 0});
        solid({0, 0, 6}, {20, 20, 0.1f});
        MeshRenderer* ground = solid({0, k.bottom + 0.5f, 22}, {20, 1, 36}, false);
        EXPECT_EQ(drawn(ground), k.drawn);
    }
}

TEST_F(RenderOcclusion, WallsTurnedOrReachingBehindTheCameraHideOnlyWhatTheySurelyCover) {
    // A wall turned 60 degrees about y: its near side is 1.7 nearer than its middle, its far side as much farther.
    // A box in front of the far side is nearer than the wall's far end but lies in front of the wall.
    camera({0, 0, 0});
    MeshRenderer* turned = solid({0, 0, 5}, {4, 4, 0.1f}, true, {0, 60, 0});
    const glm::vec4 rightEnd = turned->transform().worldMatrix() * glm::vec4(0.5f, 0, 0, 1);
    const float farSide = rightEnd.z > 5.0f ? 0.6f : -0.6f;  // where the wall is 6.04 ahead
    MeshRenderer* beforeFarSide = solid({farSide, 0, 5.5f}, {0.1f, 0.1f, 0.1f}, false);
    MeshRenderer* behindAll = solid({0, 0, 12}, {0.5f, 0.5f, 0.5f}, false);
    EXPECT_TRUE(drawn(beforeFarSide));
    EXPECT_FALSE(drawn(behindAll));

    // A ground under the camera reaching behind it: its faces have no outline on screen, so it hides nothing.
    makeEngine({});
    camera({0, 0, 0});
    solid({0, -1, 5}, {20, 0.1f, 20});
    EXPECT_TRUE(drawn(solid({0, 0.5f, 8}, {0.5f, 0.5f, 0.5f}, false)));
    EXPECT_TRUE(drawn(solid({0, -3, 8}, {0.5f, 0.5f, 0.5f}, false)));
}

TEST_F(RenderOcclusion, OnlyOpaqueFilledShapesTheCameraDrawsServeAsOccluders) {
    struct Case {
        const char* what;
        const char* mesh;
        Shader shader;
        bool marked;
        bool onHiddenLayer;
        bool hides;
    } cases[] = {
        {"a marked lit box", "box", Shader::Lit, true, false, true},
        {"a marked unlit box", "box", Shader::Unlit, true, false, true},
        {"a marked quad", "quad", Shader::Lit, true, false, true},
        {"an unmarked box", "box", Shader::Lit, false, false, false},
        {"a marked see-through box", "box", Shader::Transparent, true, false, false},
        {"a marked dissolving box", "box", Shader::Dissolve, true, false, false},
        {"a marked sphere (short of its bounds)", "sphere", Shader::Lit, true, false, false},
        {"a marked box on a layer the camera does not draw", "box", Shader::Lit, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        makeEngine({});
        Camera* cam = camera({0, 0, 0});
        cam->cullMask = layers::Everything & ~layers::bit(layers::Miner);
        MeshRenderer* w = solid({0, 0, 5}, {4, 4, k.mesh == std::string("quad") ? 1.0f : 0.1f}, k.marked);
        w->mesh = k.mesh;
        w->material().shader = k.shader;
        if (k.onHiddenLayer) w->object()->setLayer(layers::Miner);
        MeshRenderer* behind = solid({0, 0, 10}, {1, 1, 1}, false);
        EXPECT_EQ(drawn(behind), !k.hides);
    }
}

TEST_F(RenderOcclusion, EachCameraIsHiddenOnlyByWhatItSees) {
    // The first camera sees the wall in front of the box; the second, looking back from beyond, the box in front.
    camera({0, 0, 0});
    Camera* back = camera({0, 0, 20}, {0, 180, 0});
    back->depth = 1;
    wall();
    MeshRenderer* behind = solid({0, 0, 10}, {1, 1, 1}, false);
    const SceneDrawList& list = sceneRenderer().build();
    ASSERT_EQ(list.passes.size(), 2u);
    auto has = [&](const CameraPass& p) {
        for (const MeshDraw& d : p.opaque)
            if (d.world == behind->transform().worldMatrix()) return true;
        return false;
    };
    EXPECT_FALSE(has(list.passes[0]));
    EXPECT_TRUE(has(list.passes[1]));
}

TEST_F(RenderOcclusion, AnswersFollowMovesOfTheObjectTheWallsAndTheCamera) {
    // Frame after frame the answers are kept while nothing moves, and worked out again for whatever did.
    Camera* cam = camera({0, 0, 0});
    MeshRenderer* w = wall();
    MeshRenderer* behind = solid({0, 0, 10}, {1, 1, 1}, false);
    MeshRenderer* beside = solid({5, 0, 10}, {1, 1, 1}, false);
    struct Step {
        const char* what;
        std::function<void()> move;
        bool behindDrawn, besideDrawn;
    } steps[] = {
        {"at rest", [] {}, false, true},
        {"still at rest", [] {}, false, true},
        {"the hidden box steps aside",
         [&] {
             behind->transform().setLocalPosition({3.5f, 0, 10});
         },
         true, true},
        {"and back",
         [&] {
             behind->transform().setLocalPosition({0, 0, 10});
         },
         false, true},
        {"the wall moves over the other box",
         [&] {
             w->transform().setLocalPosition({4, 0, 5});
         },
         true, false},
        {"the wall stays there", [] {}, true, false},
        {"the camera steps left: the wall no longer covers the box",
         [&] {
             cam->transform().setLocalPosition({-1.5f, 0, 0});
         },
         true, true},
        // (the other box is out of its view from there)
        {"the camera moves past the wall",
         [&] {
             cam->transform().setLocalPosition({0, 0, 6});
         },
         true, false},
        {"the wall is no occluder any more",
         [&] {
             cam->transform().setLocalPosition({0, 0, 0});
             w->occluder = false;
         },
         true, true},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.what);
        k.move();
        frame();
        EXPECT_EQ(drawn(behind), k.behindDrawn);
        EXPECT_EQ(drawn(beside), k.besideDrawn);
    }
}

}  // namespace
