#pragma once

#include "game/core/Singleton.h"

namespace game {

// The profile layer's player: it holds nothing and each of its steps does nothing.
class PlayerMgr : public Singleton<PlayerMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    void StartBattle() {}
    void OnUpdate() {}
};

}  // namespace game
