#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyEnums.h"
#include "game/scene/ProductLineEnums.h"

namespace engine {
class Animator;
}

namespace game {

class DropProductView;

// A collector parked under the carriers' path. The collect button sends the loaded one away with its load
// (2 s) while a new one drives in (0.75 s). Its points give positions in the moving body's parent space.
class CollectView : public engine::Tracked {
public:
    static constexpr float ShowTime = 0.75f;
    static constexpr float HideTime = 2.0f;

    explicit CollectView(engine::SceneObject* itemGO);
    ~CollectView() override;
    CollectView(const CollectView&) = delete;
    CollectView& operator=(const CollectView&) = delete;

    // isInit: parked at the spawn point and collecting; otherwise waiting at the show point to drive in.
    void SetData(bool isInit);
    void ShowMiner();
    void HideMiner(const std::vector<DropProductView*>& list);
    void Hide();
    void ClearData();
    // Takes `drop` off the load without touching it (the drop was released elsewhere).
    void Forget(DropProductView* drop);

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Transform* Trans() const;
    engine::Transform* rootTR() const;
    engine::Transform* suckTR() const;
    // The points' positions in the body's parent space.
    glm::vec3 SpawnPos() const;
    glm::vec3 ShowPos() const;
    glm::vec3 HidePos() const;

    std::vector<engine::Ref<engine::Animator>> animatorList;
    ItemState State = ItemState::None;
    game::CollectViewState CollectViewState = game::CollectViewState::None;
    engine::TweenHandle moveTW;
    engine::TweenHandle moveHideTW;
    engine::RoutineHandle CoHide;  // nothing starts it; stopped with the rest
    std::vector<DropProductView*> suckList;
    std::vector<engine::Ref<engine::SceneObject>> spawnMoveList;  // nothing fills it

private:
    void Fire(const char* trigger);
    glm::vec3 PointInBodySpace(const engine::Ref<engine::SceneObject>& point) const;

    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> rootGO_;
    engine::Ref<engine::SceneObject> suckGO_;
    engine::Ref<engine::SceneObject> spawnPoint;
    engine::Ref<engine::SceneObject> showPoint;
    engine::Ref<engine::SceneObject> hidePoint;
};

}  // namespace game
