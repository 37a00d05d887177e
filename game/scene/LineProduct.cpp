/*
 * Moves a load of drops along the line's path and lets them fall at its end. SetData borrows the
 * drop pointers, hangs them on the carrier's object and puts it at the path's start. The Update
 * overloads then turn elapsed time into a fraction of the path; at 1 the load is dropped and
 * ClearData sets State back to None, which marks the carrier as free for another SetData.
 */
#include "game/scene/LineProduct.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/path/PathCreator.h"
#include "game/scene/DropProductView.h"

namespace game {

namespace {
// A carrier whose first product's model name lacks this marker rides turned round (its models face the other
// way).
constexpr std::string_view kMineralMark = "Mineral_";
}  // namespace

LineProduct::LineProduct(engine::SceneObject* itemGO, engine::PathCreator* path) : itemGO_(itemGO), LinePath(path) {}

LineProduct::~LineProduct() { moveTW.kill(); }

engine::Transform* LineProduct::Trans() const {
    auto* go = itemGO_.get();
    return go ? &go->transform() : nullptr;
}

void LineProduct::SetData(const std::vector<DropProductView*>& list) {
    dropViewList = list;
    moveTime = 0.0f;
    auto* go = itemGO_.get();
    if (go) go->setActive(true);
    engine::Transform* t = Trans();
    for (auto* d : dropViewList)
        if (d) d->SetLineParent(t);
    if (t) {
        if (auto* path = LinePath.get()) {
            t->setPosition(path->pointAtFraction(0.0f));
            t->setRotation(path->rotationAtFraction(0.0f));
        }
        const DropProductView* first = dropViewList.empty() ? nullptr : dropViewList.front();
        const engine::SceneObject* model = first ? first->ItemGO() : nullptr;
        // The half turn is applied on top of the path's start rotation, so it has to follow the
        // setRotation above. An empty load or a missing model is turned too.
        if (!model || model->name().find(kMineralMark) == std::string::npos)
            t->setRotation(t->rotation() * glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    State = ItemState::InUse;
}

void LineProduct::Update() { Update(engine::Engine::current().clock().delta()); }

void LineProduct::Update(float dt) {
    if (State != ItemState::InUse) return;
    if (auto* path = LinePath.get()) {
        const std::shared_ptr<const engine::BezierPath> world = path->worldPath();
        Update(dt, world.get());
    } else {
        Update(dt, nullptr);
    }
}

void LineProduct::Update(float dt, const engine::BezierPath* worldPath) {
    if (State != ItemState::InUse) return;
    // At moveSpeed 1, two seconds give 2 / 4 = 0.5, halfway along the path.
    moveTime += moveSpeed * dt;
    const float t = moveTime / TotalTime;
    // Without a path the carrier stays put, yet time runs on and the load still drops on schedule.
    if (worldPath)
        if (auto* tr = Trans()) tr->setPosition(worldPath->pointAtFraction(end ? std::min(t, 1.0f) : t));
    if (t >= 1.0f) {
        // A drop that cannot fall releases itself and leaves this list, so walk a copy.
        std::vector<DropProductView*> load;
        load.swap(dropViewList);
        for (auto* d : load)
            if (d && d->State == ItemState::InUse) d->Drop();
        // The list is already empty here, so this resets the carrier without clearing the drops
        // just let go.
        ClearData();
    }
}

void LineProduct::ClearData() {
    std::vector<DropProductView*> load;
    // Swapped out first, so a Forget during the loop cannot disturb the walk.
    load.swap(dropViewList);
    for (auto* d : load)
        if (d && d->State == ItemState::InUse) d->ClearData();
    moveTW.kill();
    moveTW = {};
    State = ItemState::None;
    if (auto* go = itemGO_.get()) go->setActive(false);
}

void LineProduct::Forget(DropProductView* drop) {
    dropViewList.erase(std::remove(dropViewList.begin(), dropViewList.end(), drop), dropViewList.end());
}

}  // namespace game
