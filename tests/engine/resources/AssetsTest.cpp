#include <gtest/gtest.h>

#include "engine/resources/Assets.h"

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

}  // namespace
