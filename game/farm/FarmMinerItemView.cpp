/*
 * Carries one mineral along its path by adding up time, then delivers it either at once or after a
 * physical fall. Update has two phases: riding, which ends in Drop, and falling, marked by isDrop
 * and followed by UpdateWaitStop. IsDropComplete keeps the delivery message to one per ride.
 * ClearData leaves the mineral out of use, so SetData must run before it can ride again.
 */
#include "game/farm/FarmMinerItemView.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/core/Send.h"
#include "game/farm/FarmChain.h"

namespace game {

namespace {

// The body that falls: the model's first child.
engine::SceneObject* bodyOf(engine::SceneObject* model) { return model ? model->child(0) : nullptr; }

}  // namespace

void FarmMinerItemView::SetData() {
    moveTime = 0.0f;
    curTime = 0.0f;
    IsDropComplete = false;
    isDrop = false;
    isUse = true;
    SetColliders(false);
}

// A moveTime of 2.5 out of 10 gives 0.25. A TotalTime of zero or less counts as the end of the
// path, which also avoids the division.
float FarmMinerItemView::Progress() const { return TotalTime > 0.0f ? std::min(moveTime / TotalTime, 1.0f) : 1.0f; }

void FarmMinerItemView::Update(float dt, bool isActive) {
    if (!isUse) return;
    if (isDrop) {
        UpdateWaitStop(dt);
        return;
    }
    if (IsDropComplete) return;
    // The position is taken before the step, so the end of the path is reached on the frame after it is passed.
    const float at = TotalTime > 0.0f ? moveTime / TotalTime : 1.0f;
    moveTime += moveSpeed * dt;
    if (at >= 1.0f) Drop(isActive);
}

void FarmMinerItemView::Drop(bool isActive) {
    engine::SceneObject* body = bodyOf(ItemGO.get());
    // With nothing to see fall, the mineral counts now. The message goes out before the mineral is
    // handed back, while it still holds this ride's state.
    if (!isActive || !body) {
        IsDropComplete = true;
        Send::SendMsg(SendType::CollectFarmDropView, MakeArgs(this));
        if (FactoryView) FactoryView->RemoveUseTransport(this);
        return;
    }
    SetColliders(true);
    isDrop = true;
    curTime = 0.0f;
    auto* rb = body->addMissing<engine::physics::Rigidbody>();
    rb->setKinematic(false);
    rb->useGravity = true;
    rb->setVelocity(glm::vec3(0.0f, kDropVelocityY, kDropVelocityZ));
}

void FarmMinerItemView::UpdateWaitStop(float dt) {
    curTime += dt;
    if (!IsDropComplete && curTime >= completeTime) {
        // Counted once, however long it then lies in the truck.
        IsDropComplete = true;
        Send::SendMsg(SendType::CollectFarmDropView, MakeArgs(this));
    }
    if (curTime < stopTime) return;
    // Starts the next wait of stopTime. IsDropComplete is already set, so passing completeTime
    // again sends nothing.
    curTime = 0.0f;
    if (IsDropGround()) {
        if (FactoryView) FactoryView->RemoveUseTransport(this);
        return;
    }
    // It lies in the truck: it rides with it from now on.
    RemoveRB();
}

// A missing body counts as on the ground, so the mineral is recycled. Within the height band the
// parent decides: a model still under "MineRoot" was not taken by a truck.
bool FarmMinerItemView::IsDropGround() const {
    engine::SceneObject* model = ItemGO.get();
    engine::SceneObject* body = bodyOf(model);
    if (!body) return true;
    const float y = body->transform().position().y;
    if (y <= kGroundY || y >= kAboveY) return true;
    return model->parent() && model->parent()->name() == "MineRoot";
}

void FarmMinerItemView::SetColliders(bool on) {
    engine::SceneObject* model = ItemGO.get();
    if (!model) return;
    std::vector<engine::physics::Collider*> colliders;
    model->getAllBelow<engine::physics::Collider>(colliders, true);
    for (auto* c : colliders) c->setEnabled(on);
}

void FarmMinerItemView::RemoveRB() {
    engine::SceneObject* body = bodyOf(ItemGO.get());
    if (!body) return;
    if (auto* rb = body->get<engine::physics::Rigidbody>(); rb && body->scene()) body->scene()->destroy(rb);
}

void FarmMinerItemView::ClearData() {
    IsDropComplete = false;
    moveTime = 0.0f;
    curTime = 0.0f;
    // FarmTrunkView::ClearData skips minerals that are not in use, so one already recycled is not
    // handed back twice.
    isUse = false;
    isDrop = false;
    RemoveRB();
    if (auto* model = ItemGO.get()) {
        if (auto* parent = parentTR.get()) model->setParent(parent, false);
        model->setActive(false);
    }
}

}  // namespace game
