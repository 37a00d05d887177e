/*
 * Runs a state switch as one fixed sequence: record the old state, close the window group of every
 * GameState member, then open the windows the new state needs. Because the closing comes first,
 * windows opened by the switch below are not swept away by it.
 */
#include "game/core/GameStateMgr.h"

#include "engine/log/Log.h"
#include "game/core/BattleMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/windows/BattleWindow.h"
#include "game/windows/GameOverWindow.h"

namespace game {

void GameStateMgr::SwitchState(GameState state) {
    // A repeated state is only logged; the switch still runs, so preState ends up equal to
    // curState.
    if (state == curState) engine::logError("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    engine::logInfo("SwitchState " + engine::enumText(state));
    // One window group per game state.
    for (auto& m : engine::enumMembers<GameState>()) WindowMgr::Instance().CloseGroupWindow(m.value);
    switch (state) {
    case GameState::None: break;
    case GameState::Loading: WindowMgr::Instance().OpenWindow("LoadingWindow"); break;
    case GameState::Main:
        WindowMgr::Instance().OpenWindow("MainWindow");
        WindowMgr::Instance().OpenWindow("TopDataWindow");
        BattleMgr::Instance().StartBattle();
        break;
    case GameState::Battle: WindowMgr::Instance().OpenWindow<BattleWindow>(); break;
    case GameState::GameOver: WindowMgr::Instance().OpenWindow<GameOverWindow>(); break;
    default: engine::logError("Undefined:" + engine::enumText(state)); break;
    }
}

}  // namespace game
