// Each layer canvas of the interface root hit-tests its own graphics: a window open on the modal layer is found
// by the modal canvas's raycaster, front-most first, and the HUD below it only by the normal canvas's.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/ZarnGraphicRaycaster.h"
#include "game/windows/SettingWindow.h"
#include "tests/support/ShippedGame.h"

namespace {

using game::WindowType;
using game::ZarnGraphicRaycaster;

TEST(LayerRaycasterTest, EachLayerFindsOnlyItsOwnGraphicsFrontMostFirst) {
    auto app = testing_support::makeShippedGame(7);
    for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i)
        app->frame(1.0 / 60.0);
    ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
    game::UIRootTwoD* root = game::UIRootTwoD::Instance();
    ASSERT_NE(root, nullptr);
    ZarnGraphicRaycaster* layer[5] = {};
    for (WindowType t :
         {WindowType::Normal, WindowType::Modal, WindowType::Tips, WindowType::System, WindowType::Top}) {
        engine::ui::Canvas* canvas = root->CanvasOf(t);
        ASSERT_NE(canvas, nullptr);
        layer[static_cast<int>(t)] = canvas->object()->get<ZarnGraphicRaycaster>();
        ASSERT_NE(layer[static_cast<int>(t)], nullptr) << engine::enumName(t);
        EXPECT_EQ(layer[static_cast<int>(t)]->canvas.get(), canvas);
    }

    game::WindowMgr::Instance().OpenWindow<game::SettingWindow>();
    for (int i = 0; i < 30; ++i) app->frame(1.0 / 60.0);
    game::SettingWindow* win = game::SettingWindow::Instance();
    ASSERT_NE(win, nullptr);
    engine::SceneObject* close = win->object()->find("Root/BG/btnClose");
    ASSERT_NE(close, nullptr);
    engine::ui::PointerEventData at;
    at.position = close->get<engine::ui::RectTransform>()->screenRect().center();

    auto canvasOf = [](engine::ui::Graphic* g) { return engine::ui::Canvas::nearest(g->object()); };
    std::vector<engine::ui::Graphic*> modal;
    layer[static_cast<int>(WindowType::Modal)]->Raycast(at, modal);
    ASSERT_FALSE(modal.empty());
    // The button's own picture is in front; the window's panel and its dim mask lie behind it.
    EXPECT_TRUE(modal.front()->object() == close || modal.front()->object()->isDescendantOf(close));
    for (auto* g : modal) EXPECT_EQ(canvasOf(g), root->CanvasOf(WindowType::Modal));

    // Results are appended to what the caller holds, and the other layers find none of the window's graphics.
    std::vector<engine::ui::Graphic*> all(modal.begin(), modal.end());
    layer[static_cast<int>(WindowType::Normal)]->Raycast(at, all);
    for (size_t i = modal.size(); i < all.size(); ++i) EXPECT_EQ(canvasOf(all[i]), root->CanvasOf(WindowType::Normal));
    std::vector<engine::ui::Graphic*> top;
    layer[static_cast<int>(WindowType::Top)]->Raycast(at, top);
    for (auto* g : top) EXPECT_EQ(canvasOf(g), root->CanvasOf(WindowType::Top));
    EXPECT_EQ(layer[static_cast<int>(WindowType::Modal)]->m_RaycastResults, modal);
}

}  // namespace
