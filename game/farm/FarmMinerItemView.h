#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class FarmChain;

// One mineral of a farm site: it rides the site's mineral path for TotalTime / 0.333 seconds and is then
// delivered to the collect pile (CollectFarmDropView with it). Minerals are reused from the site's free list.
// The farm scene gives it its model (`ItemGO`); while the farm is shown a mineral with a model falls into the
// truck under the physics engine and counts half a second after it left the path, and otherwise (hidden, or no
// model) it counts the moment it reaches the end of the path.
class FarmMinerItemView {
public:
    static constexpr float moveSpeed = 0.333f;
    // Seconds of falling before the mineral counts, and between two checks of where it lies.
    static constexpr float completeTime = 0.5f;
    static constexpr float stopTime = 2.0f;
    // A mineral whose body is at or below / at or above these world heights is not in a truck.
    static constexpr float kGroundY = -3.2f;
    static constexpr float kAboveY = 0.8f;
    // The push it leaves the path's end with.
    static constexpr float kDropVelocityY = -30.0f;
    static constexpr float kDropVelocityZ = -12.0f;

    FarmMinerItemView(FarmChain* chain, float totalTime) : FactoryView(chain), TotalTime(totalTime) {}

    // Back to the start of the path, in use.
    void SetData();
    // One frame of riding, or of falling once dropped.
    void Update(float dt, bool isActive);
    // Back to the free list: the model (if any) goes back under its first parent, still and hidden.
    void ClearData();

    // The share of the path behind it (0 to 1).
    float Progress() const;
    // The dropped mineral lies outside every truck: out of the bed's height band, or taken by none.
    bool IsDropGround() const;
    bool IsDropping() const { return isDrop; }

    FarmChain* FactoryView = nullptr;
    float TotalTime = 0.0f;
    float moveTime = 0.0f;
    bool isUse = false;
    bool IsDropComplete = false;
    // The scene's model and the parent it was made under (the site's "MineRoot").
    engine::Ref<engine::SceneObject> ItemGO;
    engine::Ref<engine::SceneObject> parentTR;
    float curTime = 0.0f;

private:
    void Drop(bool isActive);
    void UpdateWaitStop(float dt);
    void SetColliders(bool on);
    void RemoveRB();

    bool isDrop = false;
};

}  // namespace game
