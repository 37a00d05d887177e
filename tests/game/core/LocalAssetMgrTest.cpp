// The game's loader on the shipped assets: names that leave the assets folder fail with the loader's own text.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/Assets.h"
#include "game/core/LocalAssetMgr.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

class AssetsGame : public testing_support::GameFixture {};

// A name from table data that would leave the assets folder fails like a missing file, with the loader's text.
TEST_F(AssetsGame, PathLeavingTheAssetsFolderFailsWithTheLoadersText) {
    fs::path outside = fs::path(STRATA_ASSETS_DIR).parent_path() / "outside_probe.json";
    { std::ofstream(outside) << R"({"name":"outside_probe"})"; }
    auto tpl = game::LocalAssetMgr::Instance().Load_Prefab("../../outside_probe");
    fs::remove(outside);
    EXPECT_EQ(tpl, nullptr);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "Failed Load_UIPrefab from Prefab/../../outside_probe"));

    EXPECT_EQ(game::LocalAssetMgr::Instance().Load_Music("../CMakeLists"), nullptr);
    EXPECT_TRUE(logs.contains("Failed Load_Music from Sound/../CMakeLists"));
}

TEST_F(AssetsGame, ShippedResourcesLoad) {
    auto& assets = eng->assets();
    EXPECT_TRUE(assets.loadTemplate("Prefab/Env/TxtProxy"));
    EXPECT_TRUE(assets.loadTemplate("Prefab/Particles/Fire"));
    auto clip = assets.loadClip("Sound/Click");
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->lengthSeconds, 0.0f);
    EXPECT_EQ(assets.loadText("refdata/floor"), assets.loadText("refdata/floor"));  // cached by path
}

}  // namespace
