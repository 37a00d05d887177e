#pragma once

#include <memory>
#include <vector>

#include "game/farm/FarmEnums.h"

namespace game {

class FarmFactoryInfo;
class FarmMinerItemView;

// The production chain of one farm site, stepped every frame whether the farm is shown or not: the drill digs
// products that ride onto the mound, the car loads them and carries them to the factory, each unload sends a
// batch down the factory path, and each batch turns into minerals that ride the mineral path and are delivered
// to the collect pile (CollectFarmDropView). It keeps the timing and the positions along the paths (as fractions
// from 0 to 1) for the farm scene to draw; nothing of it is saved. The chain runs only while its site is
// unlocked.
class FarmChain {
public:
    // Seconds between two products of the drill at speed 1; the first comes after half of it.
    static constexpr float DEFAULT_CREATE_TIME = 11.0765f;
    // Seconds a product, a batch or a car drive takes at speed 1 (moved as fractions of this).
    static constexpr float kPathTime = 10.0f;
    // Past this share of its path a product moves six times faster.
    static constexpr float kProductFastFrom = 0.76f;
    static constexpr float kProductFastMul = 6.0f;
    // A product lies this long on the mound before it vanishes into the heap count.
    static constexpr float kProductWait = 0.25f;
    // The car's loading and unloading: when the load goes on or off, and when it drives on.
    static constexpr float kLoadAt = 0.1f;
    static constexpr float UpTime = 0.97f;
    static constexpr float putTime = 0.167f;
    static constexpr float DownTime = 1.183f;
    // Seconds between the minerals of one batch.
    static constexpr float WaitTime = 1.0f;

    // What the car's load shows in the frame just stepped: nothing, going on ("show") while loading or tipping
    // off ("Up") while unloading.
    enum class LoadPose { None, Show, Up };

    // One product on the drill path, one batch on the factory path or one mineral on the mineral path.
    struct Item {
        float moveTime = 0.0f;
        float moveSpeed = 1.0f;
        float waitTime = 0.0f;
        bool isMoveComplete = false;
        int carryCount = 0;
        // The share of its path behind it (0 to 1): where the scene puts it.
        float progress = 0.0f;
    };

    explicit FarmChain(FarmFactoryInfo* site);
    ~FarmChain();
    FarmChain(const FarmChain&) = delete;
    FarmChain& operator=(const FarmChain&) = delete;

    // One frame of `dt` seconds; `isActive` is true while the farm is shown.
    void Update(float dt, bool isActive);
    // The farm is hidden: the products on the drill path are lost; the car and the batches go on.
    void ClearData();
    // A track was upgraded: the part's speed follows at once, also for what is on its path.
    void RefreshLevel();
    // A delivered mineral goes back to the free list.
    void RemoveUseTransport(FarmMinerItemView* mineral);

    FarmFactoryInfo* Site() const { return site_; }
    float DrillTime() const { return drillTime_; }
    FarmCarState CarState() const { return carState_; }
    float CarTime() const { return carTime_; }
    float CarWaitTime() const { return carWait_; }
    bool CarLoaded() const { return hasDust_; }
    int CarCarryCount() const { return carCarry_; }
    LoadPose CarLoadPose() const { return loadPose_; }
    // The share of the loading (or unloading) time behind the car in that frame, before it drove on.
    float CarLoadAt() const { return loadAt_; }
    // How many times the car has left the factory empty to fetch more, since the chain was made.
    int CarDepartures() const { return carDepartures_; }
    const std::vector<Item>& Products() const { return products_; }
    const std::vector<Item>& Batches() const { return batches_; }
    // The minerals riding now.
    const std::vector<FarmMinerItemView*>& Minerals() const { return UseList; }
    // Minerals of arrived batches still waiting for their turn to leave, in seconds from now.
    const std::vector<float>& PendingMinerals() const { return pendingMinerals_; }
    // Local height of the mound for its product count: -7.6 empty, 0.4 higher per product, full at 5.
    static float MoundHeight(int productCount);

private:
    float TrackSpeed(int type) const;
    void UpdateDrill(float dt);
    void UpdateCar(float dt);
    void UpdateBatches(float dt);
    void UpdateMinerals(float dt, bool isActive);
    void AddProduct();
    void RemoveProduct(int count);
    void StartMineral();

    FarmFactoryInfo* site_ = nullptr;
    float drillTime_ = DEFAULT_CREATE_TIME / 2.0f;
    FarmCarState carState_ = FarmCarState::WaitProduct;
    float carTime_ = 0.0f;
    float carWait_ = 0.0f;
    bool hasDust_ = false;
    int carCarry_ = 0;
    LoadPose loadPose_ = LoadPose::None;
    float loadAt_ = 0.0f;
    int carDepartures_ = 0;
    std::vector<Item> products_;
    std::vector<Item> batches_;
    // Every mineral made so far; the free ones and the ones riding.
    std::vector<std::unique_ptr<FarmMinerItemView>> minerList_;
    std::vector<FarmMinerItemView*> waitUseList;
    std::vector<FarmMinerItemView*> UseList;
    std::vector<FarmMinerItemView*> riding_;
    std::vector<float> pendingMinerals_;
};

}  // namespace game
