#pragma once

namespace game {

class FarmChain;

// One mineral of a farm site: it rides the site's mineral path for TotalTime / 0.333 seconds and is then
// delivered to the collect pile (CollectFarmDropView with it). Minerals are reused from the site's free list.
// The farm scene gives it its model and, while the farm is shown, drops it into the truck.
class FarmMinerItemView {
public:
    static constexpr float moveSpeed = 0.333f;

    FarmMinerItemView(FarmChain* chain, float totalTime) : FactoryView(chain), TotalTime(totalTime) {}

    // Back to the start of the path, in use.
    void SetData();
    // One frame of riding; at the end of the path the mineral is delivered.
    void Update(float dt, bool isActive);
    // Back to the free list.
    void ClearData();

    // The share of the path behind it (0 to 1).
    float Progress() const;

    FarmChain* FactoryView = nullptr;
    float TotalTime = 0.0f;
    float moveTime = 0.0f;
    bool isUse = false;
    bool IsDropComplete = false;

private:
    void Drop(bool isActive);
};

}  // namespace game
