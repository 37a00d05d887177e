#pragma once

#include "game/core/Singleton.h"

namespace game {

// The farm side scene. Only the collect pile exists so far (the part the world reset empties); the
// conveyor, sites, production chain and decorations come with the farm.
class FarmMgr : public Singleton<FarmMgr> {
public:
    static constexpr const char* FARM_COLLECT_COUNT = "FARM_COLLECT_COUNT";
    static constexpr const char* FARM_COLLECT_DIAMOND = "FARM_COLLECT_DIAMOND";
    static constexpr const char* FARM_COLLECT_GOLD = "FARM_COLLECT_GOLD";

    // Reads the pile.
    void Init();
    void Update() {}
    // Empties the pile (all three values written); everything else of the farm stays.
    void Reset();

    int CollectCount() const { return m_collectCount; }
    void SetCollectCount(int v);
    float FarmCollectDiamond() const { return m_farmCollectDiamond; }
    void SetFarmCollectDiamond(float v);
    double FarmCollectGold() const { return m_farmCollectGold; }
    // Written as en-US decimal text.
    void SetFarmCollectGold(double v);

private:
    int m_collectCount = 0;
    float m_farmCollectDiamond = 0.0f;
    double m_farmCollectGold = 0.0;
};

}  // namespace game
