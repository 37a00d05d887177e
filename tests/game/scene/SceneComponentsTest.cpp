/*
 * Checks the behaviours attached to scene objects, from spark colours and 3D text to drill models,
 * by comparing the transforms, materials and fields they leave behind. Objects come either through
 * ObjectPool, in several tests from a JSON template written just before, or bare from the scene
 * with components added in code. A test then calls the component directly or steps frames of fixed
 * length, so expected values follow from simple arithmetic. Some behaviours read their input from
 * singletons such as BattleMgr, CameraViewMgr and DrillMgr, which therefore have to be set before
 * the call or frame that uses them.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/path/PathCreator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BattleMgr.h"
#include "game/economy/DrillInfo.h"
#include "game/economy/DrillMgr.h"
#include "game/raid/SoldierClickProxy.h"
#include "game/scene/CameraViewMgr.h"
#include "game/scene/ColorProxy.h"
#include "game/scene/DrillView.h"
#include "game/scene/FlyResetProxy.h"
#include "game/scene/GetLength.h"
#include "game/scene/LookCameraProxy.h"
#include "game/scene/MineProxy.h"
#include "game/scene/OilProxy.h"
#include "game/scene/RotateProxy.h"
#include "game/scene/TestMove.h"
#include "game/scene/Txt3DModule.h"
#include "game/scene/Txt3DProxy.h"
#include "game/scene/VisibleProxy.h"
#include "game/ui/GuideClickProxy.h"
#include "tests/game/scene/FloorSceneFixture.h"

using namespace game;

namespace {

// Compares component by component with an absolute tolerance, so one axis that is off fails the
// whole vector. The default of 1e-4 is fine enough for the text tests, where two glyph advances
// differ by only 0.0045.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class SceneComponentsTest : public scene_test::FloorSceneFixture {
protected:
    // The template has to be written before the pool is asked for it, since Get looks it up by the
    // same group and name. Going through the pool means the JSON type and field names are resolved
    // by the loader rather than set by the test.
    engine::SceneObject* fromTemplate(const std::string& group, const std::string& name, const std::string& json) {
        writeTemplate("Prefab/" + group + "/" + name, json);
        return ObjectPool::Instance().Get(group, name, nullptr, false);
    }
    engine::SceneObject* object(const char* name) { return scene().createObject(name); }
};

// ---------------------------------------------------------------------------------------------------------------
// Template names and fields

TEST_F(SceneComponentsTest, TemplatesSetTheComponentFields) {
    // The keys must match the component fields letter for letter, including the spelling "Heigh".
    // The children cover the different value kinds: numbers, strings, a vector, string arrays and
    // an enum given by its name.
    engine::SceneObject* go = fromTemplate("Env", "Parts", R"({"name": "Parts", "children": [
        {"name": "jar", "components": [{"type": "OilProxy", "fields": {"Low": 0.2, "Heigh": 3.5}}]},
        {"name": "spacing", "components": [{"type": "Txt3DProxy",
            "fields": {"halfStr": ".1", "fullStr": "023", "doubleStr": "KM"}}]},
        {"name": "turntable", "components": [{"type": "RotateProxy", "fields": {"speed": [0, 30, 0]}}]},
        {"name": "sparks", "components": [{"type": "ColorProxy",
            "fields": {"Color1Arr": ["#FF0000"], "Color2Arr": ["#00FF00"]}}]},
        {"name": "guide", "components": [{"type": "GuideClickProxy", "fields": {"guideType": "FloorUpgrade"}}]},
        {"name": "plain", "components": [{"type": "VisibleProxy"}, {"type": "Txt3DModule"},
            {"type": "LookCameraProxy"}, {"type": "MineProxy"}, {"type": "SoldierClickProxy"},
            {"type": "GetLength"}, {"type": "TestMove"}]}]})");
    ASSERT_NE(go, nullptr);
    auto* jar = go->find("jar")->get<OilProxy>();
    ASSERT_NE(jar, nullptr);
    EXPECT_FLOAT_EQ(jar->Low, 0.2f);
    EXPECT_FLOAT_EQ(jar->Heigh, 3.5f);
    auto* spacing = go->find("spacing")->get<Txt3DProxy>();
    ASSERT_NE(spacing, nullptr);
    EXPECT_EQ(spacing->halfStr, ".1");
    EXPECT_EQ(spacing->fullStr, "023");
    EXPECT_EQ(spacing->doubleStr, "KM");
    auto* turntable = go->find("turntable")->get<RotateProxy>();
    ASSERT_NE(turntable, nullptr);
    EXPECT_TRUE(near(turntable->speed, {0, 30, 0}));
    auto* sparks = go->find("sparks")->get<ColorProxy>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->Color1Arr, std::vector<std::string>{"#FF0000"});
    EXPECT_EQ(sparks->Color2Arr, std::vector<std::string>{"#00FF00"});
    auto* guide = go->find("guide")->get<GuideClickProxy>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->guideType, GuideType::FloorUpgrade);
    // These components are listed without a "fields" entry, so what is tested is that each type
    // name in the JSON resolves to its class. Renaming a type on one side alone makes get return
    // null here.
    auto* plain = go->find("plain");
    EXPECT_NE(plain->get<VisibleProxy>(), nullptr);
    EXPECT_NE(plain->get<Txt3DModule>(), nullptr);
    EXPECT_NE(plain->get<LookCameraProxy>(), nullptr);
    EXPECT_NE(plain->get<MineProxy>(), nullptr);
    EXPECT_NE(plain->get<SoldierClickProxy>(), nullptr);
    EXPECT_NE(plain->get<GetLength>(), nullptr);
    EXPECT_NE(plain->get<TestMove>(), nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Drill sparks

TEST_F(SceneComponentsTest, SparkColoursFollowTheDrilledDepth) {
    // Both materials start white, with every channel at 1, so the first expected level of 17/255
    // can only be met if SetColor really writes the colour.
    write("Materials/SparkA.json", R"({"shader": "Unlit", "color": "#FFFFFF"})");
    write("Materials/SparkB.json", R"({"shader": "Unlit", "color": "#FFFFFF"})");
    const std::string effect = R"({"name": "DrillFx", "components": [{"type": "ColorProxy", "fields": {
        "Color1Arr": ["#110000", "#220000", "#330000", "#440000", "#550000"],
        "Color2Arr": ["#000011", "#000022", "#000033", "#000044", "#000055"]}}],
      "children": [
        {"name": "Sparks", "components": [{"type": "ParticleSystem"},
            {"type": "MeshRenderer", "fields": {"material": "Materials/SparkA"}}]},
        {"name": "Sparks2", "components": [{"type": "MeshRenderer", "fields": {"material": "Materials/SparkB"}}]}]})";
    engine::SceneObject* fx = fromTemplate("Particles", "DrillFx", effect);
    ASSERT_NE(fx, nullptr);
    auto* proxy = fx->get<ColorProxy>();
    ASSERT_NE(proxy, nullptr);
    // The effect and the test must hold the same material instance: the loop reads colours from
    // these handles and never looks at the renderers again. The pointer comparison below
    // establishes that for the first one.
    auto sparkA = eng->assets().loadMaterial("Materials/SparkA");
    auto sparkB = eng->assets().loadMaterial("Materials/SparkB");
    ASSERT_TRUE(sparkA && sparkB);
    ASSERT_EQ(proxy->ps1->sharedMaterial(), sparkA) << "the sparks share their material with every effect";

    // Ten depths share five colours, and SetColor takes the depth less one. Colour n of the arrays
    // has the channel value 0x11 * (n + 1), that is 17 * (n + 1) out of 255. Depth 6, for example,
    // is index 5 in group 2, so red must be 0x33 = 51, or 0.2.
    const int groupOfDepth[] = {0, 0, 0, 1, 1, 2, 3, 3, 4, 4};
    for (int depth = 1; depth <= 10; ++depth) {
        proxy->SetColor(depth - 1);
        // The first array drives the red of SparkA and the second the blue of SparkB, so one level
        // serves for both checks, and swapped arrays would fail.
        const float level = static_cast<float>(groupOfDepth[depth - 1] + 1) * 17.0f / 255.0f;
        EXPECT_NEAR(sparkA->color.r, level, 1e-4f) << "depth " << depth;
        EXPECT_NEAR(sparkB->color.b, level, 1e-4f) << "depth " << depth;
    }
    // Indices past the tenth depth or below zero must leave the last colours standing, here those
    // of group 4, rather than wrap or clear them. The comparison is exact because nothing should
    // be written at all.
    const glm::vec4 lastA = sparkA->color, lastB = sparkB->color;
    for (int index : {10, 11, -1}) {
        proxy->SetColor(index);
        EXPECT_EQ(sparkA->color, lastA) << "index " << index;
        EXPECT_EQ(sparkB->color, lastB) << "index " << index;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// 3D text

struct GlyphAt {
    // Glyph name without the "(Clone)" suffix that instances carry; the full stop is drawn by a
    // glyph called "dot".
    std::string name;
    // Local x under the text object; y and scale are the same for all glyphs and are checked as
    // constants.
    float x;
};

// The advance belongs to the glyph being placed, not to the one before it: 0.016665 for halfStr,
// 0.048 for fullStr and 0.0525 for doubleStr. In "+1.5 K" the K therefore stands at 0.0043317 +
// 0.016665 for the space + 0.0525 = 0.0734967.
TEST_F(SceneComponentsTest, TextLaysGlyphsOutFromTheStart) {
    auto* spacing = object("TxtProxy")->add<Txt3DProxy>();
    spacing->halfStr = ".";
    spacing->fullStr = "0123456789";
    spacing->doubleStr = "+K";
    // The text finds its character widths through BattleMgr, not through a field of its own, so
    // the table is registered before the first SetText.
    BattleMgr::Instance().txt3DProxy = spacing;
    auto* text = object("Text (M3D)")->add<Txt3DModule>();

    struct Case {
        const char* text;
        std::vector<GlyphAt> glyphs;
    };
    // The empty text comes last on purpose: it sends the remaining glyphs back, so the free counts
    // after the loop cover all of them. K and 1 occur in two texts, and a count of 1 shows that
    // the second text reused them instead of making new ones.
    const Case cases[] = {
        // A space moves on by a narrow advance and draws nothing.
        {"+1.5 K",
         {{"+", -0.1083333f}, {"1", -0.0603333f}, {"dot", -0.0436683f}, {"5", 0.0043317f}, {"K", 0.0734967f}}},
        // The first glyph stands at the start whatever its width.
        {"K1", {{"K", -0.1083333f}, {"1", -0.0603333f}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        text->SetText(c.text);
        EXPECT_EQ(text->Text, c.text);
        ASSERT_EQ(text->tempList.size(), c.glyphs.size()) << c.text;
        for (size_t i = 0; i < c.glyphs.size(); ++i) {
            engine::SceneObject* g = text->tempList[i].get();
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->name(), c.glyphs[i].name + "(Clone)") << c.text << " glyph " << i;
            EXPECT_EQ(g->parent(), text->object());
            EXPECT_TRUE(near(g->transform().localPosition(), {c.glyphs[i].x, -0.023f, 0.0f}))
                << c.text << " glyph " << i << " at x " << g->transform().localPosition().x;
            EXPECT_TRUE(near(g->transform().localScale(), {0.175f, 0.175f, 1.0f}));
        }
    }
    // Each rewrite returned the glyphs before it to the pool, and the next text took them from there.
    for (const char* glyph : {"+(Clone)", "1(Clone)", "dot(Clone)", "5(Clone)", "K(Clone)"})
        EXPECT_EQ(ObjectPool::Instance().FreeCount(glyph), 1u) << glyph;
}

// With no table registered, even digits move on by 0.0525, where a table listing them in fullStr
// would give 0.048.
TEST_F(SceneComponentsTest, TextWithoutSpacingTableUsesTheWideAdvance) {
    auto* text = object("Text (M3D)")->add<Txt3DModule>();
    text->SetText("12");
    ASSERT_EQ(text->tempList.size(), 2u);
    EXPECT_NEAR(text->tempList[1]->transform().localPosition().x, -0.1083333f + 0.0525f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------------------------
// Oil jar, turntable, billboard, product model, world points

TEST_F(SceneComponentsTest, OilJarHeightByProgress) {
    auto* go = object("jar");
    go->transform().setLocalScale({2.0f, 3.0f, 9.0f});
    auto* jar = go->add<OilProxy>();
    jar->Low = 0.5f;
    jar->Heigh = 4.0f;
    // Above zero the z scale runs linearly from Low to Heigh: 0.5 + (4.0 - 0.5) * 0.5 = 2.25. Zero
    // and negative progress flatten the jar to 0 instead of stopping at Low. The x and y scales
    // keep their values.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {0.5f, 2.25f}, {1.0f, 4.0f}};
    for (auto [progress, z] : cases) {
        jar->SetProgress(progress);
        EXPECT_TRUE(near(go->transform().localScale(), {2.0f, 3.0f, z})) << "progress " << progress;
    }
}

TEST_F(SceneComponentsTest, TurntableStartsFromZeroAndTurns) {
    auto* go = object("stand");
    auto* turn = go->add<RotateProxy>();
    turn->speed = {0.0f, 90.0f, 10.0f};
    // The rotation is set after the component was added, so only the disabling and enabling that
    // follows can bring it back to zero.
    go->transform().setLocalEuler({5.0f, 5.0f, 5.0f});
    turn->setEnabled(false);
    turn->setEnabled(true);
    EXPECT_TRUE(near(go->transform().localEuler(), glm::vec3(0.0f)));
    // Two frames of 0.25 s make half a second, so the speed of 90 and 10 degrees a second gives 45
    // and 5.
    frames(2, 0.25);
    EXPECT_TRUE(near(go->transform().localEuler(), {0.0f, 45.0f, 5.0f}));
}

TEST_F(SceneComponentsTest, BillboardTakesTheCameraRotation) {
    auto* cam = object("Main Camera");
    cam->transform().setLocalEuler({10.0f, 20.0f, 0.0f});
    auto* board = object("board");
    board->add<LookCameraProxy>();

    // Before the factory camera is set up it follows the main camera.
    cam->setTag("MainCamera");
    cam->add<engine::render::Camera>();
    frames(1);
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product; 1 means the two rotations agree.
    EXPECT_NEAR(glm::abs(glm::dot(board->transform().rotation(), cam->transform().rotation())), 1.0f, 1e-5f);

    auto* factoryCam = object("factory camera");
    factoryCam->transform().setLocalEuler({30.0f, 0.0f, 0.0f});
    // Once set, this transform takes precedence over the tagged main camera, which is still in the
    // scene.
    CameraViewMgr::Instance().CameraTR = &factoryCam->transform();
    frames(1);
    EXPECT_NEAR(glm::abs(glm::dot(board->transform().rotation(), factoryCam->transform().rotation())), 1.0f, 1e-5f);
    // The manager is a singleton holding a raw pointer into this scene, so it is cleared before
    // the object goes away.
    CameraViewMgr::Instance().CameraTR = nullptr;
}

TEST_F(SceneComponentsTest, PooledProductModelGetsItsInnerModelBack) {
    auto& pool = ObjectPool::Instance();
    engine::SceneObject* model = pool.Get("Product", "Mineral_31", nullptr, false);
    ASSERT_NE(model, nullptr);
    engine::SceneObject* inner = model->child(0);
    inner->transform().setLocalPosition({1.0f, -2.0f, 3.0f});
    inner->transform().setLocalEuler({0.0f, 0.0f, 30.0f});
    pool.Recycle(model, true);
    // The pool must hand back the very same object, or the checks on inner would say nothing about
    // a reused model. The displaced and turned child has to be at zero again by the time the model
    // is taken out.
    ASSERT_EQ(pool.Get("Product", "Mineral_31", nullptr, false), model);
    EXPECT_TRUE(near(inner->transform().localPosition(), glm::vec3(0.0f)));
    EXPECT_TRUE(near(inner->transform().localEuler(), glm::vec3(0.0f)));
}

TEST_F(SceneComponentsTest, WorldPointOfAnIconOnAWorldPanel) {
    engine::SceneObject* panel = fromTemplate("Env", "Panel", R"({"name": "Panel", "position": [1, 2, 3],
        "scale": [0.01, 0.01, 0.01],
        "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
                       {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}}],
        "children": [{"name": "icon", "components": [{"type": "RectTransform",
            "fields": {"anchoredPosition": [100, 50], "sizeDelta": [20, 20]}}]}]})");
    ASSERT_NE(panel, nullptr);
    // The anchored offset is scaled by the panel and added to its position: 1 + 100 * 0.01 = 2 and
    // 2 + 50 * 0.01 = 2.5. An object without a RectTransform, as below, simply gives its world
    // position.
    EXPECT_TRUE(near(FlyResetProxy::WorldPointOf(&panel->find("icon")->transform()), {2.0f, 2.5f, 3.0f}));
    auto* plain = object("plain");
    plain->transform().setLocalPosition({4.0f, 5.0f, 6.0f});
    EXPECT_TRUE(near(FlyResetProxy::WorldPointOf(&plain->transform()), {4.0f, 5.0f, 6.0f}));
}

TEST_F(SceneComponentsTest, PathPreviewLoopsEveryEightSeconds) {
    auto* pathGO = object("path");
    auto* path = pathGO->add<engine::PathCreator>();
    path->points = {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}};
    auto* mover = object("mover")->add<TestMove>();
    mover->pathCreator.ref = path;
    // Four frames of 0.25 s are 1 s of the 8 s loop, so the mover stands an eighth of the way
    // along. The 28 frames after that add 7 s and bring the clock exactly to the wrap.
    frames(4, 0.25);
    EXPECT_TRUE(near(mover->transform().position(), path->pointAtFraction(1.0f / 8.0f), 1e-3f));
    frames(28, 0.25);
    EXPECT_NEAR(mover->t, 0.0f, 1e-5f) << "the clock wraps at 8 s";
}

// ---------------------------------------------------------------------------------------------------------------
// Drill models

TEST_F(SceneComponentsTest, NewDrillModelAnswersAndCelebrates) {
    DrillMgr::Instance().Init();
    auto* first = object("Drill1");
    auto* firstRoot = scene().createObject("Root", first);
    auto* firstAnim = firstRoot->add<engine::Animator>();
    auto* second = object("Drill2");
    second->transform().setLocalPosition({1.0f, 7.0f, -10.0f});
    auto* secondAnim = second->add<engine::Animator>();
    // The second argument is matched against the drill's ID, counted from zero: with drill 1
    // current, d1 shows itself and d0 hides.
    DrillView d0(first, 0), d1(second, 1);
    EXPECT_EQ(d0.Anim, firstAnim) << "the first model animates through its child Root";
    EXPECT_EQ(d1.Anim, secondAnim);

    d0.Refresh();
    d1.Refresh();
    EXPECT_TRUE(first->selfActive());
    EXPECT_FALSE(second->selfActive());

    auto& drills = DrillMgr::Instance();
    drills.CurDrillInfo = drills.GetDrillFromID(1);
    ASSERT_NE(drills.CurDrillInfo, nullptr);
    EXPECT_FALSE(d0.ShowNewDrill());
    EXPECT_FALSE(first->selfActive());
    EXPECT_TRUE(d1.ShowNewDrill());
    EXPECT_TRUE(second->selfActive());
    std::vector<engine::SceneObject*> effects;
    auto* pool = ObjectPool::Instance().PoolTrans()->object();
    // A playing effect sits directly under the pool's own object, next to instances lying free, so
    // the active flag tells them apart. Exactly one may be active, since d0 declined to celebrate.
    // It appears 0.6 above the model and 0.7 lower in z.
    for (size_t i = 0; i < pool->childCount(); ++i)
        if (pool->child(i)->name() == "LevelUp(Clone)" && pool->child(i)->selfActive())
            effects.push_back(pool->child(i));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(near(effects[0]->transform().position(), {1.0f, 7.6f, -10.7f}));

    drills.CurDrillInfo = nullptr;
    // Cleared here so that the count of 2 covers just the calls made without a current drill: one
    // message from ShowNewDrill and one from Refresh.
    logs.clear();
    EXPECT_FALSE(d1.ShowNewDrill());
    EXPECT_TRUE(second->selfActive()) << "without a drill nothing changes";
    d1.Refresh();
    EXPECT_EQ(logs.count("CurDrillInfo is null!"), 2);
}

}  // namespace
