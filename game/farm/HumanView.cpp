/*
 * Keeps one worker walking by giving its walker a single destination at a time. SetData switches
 * the object and walker on and sets off, Update polls the distance left and asks SetMoveTarget for
 * another spot, and ClearData switches both off again. The object, walker and animator are fetched
 * and tested at each use, so a step skips whatever is absent.
 */
#include "game/farm/HumanView.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/path/NavWalker.h"
#include "game/core/ToolMgr.h"

namespace game {

HumanView::HumanView(engine::SceneObject* itemGO, const std::vector<engine::Ref<engine::SceneObject>>& pointList)
    : itemGO_(itemGO), pointList_(&pointList) {
    if (!itemGO) return;
    agent_ = itemGO->get<engine::NavWalker>();
    anim_ = itemGO->get<engine::Animator>();
    if (!agent_) engine::logError("farm human " + std::string(itemGO->name()) + " has no NavWalker");
    State = HumanState::Idle;
}

engine::Transform* HumanView::Trans() const {
    auto* go = itemGO_.get();
    return go ? &go->transform() : nullptr;
}

void HumanView::SetData() {
    auto* go = itemGO_.get();
    if (!go) return;
    go->setActive(true);
    if (auto* a = agent_.get()) a->setEnabled(true);
    SetMoveTarget();
}

void HumanView::SetMoveTarget() {
    auto* a = agent_.get();
    // An empty list has no index to draw; with 4 spots the draw below gives 0 to 3.
    if (!a || pointList_->empty()) return;
    const int i = ToolMgr::Instance().Range(0, static_cast<int>(pointList_->size()));
    auto* spot = (*pointList_)[static_cast<size_t>(i)].get();
    if (!spot) return;
    // Lifts the stop that ClearData left on the walker before the new destination is set.
    a->resume();
    a->setDestination(spot->transform().position());
    State = HumanState::Walk;
    if (auto* anim = anim_.get()) anim->fire("Walk");
}

void HumanView::Update() {
    auto* go = itemGO_.get();
    auto* a = agent_.get();
    if (!go || !a || !go->treeActive() || !a->enabled()) return;
    if (a->remainingDistance() < kArrive) SetMoveTarget();
}

void HumanView::ClearData() {
    auto* go = itemGO_.get();
    if (!go) return;
    // A second ClearData finds the object inactive and leaves the walker alone.
    if (auto* a = agent_.get(); a && a->enabled() && go->treeActive()) {
        a->stop();
        a->setEnabled(false);
    }
    go->setActive(false);
}

}  // namespace game
