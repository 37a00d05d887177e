#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class FarmMinerItemView;

// What a farm truck is doing.
enum class FarmTrunkState { None = 0, Show = 1, Collect = 2, Hide = 3 };

// One truck of the farm: it drives in from the left, takes ten minerals at the pile, drives off to the right
// (the next one coming in meanwhile) and hands its minerals back as it leaves. Its animators (the wheels) play
// "Show" while it drives and "Idle" while it stands at the pile.
class FarmTrunkView {
public:
    static constexpr int COLLECT_COUNT = 10;
    static constexpr float kShowTime = 3.0f;
    static constexpr float kHideTime = 4.0f;
    // Local positions under the truck's parent: parked at the pile, where it appears and where it leaves.
    static constexpr glm::vec3 showPoint{21.4f, 2.73f, 67.411f};
    static constexpr glm::vec3 spawnPoint{-114.9f, 2.73f, 67.411f};
    static constexpr glm::vec3 hidePoint{149.0f, 2.73f, 67.411f};

    explicit FarmTrunkView(engine::SceneObject* itemGO);

    // Parked at the pile taking minerals (`isInit`: the truck waiting when the farm opens), or at the spawn
    // point about to drive in.
    void SetData(bool isInit);
    // Drives in to the pile over 3 s, then takes minerals.
    void Show();
    // Drives away over 4 s, then hands its minerals back and is free.
    void Hide();
    // A delivered mineral lands in it; the tenth sends the truck away and calls the next (AddNewTrunk).
    void AddMine(FarmMinerItemView* mineral);
    // Stops, hands back every mineral on board and is free again.
    void ClearData();

    engine::SceneObject* object() const { return ItemGO.get(); }
    size_t MineCount() const { return minerViewList.size(); }
    const std::vector<engine::Ref<engine::Animator>>& Animators() const { return animatorList; }

    bool IsUse = false;
    FarmTrunkState CollectViewState = FarmTrunkState::None;

private:
    void SetTrigger(std::string_view trigger);

    engine::Ref<engine::SceneObject> ItemGO;
    engine::Ref<engine::SceneObject> suckTR;
    engine::TweenHandle moveTW;
    engine::TweenHandle moveHideTW;
    std::vector<FarmMinerItemView*> minerViewList;
    std::vector<engine::Ref<engine::Animator>> animatorList;
};

}  // namespace game
