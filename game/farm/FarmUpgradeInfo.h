#pragma once

#include <string>

#include "game/config/RefEnums.h"
#include "game/config/RefFarmAnimal.h"

namespace game {

class FarmFactoryInfo;

// One upgrade track (drill, factory or car) of one farm site. Levels run from 0 to MaxLevel - 1.
class FarmUpgradeInfo {
public:
    static constexpr const char* LEVEL_KEY = "LEVEL_FRAM";

    // Reads the saved level; a level at or above the table's maximum is lowered to the maximum - 1 and written.
    FarmUpgradeInfo(const RefFarmAnimal* ref, FactoryUpgradeType type, FarmFactoryInfo* site);

    // "LEVEL_FRAM_<Index>_<track>", e.g. LEVEL_FRAM_1_Drill.
    static std::string SaveKey(int index, FactoryUpgradeType type);

    int Level() const { return m_Level; }
    // Stores and writes at once.
    void SetLevel(int value);

    // Diamonds for the next level: (level + 1) x 2 x GrindRate, truncated.
    int GetCost() const;
    bool IsMax() const { return m_Level >= MaxLevel - 1; }
    // Not at the top and the diamonds cover the price.
    bool IsCanUpgrade() const;
    // Pays and raises the level, then sends RefreshFarmUpgradeLevel; nothing when it cannot.
    void TryUpgrade();
    // Sends ShowUpgradeEffect once for the levels bought since the last call.
    void CheckUpgradeEffect();
    // The speed of this track's part of the chain.
    float Speed() const { return 1.0f + 0.5f * static_cast<float>(m_Level); }

    const RefFarmAnimal* RefAnimal = nullptr;
    FactoryUpgradeType Type = FactoryUpgradeType::Drill;
    FarmFactoryInfo* Site = nullptr;
    bool isShowUpgradeEffect = false;
    int MaxLevel = 0;

private:
    int m_Level = 0;
};

}  // namespace game
