#pragma once

#include "game/core/GameStates.h"
#include "game/core/Singleton.h"

namespace game {

// Switches the game state and with it the set of open windows.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};

}  // namespace game
