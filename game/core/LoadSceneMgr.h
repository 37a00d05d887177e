#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "game/core/GameStates.h"
#include "game/core/Singleton.h"

namespace game {

// Switches to another scene through the loading state. The game has one scene and nothing calls this: a load
// only reports its progress and moves on to the next state.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}
    // With `syn` at once; otherwise over frames, sending LoadingProgress until the load is whole.
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);

private:
    engine::Routine LoadAsync(std::string sceneName, GameState nextState);
};

}  // namespace game
