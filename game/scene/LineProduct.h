#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class BezierPath;
class PathCreator;
}  // namespace engine

namespace game {

class DropProductView;

// A carrier: takes a shelf's load along the line's path in TotalTime seconds and drops it off the end into the
// collector's cart.
class LineProduct : public engine::Tracked {
public:
    static constexpr float TotalTime = 4.0f;

    LineProduct(engine::SceneObject* itemGO, engine::PathCreator* path);
    ~LineProduct() override;
    LineProduct(const LineProduct&) = delete;
    LineProduct& operator=(const LineProduct&) = delete;

    void SetData(const std::vector<DropProductView*>& list);
    void Update();
    void Update(float dt);
    // The same with the line's path already built in world space (the line builds it once for all carriers).
    void Update(float dt, const engine::BezierPath* worldPath);
    void ClearData();
    float GetMoveProgress() const { return moveTime / TotalTime; }
    // Takes `drop` off the carrier without touching it (the drop was released elsewhere).
    void Forget(DropProductView* drop);

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::Transform* Trans() const;

    std::vector<DropProductView*> dropViewList;
    float moveTime = 0.0f;
    float moveSpeed = 1.0f;
    bool end = true;  // the carrier stops at the path's end
    ItemState State = ItemState::None;
    engine::TweenHandle moveTW;

private:
    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::PathCreator> LinePath;
};

}  // namespace game
