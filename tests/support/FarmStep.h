#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/core/PlayerActions.h"
#include "game/factory_windows/WorldTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/Guide.h"
#include "tests/support/ShippedGame.h"

namespace testing_support {

// The shipped game as a player reaches the farm: on its Main screen, floor 1 built, the guide at the farm's step
// (the HUD's farm button shows). Call it through ASSERT_NO_FATAL_FAILURE.
inline void startAtTheFarmStep(std::unique_ptr<game::GameApp>& app, uint64_t seed = 5) {
    using namespace game;
    app = makeShippedGame(seed);
    auto frames = [&app](int n) {
        for (int i = 0; i < n; ++i) app->frame(1.0 / 60);
    };
    for (int i = 0; i < 120 && GameStateMgr::Instance().curState != GameState::Main; ++i) frames(1);
    ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    if (WindowMgr::Instance().IsOpen("WorldTipWindow")) {
        WorldTipWindow::Instance()->btnOK->click();
        frames(30);
    }
    ASSERT_EQ(PlayerActions::Call("floor.unlock", {"1"}), "");
    reachGuideStep(GuideType::Farm);
    frames(2);
}

}  // namespace testing_support
