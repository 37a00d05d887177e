/*
 * Slides a collector's body between marker points and carries a load of drops away with it.
 * SetData places the body and sets the starting state, ShowMiner brings it to the spawn point, and
 * HideMiner loads the drops and sends it off to the hide point. ClearData ends that trip by
 * releasing the load and switching the object off.
 */
#include "game/scene/CollectView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "game/core/CoDelegator.h"
#include "game/scene/DropProductView.h"

namespace game {

CollectView::CollectView(engine::SceneObject* itemGO) : itemGO_(itemGO) {
    if (!itemGO) {
        engine::logError("error CollectView: no collector");
        return;
    }
    rootGO_ = itemGO->find("Root");
    suckGO_ = itemGO->find("Root/Suck");
    spawnPoint = itemGO->find("SpawnPoint");
    showPoint = itemGO->find("ShowPoint");
    hidePoint = itemGO->find("HidePoint");
    if (!rootGO_ || !suckGO_ || !spawnPoint || !showPoint || !hidePoint)
        engine::logError("error CollectView: the collector lacks Root, Root/Suck, SpawnPoint, ShowPoint or HidePoint");
    std::vector<engine::Animator*> found;
    itemGO->getAllBelow<engine::Animator>(found, true);
    for (auto* a : found) animatorList.emplace_back(a);
}

CollectView::~CollectView() {
    // The end callbacks capture this, so a tween outliving the view would call into a destroyed
    // object.
    moveTW.kill();
    moveHideTW.kill();
}

engine::Transform* CollectView::Trans() const {
    auto* go = itemGO_.get();
    return go ? &go->transform() : nullptr;
}

engine::Transform* CollectView::rootTR() const {
    auto* go = rootGO_.get();
    return go ? &go->transform() : nullptr;
}

engine::Transform* CollectView::suckTR() const {
    auto* go = suckGO_.get();
    return go ? &go->transform() : nullptr;
}

glm::vec3 CollectView::PointInBodySpace(const engine::Ref<engine::SceneObject>& point) const {
    auto* p = point.get();
    engine::Transform* body = rootTR();
    // A missing point yields the body's own position, so a move there goes nowhere; a missing body
    // yields the origin.
    if (!p || !body) return body ? body->localPosition() : glm::vec3(0.0f);
    engine::Transform* space = body->parent();
    const glm::vec3 world = p->transform().position();
    // The tweens work on local positions, so the point is converted to the space of the body's
    // parent. With an unrotated, unscaled parent at x = 2, a point at world x = 5 becomes 3.
    return space ? space->toLocal(world) : world;
}

glm::vec3 CollectView::SpawnPos() const { return PointInBodySpace(spawnPoint); }
glm::vec3 CollectView::ShowPos() const { return PointInBodySpace(showPoint); }
glm::vec3 CollectView::HidePos() const { return PointInBodySpace(hidePoint); }

void CollectView::Fire(const char* trigger) {
    for (auto& a : animatorList)
        if (auto* anim = a.get()) anim->fire(trigger);
}

void CollectView::SetData(bool isInit) {
    moveTW.kill();
    moveTW = {};
    moveHideTW.kill();
    moveHideTW = {};
    if (auto* go = itemGO_.get()) go->setActive(true);
    if (isInit) {
        // The game:: prefix is needed because the member has the same name as its type.
        CollectViewState = game::CollectViewState::Collect;
        if (auto* body = rootTR()) body->setLocalPosition(SpawnPos());
    } else {
        CollectViewState = game::CollectViewState::Show;
        if (auto* body = rootTR()) body->setLocalPosition(ShowPos());
    }
    State = ItemState::InUse;
}

void CollectView::ShowMiner() {
    Fire("Show");
    moveTW.kill();
    // Only x moves, so y and z stay as SetData left them. The state turns to Collect on arrival,
    // not at the start.
    moveTW = engine::tween::localMoveXTo(rootGO_.get(), SpawnPos().x, ShowTime).onComplete([this] {
        moveTW = {};
        Fire("Idle");
        CollectViewState = game::CollectViewState::Collect;
    });
}

void CollectView::HideMiner(const std::vector<DropProductView*>& list) {
    engine::Transform* suck = suckTR();
    for (auto* d : list) {
        if (!d) continue;
        suckList.push_back(d);
        // Suck lies below Root, so drops attached to it travel with the body.
        d->SetSuckParent(suck);
    }
    Hide();
}

void CollectView::Hide() {
    CollectViewState = game::CollectViewState::Hide;
    Fire("Show");
    // An unfinished ShowMiner slide must stop here, or its end would set the state back to Collect
    // during the exit.
    moveTW.kill();
    moveTW = {};
    moveHideTW.kill();
    moveHideTW = engine::tween::localMoveXTo(rootGO_.get(), HidePos().x, HideTime).onComplete([this] {
        // Emptied first, so ClearData does not kill the tween whose callback is still running.
        moveHideTW = {};
        ClearData();
    });
}

void CollectView::ClearData() {
    for (auto& o : spawnMoveList)
        if (auto* go = o.get()) go->setActive(false);
    CollectViewState = game::CollectViewState::None;
    moveTW.kill();
    moveTW = {};
    moveHideTW.kill();
    moveHideTW = {};
    if (CoHide) {
        CoDelegator::StopCoroutineEx(CoHide);
        CoHide = nullptr;
    }
    // Each drop leaves the load as it goes back to the pool, so walk a copy.
    std::vector<DropProductView*> load;
    // After the swap suckList is empty, so a Forget call made during the loop finds nothing to
    // erase.
    load.swap(suckList);
    for (auto* d : load)
        if (d && d->State == ItemState::InUse) d->Suck();
    if (auto* go = itemGO_.get()) go->setActive(false);
    State = ItemState::None;
}

void CollectView::Forget(DropProductView* drop) {
    // Erases every entry equal to the pointer and leaves the drop itself untouched; an unknown
    // drop changes nothing.
    suckList.erase(std::remove(suckList.begin(), suckList.end(), drop), suckList.end());
}

}  // namespace game
