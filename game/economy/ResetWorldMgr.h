#pragma once

#include "game/core/Singleton.h"

namespace game {

// The world reset. Only the "reset under way" flag exists so far.
class ResetWorldMgr : public Singleton<ResetWorldMgr> {
public:
    void Init() {}
    void StartBattle() {}
    bool IsReset = false;
};

}  // namespace game
