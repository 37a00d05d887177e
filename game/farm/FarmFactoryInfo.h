#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/config/RefFarmAnimal.h"
#include "game/farm/FarmEnums.h"
#include "game/farm/FarmUpgradeInfo.h"

namespace game {

// One farm site (a row of the farm-animal table): its state and its three upgrade tracks.
class FarmFactoryInfo {
public:
    static constexpr const char* STATE_KEY = "FARM_FACTORY_STATE";
    static constexpr int maxCarryCount = 5;

    // Reads the saved state (written back through the property) and builds the tracks Drill, Factory, Car.
    FarmFactoryInfo(int id, const RefFarmAnimal* ref);
    FarmFactoryInfo(const FarmFactoryInfo&) = delete;
    FarmFactoryInfo& operator=(const FarmFactoryInfo&) = delete;

    // "FARM_FACTORY_STATE_<Index>".
    static std::string SaveKey(int index);

    FarmFactoryState State() const { return m_state; }
    // Stores and writes at once, without a message.
    void SetStateValue(FarmFactoryState value);
    // A different state is stored, written and announced with FarmFactoryStateChange; an equal one does nothing.
    void SetState(FarmFactoryState s);

    // Pays the unlock price and unlocks; false (nothing changed) when the diamonds fall short. It tests neither
    // the state nor CanUnlock(): the unlock window offers it only where both hold.
    bool TryUnlcok();
    // GrindRate x 2 diamonds, truncated.
    int GetUnlockCost() const;
    // The player has a factory of the site's type with a built leading floor.
    bool CanUnlock() const;
    // In CanUnlock and affordable (the factory type is not tested).
    bool IsCanUnlock() const;
    bool IsCanUpgrade() const;
    bool IsAllComplete() const;
    // Null for a type that is no track.
    FarmUpgradeInfo* GetUpgradeInfo(FactoryUpgradeType type) const;
    int GetUpgradeLevel(FactoryUpgradeType type) const;
    // Minerals one factory batch yields: (sum of the track levels) / 3 + 1, at most 5.
    int GetCarryCount() const;
    // Sends the level-up effects held back while the site window was open.
    void CheckUpgradeInfo();

    int ID = 0;
    // Products lying on the mound (the production chain keeps it; not saved).
    int ProductCount = 0;
    const RefFarmAnimal* RefAnimal = nullptr;
    // Drill, Factory, Car, indexed by the track's value.
    std::array<std::unique_ptr<FarmUpgradeInfo>, 3> UpgradeDic;

private:
    FarmFactoryState m_state = FarmFactoryState::Lock;
};

}  // namespace game
