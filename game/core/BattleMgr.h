#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/core/GameStates.h"
#include "game/core/Singleton.h"

namespace game {

class Txt3DProxy;

// The run state of the whole game (not the raid mode): gates the managers' frame steps and starts play.
class BattleMgr : public Singleton<BattleMgr> {
public:
    BattleMgr();

    const std::string PLAYER_AD_COUNT;
    const std::string PLAYER_INTERSTITIAL_AD_COUNT;
    BattleState state = BattleState::Wait;
    // Set by the clock's Init for a new player: the world tip opens when play starts.
    bool IsShowWorldTip = false;
    // The floating 3D-text proxy, taken from the object pool (null when its template is missing).
    engine::Ref<Txt3DProxy> txt3DProxy;

    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}
    void StartBattle();

    int PlayerAdCount() const { return m_playerAdCount; }
    void SetPlayerAdCount(int v);
    int PlayerInterAdCount() const { return m_playerInterAdCount; }
    void SetPlayerInterAdCount(int v);

private:
    int m_playerAdCount = 0;
    int m_playerInterAdCount = 0;
};

}  // namespace game
