#pragma once

#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/farm/RandomRewardView.h"

namespace game {

// The farm's reward bubbles, one per kind, stepped every frame of play from start-up.
class FarmRandomRewardMgr : public Singleton<FarmRandomRewardMgr> {
public:
    void Init();
    void Update();
    // The bubble of that kind, or null.
    RandomRewardView* GetView(RandomRewardType type) const;

    std::vector<std::unique_ptr<RandomRewardView>> viewList;
};

}  // namespace game
