/*
 * Checks how materials are parsed and shared, and the shape of the built-in meshes. Material JSON
 * is parsed directly in the first test; the sharing tests write an asset into a temporary
 * directory, start an engine on it and ask mesh renderers for their material and mesh. A renderer
 * hands out the shared asset until `material()` is called, which gives it a copy of its own. The
 * mesh tests need no engine: they walk each primitive's chain of coarser versions, then check the
 * choice by screen size and the transformed bounds.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "tests/engine/render/SceneFixture.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(RenderMaterial, ParsesAssetsAndRejectsMalformedOnes) {
    // A colour is given as hex digits or as an array, and alpha is 1 when left out. "#FF800040"
    // reads as 255, 128, 0 and alpha 64, each divided by 255.
    struct Good {
        const char* json;
        Shader shader;
        glm::vec4 color;
        float cutoff;
    } good[] = {
        {R"({})", Shader::Lit, {1, 1, 1, 1}, -1},
        {R"({"shader": "Unlit", "color": "#FF800040"})", Shader::Unlit, {1, 128 / 255.0f, 0, 64 / 255.0f}, -1},
        {R"({"shader": "Transparent", "color": [0.1, 0.2, 0.3]})", Shader::Transparent, {0.1f, 0.2f, 0.3f, 1}, -1},
        {R"({"shader": "Dissolve", "color": "#00FF00", "floats": {"_DissolveCutoff": 0.6}})",
         Shader::Dissolve,
         {0, 1, 0, 1},
         0.6f},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.json);
        std::string err;
        auto m = parseMaterial(g.json, "Spark", &err);
        ASSERT_TRUE(m) << err;
        EXPECT_EQ(m->name, "Spark");
        EXPECT_EQ(m->shader, g.shader);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(m->color[i], g.color[i], 1e-6f);
        // The -1 is the fallback passed to getFloat, so it comes back when the material never set
        // that float.
        EXPECT_FLOAT_EQ(m->getFloat("_DissolveCutoff", -1), g.cutoff);
    }
    // A null error pointer is allowed here, for callers who don't want the reason.
    auto full = parseMaterial(R"({"emission": [0.5, 0.4, 0.3, 1], "texture": "Atlas/Ore", "textureOffset": [0.5, 0],
                                   "textureScale": [2, 1]})",
                              "Ore", nullptr);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->emission, glm::vec4(0.5f, 0.4f, 0.3f, 1));
    EXPECT_EQ(full->texture, "Atlas/Ore");
    EXPECT_EQ(full->textureOffset, glm::vec2(0.5f, 0));
    EXPECT_EQ(full->textureScale, glm::vec2(2, 1));

    // Covers broken JSON, a root that isn't an object, an unknown or non-string shader, wrong
    // digit counts and digits, and arrays or floats of the wrong length or type.
    const char* bad[] = {
        "{ not json",
        "[1, 2]",
        R"({"shader": "Glossy"})",
        R"({"shader": 3})",
        R"({"color": "#12345"})",
        R"({"color": "#GG0000"})",
        R"({"color": [1, 2]})",
        R"({"color": ["a", 0, 0]})",
        R"({"floats": {"_DissolveCutoff": "half"}})",
        R"({"floats": [1]})",
        R"({"textureScale": [1]})",
    };
    // A refusal has to come with a reason, so the error text must not stay empty.
    for (const char* b : bad) {
        std::string err;
        EXPECT_FALSE(parseMaterial(b, "X", &err)) << b;
        EXPECT_FALSE(err.empty()) << b;
    }
    EXPECT_EQ(shaderFromName("Dissolve"), static_cast<int>(Shader::Dissolve));
    // Names are matched by exact case, and -1 stands for no such shader.
    EXPECT_EQ(shaderFromName("lit"), -1);
}

class RenderMaterialSharing : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("strata-material-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Materials");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine is made on the directory.
        std::ofstream(dir / "Materials" / "Glow.json") << R"({"shader": "Unlit", "color": "#FF0000"})";
        makeEngine(dir.string());
    }
    void TearDown() override {
        // The base class is torn down first, so the asset directory is still there while it
        // finishes.
        SceneFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Each call makes a new object and renderer, so two calls with one path give two users of the
    // same asset.
    MeshRenderer* withMaterial(const std::string& path) {
        auto* r = scene().createObject("R")->add<MeshRenderer>();
        r->materialPath = path;
        return r;
    }
    std::filesystem::path dir;
};

TEST_F(RenderMaterialSharing, AssetMaterialsAreSharedUntilARendererAsksForItsOwn) {
    MeshRenderer* a = withMaterial("Materials/Glow");
    MeshRenderer* b = withMaterial("Materials/Glow");
    auto asset = eng->assets().loadMaterial("Materials/Glow");
    ASSERT_TRUE(asset);
    EXPECT_EQ(a->sharedMaterial(), asset);
    EXPECT_EQ(b->sharedMaterial(), asset);
    EXPECT_EQ(asset->shader, Shader::Unlit);

    // Changing the shared one changes both.
    a->sharedMaterial()->color = {0, 0, 1, 1};
    // Blue seen through `b` proves that both renderers hold one object and not equal copies.
    EXPECT_EQ(b->sharedMaterial()->color, glm::vec4(0, 0, 1, 1));

    // An instance is a copy made once; changing it leaves the asset and the other renderer alone.
    Material& mine = a->material();
    // The copy is taken from the material as it is now, so it has the blue set above and not the
    // red in the file.
    EXPECT_EQ(mine.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(mine.shader, Shader::Unlit);
    mine.color = {0, 1, 0, 1};
    // A second call returns the same instance; copying again would lose the changes made through
    // `mine`.
    EXPECT_EQ(&a->material(), &mine);
    EXPECT_EQ(a->sharedMaterial().get(), &mine);
    EXPECT_EQ(asset->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b->sharedMaterial(), asset);

    // Handing a renderer a shared material makes it shared again.
    a->setSharedMaterial(asset);
    EXPECT_EQ(a->sharedMaterial(), asset);
    // The renderer is back on the asset, so material() has to copy once more and must not hand out
    // the asset itself.
    EXPECT_NE(&a->material(), asset.get());
}

TEST_F(RenderMaterialSharing, OwnMaterialsComeFromColourAndShaderAndUnknownNamesFallBack) {
    auto tpl = Template::parse(R"({"name": "T", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "cylinder", "color": "#336699", "shader": "Transparent"}}]})",
                               "T", nullptr);
    MeshRenderer* fromTemplate = instantiate(scene(), tpl, nullptr)->get<MeshRenderer>();
    ASSERT_TRUE(fromTemplate);
    EXPECT_EQ(fromTemplate->sharedMaterial()->shader, Shader::Transparent);
    // 0x99 is 153, and 153 / 255 is 0.6.
    EXPECT_NEAR(fromTemplate->sharedMaterial()->color.b, 0x99 / 255.0f, 1e-6f);
    EXPECT_EQ(fromTemplate->meshData(), primitiveMesh("cylinder").get());
    // Its own material needs no copy: material() is the same object.
    const Material* before = fromTemplate->sharedMaterial().get();
    EXPECT_EQ(&fromTemplate->material(), before);
    // Added in code, the renderer exists before its fields are set; they still reach its own material.
    auto* coded = scene().createObject("Coded")->add<MeshRenderer>();
    // The fields are set after the component was added, so the material has to take them up when
    // it is asked for.
    coded->color = {1, 0, 0, 1};
    coded->shader = "Unlit";
    EXPECT_EQ(coded->sharedMaterial()->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(coded->sharedMaterial()->shader, Shader::Unlit);

    // Starts before the first bad name is used, so the counts below cover the first warning and
    // would also show repeats.
    LogCapture log;
    MeshRenderer* lost = withMaterial("Materials/Missing");
    lost->mesh = "teapot";
    lost->shader = "Glossy";
    // An unknown mesh name falls back to the box, and the missing asset together with the unknown
    // shader name falls back to a Lit material.
    EXPECT_EQ(lost->meshData(), primitiveMesh("box").get());
    EXPECT_EQ(lost->sharedMaterial()->shader, Shader::Lit);
    // Asks for the same missing names from a second renderer, to show that this adds no further
    // warnings.
    MeshRenderer* again = withMaterial("Materials/Missing");
    again->mesh = "teapot";
    (void)again->meshData();
    (void)again->sharedMaterial();
    // Counts only lines at Warning level that contain the text.
    auto warnings = [&](const std::string& text) {
        int n = 0;
        for (const CapturedLine& l : log.lines())
            n += l.level == LogLevel::Warning && l.text.find(text) != std::string::npos;
        return n;
    };
    // Once per engine run, however many renderers ask.
    EXPECT_EQ(warnings("teapot"), 1);
    EXPECT_EQ(warnings("Materials/Missing"), 1);
    EXPECT_EQ(warnings("Glossy"), 1);

    // A later change of the mesh name or the material path takes effect at the next use.
    again->mesh = "sphere";
    // The box fallback given for "teapot" must not stick to the renderer once the name changes.
    EXPECT_EQ(again->meshData(), primitiveMesh("sphere").get());
    again->materialPath = "Materials/Glow";
    EXPECT_EQ(again->sharedMaterial(), eng->assets().loadMaterial("Materials/Glow"));
}

TEST(RenderMesh, PrimitivesFitTheirDescribedBoxesWithOutwardFlatFaces) {
    // The boxes are in model space: a capsule is 2 tall, the plane is 10 by 10 at y 0, and the
    // quad lies at z 0.
    struct Case {
        const char* name;
        glm::vec3 min, max;
        bool closed;  // a solid: faces point away from its centre
    } cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"bevelBox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"octahedron", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"hexPrism", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"plane", {-5, 0, -5}, {5, 0, 5}, false},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto top = primitiveMesh(k.name);
        ASSERT_TRUE(top);
        EXPECT_EQ(primitiveMesh(k.name), top);  // one shared instance
        // Each coarser stand-in is the same shape in the same box, with fewer triangles, taking over at a smaller
        // size on screen than the level before it.
        size_t level = 0;
        // Follows the chain from the finest mesh to the last one, where `coarser` is null.
        for (const Mesh* m = top.get(); m; m = m->coarser.get(), ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            if (m->coarser) {
                EXPECT_GT(m->coarserBelowPixels, 0.0f);
                EXPECT_LT(m->coarser->indices.size(), m->indices.size());
                if (m->coarser->coarser) {
                    // Thresholds must fall along the chain. The last mesh has nothing coarser, so
                    // its threshold is not compared.
                    EXPECT_LT(m->coarser->coarserBelowPixels, m->coarserBelowPixels);
                }
            }
            EXPECT_EQ(m->closed, k.closed);
            // The hex prism's flats sit inside the radius on one axis.
            float tol = std::string(k.name) == "hexPrism" ? 0.07f : 1e-4f;
            // A hexagon of radius 0.5 reaches 0.5 × cos 30°, about 0.433, across its flats. That
            // is 0.067 short of the box, within the 0.07 allowed.
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(m->bounds.min[i], k.min[i], tol) << i;
                EXPECT_NEAR(m->bounds.max[i], k.max[i], tol) << i;
            }
            ASSERT_EQ(m->normals.size(), m->positions.size());
            ASSERT_EQ(m->indices.size() % 3, 0u);
            ASSERT_FALSE(m->indices.empty());
            for (size_t t = 0; t < m->indices.size(); t += 3) {
                const glm::vec3& a = m->positions[m->indices[t]];
                const glm::vec3& b = m->positions[m->indices[t + 1]];
                const glm::vec3& c = m->positions[m->indices[t + 2]];
                glm::vec3 n = m->normals[m->indices[t]];
                ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
                // Flat: the three corners share the normal, and the winding agrees with it.
                ASSERT_EQ(m->normals[m->indices[t + 1]], n);
                ASSERT_EQ(m->normals[m->indices[t + 2]], n);
                // The cross product of the edges must point along the stored normal. Being
                // strictly positive, it also rules out triangles without area.
                ASSERT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "triangle " << t / 3;
                if (k.closed) {
                    // The solids are centred on the origin, so an outward face has its middle on
                    // the side its normal points to. The plane and the quad pass through the
                    // origin and would give 0, so they are left out.
                    ASSERT_GT(glm::dot((a + b + c) / 3.0f, n), 0.0f) << "triangle " << t / 3;
                }
            }
        }
    }
    EXPECT_EQ(primitiveMesh("plane")->normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(primitiveMesh("quad")->normals[0], glm::vec3(0, 0, -1));
    // The lookup itself gives null for an unknown name; falling back to the box is left to the
    // renderer's meshData().
    EXPECT_EQ(primitiveMesh("teapot"), nullptr);
}

TEST(RenderMesh, TheMeshForASizeOnScreenWalksDownToTheCoarsestThatStillFits) {
    for (const char* name : {"cylinder", "cone", "sphere", "capsule", "bevelBox"}) {
        SCOPED_TRACE(name);
        const Mesh* top = primitiveMesh(name).get();
        ASSERT_TRUE(top && top->coarser) << "no coarser stand-in";
        const Mesh* second = top->coarser.get();
        // At this size or above the mesh draws itself; below it, the next coarser one takes over.
        const float threshold = top->coarserBelowPixels;
        EXPECT_EQ(top->forPixels(1e6f), top);
        EXPECT_EQ(top->forPixels(threshold), top);  // the size named is still drawn fine
        // The second mesh keeps this size because its own threshold, if it has one, is lower.
        EXPECT_EQ(second->forPixels(threshold), second);
        EXPECT_NE(top->forPixels(threshold * 0.99f), top);
        // Past every threshold (even nothing across) the last of the chain, never null.
        const Mesh* last = top;
        while (last->coarser) last = last->coarser.get();
        // Zero and negative sizes lie below every threshold, so the walk ends at the last mesh.
        EXPECT_EQ(top->forPixels(0.0f), last);
        EXPECT_EQ(top->forPixels(-1.0f), last);
    }
    const Mesh* box = primitiveMesh("box").get();
    EXPECT_EQ(box->forPixels(0.0f), box);  // nothing simpler to give
}

TEST(RenderMesh, TransformedBoundsEncloseEveryCorner) {
    Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    // Scaling applies first, then the move: x spans ±0.5 × 2 + 1, which is 0 to 2, and z spans
    // ±0.5 × 4 + 3, which is 1 to 5.
    glm::mat4 moved = glm::translate(glm::mat4(1.0f), {1, 2, 3}) * glm::scale(glm::mat4(1.0f), {2, 1, 4});
    Bounds a = unit.transformed(moved);
    EXPECT_EQ(a.min, glm::vec3(0, 1.5f, 1));
    EXPECT_EQ(a.max, glm::vec3(2, 2.5f, 5));
    Bounds b = unit.transformed(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // Turned by 45° about y, a corner at (0.5, 0.5) in x and z lands on an axis at its full
    // distance from the centre, √0.5 or about 0.707. Height is unchanged.
    EXPECT_NEAR(b.max.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.min.z, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5f);
    // A mirror swaps which corner is the minimum.
    Bounds c = unit.transformed(glm::scale(glm::mat4(1.0f), {-3, 1, 1}));
    // Scaling by -3 sends x -0.5 to 1.5 and 0.5 to -1.5, so minimum and maximum have to be sorted
    // again after the transform.
    EXPECT_EQ(c.min.x, -1.5f);
    EXPECT_EQ(c.max.x, 1.5f);
}

}  // namespace
