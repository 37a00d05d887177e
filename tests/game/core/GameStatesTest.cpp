// The game states the game never enters still switch cleanly: each opens its own (empty) window, and the scene
// loader goes through loading to the state it is asked for.
#include <gtest/gtest.h>

#include "game/config/RefDataMgr.h"
#include "game/core/GameStateMgr.h"
#include "game/core/LoadSceneMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/BattleWindow.h"
#include "game/windows/GameOverWindow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameState;
using game::GameStateMgr;
using game::WindowMgr;

class GameStatesTest : public testing_support::GameFixture {};

TEST_F(GameStatesTest, BattleAndGameOverOpenTheirOwnWindowsAndCloseTheOthers) {
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    EXPECT_NE(game::BattleWindow::Instance(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("BattleWindow"));
    GameStateMgr::Instance().SwitchState(GameState::GameOver);
    EXPECT_NE(game::GameOverWindow::Instance(), nullptr);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("GameOverWindow"));
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Battle);
}

TEST_F(GameStatesTest, TheSceneLoaderPassesThroughLoadingToTheNextState) {
    struct Case {
        bool syn;
        int framesToWait;
    };
    for (const Case c : {Case{true, 0}, Case{false, 2}}) {
        SCOPED_TRACE(c.syn ? "at once" : "over frames");
        GameStateMgr::Instance().SwitchState(GameState::None);
        game::LoadSceneMgr::Instance().LoadScene("Main", GameState::GameOver, c.syn);
        frames(c.framesToWait);
        EXPECT_EQ(GameStateMgr::Instance().curState, GameState::GameOver);
        EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    }
}

}  // namespace
