#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/LocalAssetMgr.h"
#include "tests/support/GameFixture.h"

namespace {

class WindowSharedTemplates : public testing_support::GameFixture {};

// The dim mask behind modal windows and the tap-outside area ship with the game: full-screen, hit-testable,
// the area with a button the framework hooks its close to.
TEST_F(WindowSharedTemplates, MaskAndCloseAreaLoad) {
    for (const char* name : {"WindowMask", "WindowClose"}) {
        auto tpl = game::LocalAssetMgr::Instance().Load_UIPrefab(name);
        ASSERT_TRUE(tpl) << name;
        auto* go = engine::instantiate(scene(), tpl, nullptr);
        ASSERT_TRUE(go) << name;
        auto* img = go->get<engine::ui::Image>();
        ASSERT_TRUE(img) << name;
        EXPECT_TRUE(img->raycastTarget) << name;
    }
    auto* close = engine::instantiate(scene(), game::LocalAssetMgr::Instance().Load_UIPrefab("WindowClose"), nullptr);
    EXPECT_TRUE(close->get<engine::ui::Button>());
    EXPECT_FALSE(logs.contains("Failed Load_UIPrefab"));
}

}  // namespace
