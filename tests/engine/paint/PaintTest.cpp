// The dust cover the brush cleans: what is erased, how the share left is counted, and how a cover made of an
// object's children follows the object's pose.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/paint/Paint.h"
#include "engine/paint/PaintMask.h"

namespace {

using engine::paint::PaintMask;

// An 11 x 11 grid of points, 0.1 apart, on the z = 0 plane, centred on the origin.
PaintMask grid() {
    std::vector<glm::vec3> pts;
    for (int y = -5; y <= 5; ++y)
        for (int x = -5; x <= 5; ++x) pts.emplace_back(x * 0.1f, y * 0.1f, 0.0f);
    PaintMask m;
    m.reset(std::move(pts));
    return m;
}

TEST(PaintMaskTest, TheShareLeftIsCountedFromTheFirstStrokeOnAndNeverReadsZero) {
    PaintMask m = grid();
    EXPECT_FALSE(m.counted());
    EXPECT_EQ(m.alphaShare(), 0.0);  // not counted yet

    // A hard brush of radius 0.1 takes the centre and its four neighbours, nothing else.
    EXPECT_EQ(m.erase(glm::vec3(0.0f), 0.1001f, 1.0f, 1.0f, 1.0f), 5);
    EXPECT_NEAR(m.alphaShare(), 116.0 / 121.0, 1e-9);

    // A miss still counts: the share stays what it was.
    EXPECT_EQ(m.erase(glm::vec3(5.0f, 5.0f, 0.0f), 0.2f, 1.0f, 1.0f, 1.0f), 0);
    EXPECT_NEAR(m.alphaShare(), 116.0 / 121.0, 1e-9);

    // Everything erased: a tiny share, never 0, so "all clean" is not taken for "not counted yet".
    m.erase(glm::vec3(0.0f), 10.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(m.alphaShare(), 0.0);
    EXPECT_LT(m.alphaShare(), 1e-5);
}

TEST(PaintMaskTest, ASoftBrushFadesToItsRimAndPressureScalesTheStroke) {
    struct Case {
        const char* what;
        glm::vec3 point;  // the grid point looked at
        float hardness, opacity, pressure;
        float alphaAfter;
    };
    // Brush at the origin, radius 0.4; the core of hardness 0.5 is 0.2.
    const Case cases[] = {
        {"inside the core", {0.1f, 0.0f, 0.0f}, 0.5f, 1.0f, 1.0f, 0.0f},
        {"half way from core to rim", {0.3f, 0.0f, 0.0f}, 0.5f, 1.0f, 1.0f, 0.5f},
        {"beyond the rim", {0.5f, 0.0f, 0.0f}, 0.5f, 1.0f, 1.0f, 1.0f},
        {"half pressure in the core", {0.1f, 0.0f, 0.0f}, 0.5f, 1.0f, 0.5f, 0.5f},
        {"half opacity in the core", {0.0f, 0.1f, 0.0f}, 0.5f, 0.5f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintMask m = grid();
        m.erase(glm::vec3(0.0f), 0.4f, c.hardness, c.opacity, c.pressure);
        size_t at = 0;
        for (size_t i = 0; i < m.texelPos.size(); ++i)
            if (glm::length(m.texelPos[i] - c.point) < 1e-4f) at = i;
        EXPECT_NEAR(m.alpha[at], c.alphaAfter, 1e-3f);
    }
}

TEST(PaintSurfaceTest, APointsChildHidesWhenCleanAndTheBrushFollowsTheObjectsPose) {
    engine::Engine eng(engine::Engine::Options{});
    auto& scene = eng.scene();
    engine::SceneObject* root = scene.createObject("Antique");
    engine::SceneObject* stains = scene.createObject("stains", root);
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* fleck = scene.createObject("fleck", stains);
        fleck->transform().setLocalPosition(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
    }
    auto* surface = stains->add<engine::paint::PaintSurface>();
    auto* brush = root->add<engine::paint::PaintBrush>();
    brush->radius = 0.5f;
    brush->hardness = 1.0f;

    // The object turned a quarter about y and moved: local x = 3 now lies at world (10, 0, -3).
    root->transform().setLocalPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    root->transform().setLocalEuler(glm::vec3(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(surface->paint(glm::vec3(10.0f, 0.0f, -3.0f), *brush), 1);
    EXPECT_FALSE(stains->child(3)->selfActive());
    EXPECT_TRUE(stains->child(0)->selfActive());
    EXPECT_NEAR(surface->alphaShare(), 0.75, 1e-9);

    surface->refill();
    EXPECT_TRUE(stains->child(3)->selfActive());
    EXPECT_EQ(surface->alphaShare(), 0.0);
}

}  // namespace
