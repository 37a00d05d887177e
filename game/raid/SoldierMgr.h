#pragma once

#include "game/core/Singleton.h"

namespace game {

// The guardian roster. Until the guardian logic lands nobody waits for a post and the first guardian has not
// been given.
class SoldierMgr : public Singleton<SoldierMgr> {
public:
    void Init() {}
    // Some unlocked guardian stands on no floor.
    bool IsWaitUseSoldier() const { return false; }
    // The first guardian has not been given yet.
    bool m_isFirstUnlockSoldier = true;
};

}  // namespace game
