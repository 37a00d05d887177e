#pragma once

#include "game/core/Singleton.h"

namespace game::ZarnGames {

// The ad manager, a scene-object singleton. Only the daily reward-cap reset exists so far.
class AdManager : public ::game::SingletonMonoBehavior<AdManager> {
    STRATA_COMPONENT(AdManager)
public:
    void ResetRewardPlusCount() { ++resetCount; }
    int resetCount = 0;  // how often the daily caps were reset this run
};

}  // namespace game::ZarnGames
