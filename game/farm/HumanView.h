#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/farm/FarmEnums.h"

namespace engine {
class Animator;
class NavWalker;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

// One farm worker (a child of the farm's "Humans"): while the farm is shown it walks over the farm's nav area from
// one "MovePoint" spot to another picked at random, swinging its arms and legs, and picks the next spot as soon as
// it is within a unit of the one it walks to.
class HumanView {
public:
    // Arrival: closer than this to the spot, the worker heads for the next one.
    static constexpr float kArrive = 1.0f;

    // `pointList` is the farm's list of spots, shared by every worker; it must outlive the view.
    HumanView(engine::SceneObject* itemGO, const std::vector<engine::Ref<engine::SceneObject>>& pointList);

    // The farm is shown: the worker appears, its walker is switched on and it sets off.
    void SetData();
    // A spot picked uniformly from the game's generator (it may be the one it stands on): the walker resumes
    // towards it and the animator walks.
    void SetMoveTarget();
    // Each frame while the farm is shown: a new spot once this one is reached.
    void Update();
    // The farm is hidden: the walker is stopped and switched off, the worker hidden.
    void ClearData();

    HumanState State = HumanState::Idle;
    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Transform* Trans() const;
    engine::NavWalker* agent() const { return agent_.get(); }
    engine::Animator* animator() const { return anim_.get(); }

private:
    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::NavWalker> agent_;
    engine::Ref<engine::Animator> anim_;
    const std::vector<engine::Ref<engine::SceneObject>>* pointList_;
};

}  // namespace game
