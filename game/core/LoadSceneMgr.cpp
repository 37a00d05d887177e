/*
 * Both ways of loading enter the Loading state first and finish by switching to nextState. The
 * immediate way does so inside the call, the other hands a coroutine to CoDelegator.
 */
#include "game/core/LoadSceneMgr.h"

#include "engine/log/Log.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Send.h"

namespace game {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn) {
        engine::logInfo("LoadScene " + sceneName);
        GameStateMgr::Instance().SwitchState(nextState);
        return;
    }
    CoDelegator::Coroutine(LoadAsync(sceneName, nextState), "LoadScene");
}

// The name is taken by value: the coroutine frame then owns a copy, where a reference could dangle
// after the caller returns.
engine::Routine LoadSceneMgr::LoadAsync(std::string sceneName, GameState nextState) {
    engine::logInfo("LoadScene " + sceneName);
    // The one scene is always loaded: the progress reads whole at the first check.
    float progress = 1.0f;
    while (progress < 1.0f) {
        Send::SendMsg(SendType::LoadingProgress, MakeArgs(progress));
        co_await engine::wait::frame();
    }
    GameStateMgr::Instance().SwitchState(nextState);
}

}  // namespace game
