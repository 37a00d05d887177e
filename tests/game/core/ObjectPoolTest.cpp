/*
 * Checks how the object pool hands out, takes back and files scene objects. Get first looks for a
 * free object under the template's name plus "(Clone)", and only when there is none does it build
 * one from a cached or newly loaded template. Recycle switches the object off and files it under
 * the name it has at that moment. The fixture writes the "Box" template and calls Init before each
 * test, since the pool's roots must exist before objects are parked under them.
 */
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "TempAssets.h"
#include "engine/core/Enum.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "support/GameFixture.h"

namespace {

// A one-member enum whose member name, not its value 1, is what the pool uses to find the
// template.
#define POOL_TEST_PREFABS(X) X(Box, 1)
STRATA_DEFINE_ENUM(PoolTestPrefab, POOL_TEST_PREFABS)

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// A game on a small assets folder holding "Prefab/Env/Box" and whatever a test adds.
class ObjectPool : protected core_test::TempAssets, public testing_support::GameFixture {
protected:
    // Bases are built in the order they are listed, so the temporary folder exists before
    // GameFixture is given its path, and it outlives the game that reads it.
    ObjectPool() : GameFixture(dir()) {}

    void SetUp() override {
        GameFixture::SetUp();
        writeTemplate("Prefab/Env/Box", R"({"name": "Box", "components": [{"type": "Text"}]})");
        pool().Init();
    }

    static game::ObjectPool& pool() { return game::ObjectPool::Instance(); }
    engine::SceneObject* poolRoot() { return pool().PoolTrans()->object(); }
    engine::SceneObject* makeParent(const char* name, glm::vec3 pos) {
        auto* o = scene().createObject(name);
        o->transform().setLocalPosition(pos);
        return o;
    }
};

TEST_F(ObjectPool, InitMakesTheThreeRoots) {
    for (const char* name : {"Pool", "ProductRoot", "EffectRoot"}) EXPECT_NE(scene().find(name), nullptr) << name;
    EXPECT_EQ(pool().GetTrans(), pool().PoolTrans());
    EXPECT_EQ(pool().ProductRoot()->object()->name(), "ProductRoot");
    EXPECT_EQ(pool().EffectRoot()->object()->name(), "EffectRoot");
}

// The flag on Get resets the local placement, so under A the object lands at world (10, 0, 0).
// Recycle moves it below the pool root without moving it in the world. The second Get passes
// false, so the world position is kept and the local one is worked out from B: (10, 0, 0) - (0, 5,
// 0) = (10, -5, 0).
TEST_F(ObjectPool, GetAfterRecycleReturnsTheSameObjectReparentedKeepingItsWorldPlacement) {
    auto* a = makeParent("A", {10, 0, 0});
    auto* b = makeParent("B", {0, 5, 0});

    auto* go = pool().Get("Env", "Box", &a->transform(), true);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Box(Clone)");
    EXPECT_EQ(go->parent(), a);

    EXPECT_EQ(pool().Recycle(go, true), go);
    EXPECT_FALSE(go->selfActive());
    EXPECT_EQ(go->parent(), poolRoot());
    EXPECT_TRUE(near(go->transform().position(), {10, 0, 0}));

    auto* again = pool().Get("Env", "Box", &b->transform(), false);
    EXPECT_EQ(again, go);
    EXPECT_TRUE(again->selfActive());
    EXPECT_EQ(again->parent(), b);
    EXPECT_EQ(again->name(), "Box(Clone)");
    EXPECT_TRUE(near(again->transform().position(), {10, 0, 0}));
    EXPECT_TRUE(near(again->transform().localPosition(), {10, -5, 0}));
    EXPECT_EQ(pool().FreeCount("Box(Clone)"), 0u);
}

// With false, the object is switched off and filed as free but stays in its parent's child list,
// so a free object is not necessarily below the pool root.
TEST_F(ObjectPool, RecycleWithoutResetKeepsTheParent) {
    auto* a = makeParent("A", {0, 0, 0});
    auto* go = pool().Get("Env", "Box", &a->transform(), true);
    pool().Recycle(go, false);
    EXPECT_EQ(go->parent(), a);
    EXPECT_FALSE(go->selfActive());
}

TEST_F(ObjectPool, FreeObjectsAreHandedOutOldestFirst) {
    auto* first = pool().Get("Env", "Box", false);
    auto* second = pool().Get("Env", "Box", false);
    ASSERT_NE(first, second);
    // Recycled in the opposite order to their creation, which shows that the order of recycling
    // decides who comes out first. The third Get finds the list empty and has to build a new
    // object.
    pool().Recycle(second, true);
    pool().Recycle(first, true);

    EXPECT_EQ(pool().Get("Env", "Box", false), second);
    EXPECT_EQ(pool().Get("Env", "Box", false), first);
    auto* fresh = pool().Get("Env", "Box", false);
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_EQ(fresh->parent(), poolRoot());
}

TEST_F(ObjectPool, ARenamedObjectIsFiledUnderItsNewName) {
    auto* go = pool().Get("Env", "Box", false);
    go->setName("Crate(Clone)");
    pool().Recycle(go, true);
    EXPECT_EQ(pool().FreeCount("Box(Clone)"), 0u);
    EXPECT_EQ(pool().FreeCount("Crate(Clone)"), 1u);

    // The renamed object left no entry under "Box(Clone)", so this Get has to build another one.
    EXPECT_NE(pool().Get("Env", "Box", false), go);
    // Taken by name alone: no "Crate" template exists, and none is loaded.
    EXPECT_EQ(pool().Get("Env", "Crate", false), go);
    EXPECT_FALSE(logs.contains("Failed Load_UIPrefab"));
}

TEST_F(ObjectPool, ResetPosZeroesOnlyLocalPositionAndAngles) {
    auto* parent = makeParent("P", {1, 1, 1});
    struct Case {
        bool isResetPos;
        glm::vec3 localPos;
        glm::vec3 localEuler;
    };
    for (const Case& c : {Case{true, {0, 0, 0}, {0, 0, 0}}, Case{false, {2, 3, 4}, {0, 90, 0}}}) {
        auto* go = pool().Get("Env", "Box", &parent->transform(), true);
        go->transform().setLocalPosition({2, 3, 4});
        go->transform().setLocalEuler({0, 90, 0});
        go->transform().setLocalScale(glm::vec3(2.0f));
        // Passing false leaves the object under its parent, so the local values set above reach
        // the next Get untouched by any reparenting. The object is not recycled again at the end
        // of the round, so the second case starts from a fresh one.
        pool().Recycle(go, false);

        auto* again = pool().Get("Env", "Box", &parent->transform(), c.isResetPos);
        ASSERT_EQ(again, go);
        EXPECT_TRUE(near(again->transform().localPosition(), c.localPos)) << c.isResetPos;
        EXPECT_TRUE(near(again->transform().localEuler(), c.localEuler)) << c.isResetPos;
        EXPECT_TRUE(near(again->transform().localScale(), glm::vec3(2.0f))) << c.isResetPos;
    }
}

// Template names must be unique across folders: the first "Same" loaded is used for every later
// request, and B's text never shows. The two objects differ only because the first is still in use
// when the second is asked for.
TEST_F(ObjectPool, TheTemplateCacheIsKeyedByNameAlone) {
    writeTemplate("Prefab/A/Same", R"({"name": "Same", "components": [{"type": "Text", "fields": {"text": "A"}}]})");
    writeTemplate("Prefab/B/Same", R"({"name": "Same", "components": [{"type": "Text", "fields": {"text": "B"}}]})");

    auto* fromA = pool().Get("A", "Same", false);
    auto* fromB = pool().Get("B", "Same", false);
    ASSERT_NE(fromA, nullptr);
    ASSERT_NE(fromB, nullptr);
    EXPECT_NE(fromA, fromB);
    EXPECT_EQ(fromA->get<engine::ui::Text>()->text, "A");
    EXPECT_EQ(fromB->get<engine::ui::Text>()->text, "A");
    // Once cached, the name is found without its folder.
    auto* noPath = pool().Get("Same", false);
    ASSERT_NE(noPath, nullptr);
    EXPECT_EQ(noPath->get<engine::ui::Text>()->text, "A");
}

TEST_F(ObjectPool, AMissingTemplateLogsTheLoaderTextAndYieldsNull) {
    struct Case {
        const char* path;
        const char* expectedLog;
    };
    // Taken before the failing calls, to show that a failed Get leaves no half-built object in the
    // scene.
    const size_t roots = scene().rootCount();
    for (const Case& c : {Case{"Env", "Failed Load_UIPrefab from Prefab/Env/Ghost"},
                          Case{"", "Failed Load_UIPrefab from Prefab/Ghost"}}) {
        logs.clear();
        EXPECT_EQ(pool().Get(c.path, "Ghost", false), nullptr) << c.path;
        EXPECT_EQ(logs.count(c.expectedLog), 1) << c.path;
    }
    logs.clear();
    // A null folder is treated like an empty one: the path gets no folder part and no doubled
    // slash.
    EXPECT_EQ(pool().Get(nullptr, "Ghost", false), nullptr);
    EXPECT_TRUE(logs.contains("Failed Load_UIPrefab from Prefab/Ghost"));
    EXPECT_EQ(scene().rootCount(), roots);
    EXPECT_EQ(poolRoot()->childCount(), 0u);

    // Nothing was cached: once the template exists it loads.
    writeTemplate("Prefab/Env/Ghost", R"({"name": "Ghost"})");
    auto* go = pool().Get("Env", "Ghost", false);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Ghost(Clone)");
}

// Recycle does not refuse an object that is already free, so two later Gets return the same
// pointer and two callers would share one object. Callers have to recycle an object once per Get.
TEST_F(ObjectPool, ADoubleRecycleFilesTheObjectTwice) {
    auto* go = pool().Get("Env", "Box", false);
    pool().Recycle(go, true);
    EXPECT_FALSE(logs.contains("is already free"));
    pool().Recycle(go, true);
    EXPECT_EQ(pool().FreeCount("Box(Clone)"), 2u);
#ifndef NDEBUG
    // The check for a double recycle reports only in builds without NDEBUG; other builds file the
    // second entry silently.
    EXPECT_EQ(logs.count("error ObjectPool.Recycle: Box(Clone) is already free"), 1);
#else
    EXPECT_FALSE(logs.contains("is already free"));
#endif
    // Both entries hand out the same object.
    EXPECT_EQ(pool().Get("Env", "Box", false), go);
    EXPECT_EQ(pool().Get("Env", "Box", false), go);
}

TEST_F(ObjectPool, EnumMembersNameTheirTemplates) {
    auto* go = pool().Get("Env", PoolTestPrefab::Box, false);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Box(Clone)");
    pool().Recycle(go, true);
    // No folder is needed here, as the free object is found by its name.
    EXPECT_EQ(pool().Get(PoolTestPrefab::Box, true), go);
}

TEST_F(ObjectPool, AnObjectDestroyedWhileFreeIsSkipped) {
    auto* older = pool().Get("Env", "Box", false);
    auto* newer = pool().Get("Env", "Box", false);
    pool().Recycle(older, true);
    pool().Recycle(newer, true);
    // The destroyed object is at the front of the free list, so Get has to pass over its entry
    // instead of returning a dead pointer.
    scene().destroy(older);
    EXPECT_EQ(pool().Get("Env", "Box", false), newer);
}

TEST_F(ObjectPool, RecycleOfNullLogs) {
    EXPECT_EQ(pool().Recycle(nullptr, true), nullptr);
    EXPECT_TRUE(logs.contains("error ObjectPool.Recycle: null"));
}

}  // namespace
