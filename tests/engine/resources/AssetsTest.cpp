#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/resources/Assets.h"
#include "tests/engine/prefs/PrefsTempDir.h"

namespace {

TEST(AssetsPaths, OnlyPathsInsideTheAssetsFolderAreAccepted) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"refdata/floor", true},
        {"Prefab/Env/TxtProxy", true},
        {"Atlas/UI/icon (1)", true},
        {"../etc/passwd", false},
        {"Prefab/../../etc/passwd", false},
        {"/etc/passwd", false},
        {"Prefab\\..\\x", false},
        {"Prefab//x", false},
        {"Prefab/./x", false},
        {"", false},
        {"Prefab/x/..", false},
    };
    for (auto& c : cases) EXPECT_EQ(engine::Assets::safePath(c.path), c.safe) << c.path;
}

// A template read ahead on a worker thread is the one a later load returns, with the same failures as a load
// that was not read ahead: a broken one logs the same error once and gives null, a missing one gives null.
TEST(AssetsPrefetch, ATemplateReadAheadLoadsLikeOneReadOnDemand) {
    prefs_test::PrefsTempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directories(dir.path() + "/Prefab");
    std::ofstream(dir.file("Prefab/Good.json")) << R"({"name": "Good", "children": [{"name": "Child"}]})";
    std::ofstream(dir.file("Prefab/Broken.json")) << R"({"name": "Broken", "children": [)";

    struct Case {
        const char* path;
        bool loads;
    };
    const Case cases[] = {{"Prefab/Good", true}, {"Prefab/Broken", false}, {"Prefab/Missing", false}};
    for (const Case& c : cases) {
        engine::LogCapture direct;
        engine::Assets plain(dir.path());
        auto expected = plain.loadTemplate(c.path);
        const int directErrors = direct.count("unreadable");

        engine::LogCapture ahead;
        engine::Assets assets(dir.path());
        assets.prefetchTemplate(c.path);
        assets.prefetchTemplate(c.path);  // asked twice: read once
        auto tpl = assets.loadTemplate(c.path);
        ASSERT_EQ(tpl != nullptr, c.loads) << c.path;
        ASSERT_EQ(expected != nullptr, c.loads) << c.path;
        EXPECT_EQ(ahead.count("unreadable"), directErrors) << c.path;
        if (!c.loads) continue;
        engine::Engine eng(engine::Engine::Options{});
        engine::SceneObject* made = engine::instantiate(eng.scene(), tpl, nullptr);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->childCount(), 1u);
        EXPECT_EQ(made->child(0)->name(), "Child");
        EXPECT_EQ(assets.loadTemplate(c.path), tpl);  // cached like any other load
        assets.prefetchTemplate(c.path);              // cached: nothing to read
        EXPECT_EQ(assets.loadTemplate(c.path), tpl);
    }
}

// Assets that go away while a read ahead is still running wait for it instead of leaving it to write into
// freed memory.
TEST(AssetsPrefetch, AssetsDestroyedWithAReadAheadPendingWaitForIt) {
    prefs_test::PrefsTempDir dir;
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directories(dir.path() + "/Prefab");
    std::string big = R"({"name": "Big", "children": [)";
    for (int i = 0; i < 20000; ++i) big += std::string(i ? "," : "") + R"({"name": "N", "position": [1, 2, 3]})";
    std::ofstream(dir.file("Prefab/Big.json")) << big << "]}";
    for (int i = 0; i < 3; ++i) {
        engine::Assets assets(dir.path());
        assets.prefetchTemplate("Prefab/Big");
    }
    engine::Assets assets(dir.path());
    assets.prefetchTemplate("Prefab/Big");
    auto tpl = assets.loadTemplate("Prefab/Big");
    ASSERT_TRUE(tpl);
    engine::Engine eng(engine::Engine::Options{});
    engine::SceneObject* made = engine::instantiate(eng.scene(), tpl, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->childCount(), 20000u);
}

}  // namespace
