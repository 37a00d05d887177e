/*
 * Takes a truck through its round with tweens and a state. SetData places it, Show drives it in
 * and ends in Collect, the tenth AddMine starts Hide, and the end of that drive calls ClearData,
 * which frees it. The mineral pointers are not owned. The Suck object carries the models and also
 * tells which ones are still on board.
 */
#include "game/farm/FarmTrunkView.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "game/core/Send.h"
#include "game/farm/FarmChain.h"
#include "game/farm/FarmMinerItemView.h"

namespace game {

FarmTrunkView::FarmTrunkView(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (itemGO) suckTR = itemGO->find("Suck");
    if (!suckTR) engine::logError("farm truck has no Suck");
    std::vector<engine::Animator*> found;
    if (itemGO) itemGO->getAllBelow<engine::Animator>(found, true);
    for (auto* a : found) animatorList.emplace_back(a);
}

void FarmTrunkView::SetTrigger(std::string_view trigger) {
    for (auto& a : animatorList)
        if (auto* anim = a.get()) anim->fire(trigger);
}

void FarmTrunkView::SetData(bool isInit) {
    auto* go = ItemGO.get();
    if (!go) return;
    go->transform().setLocalPosition(isInit ? showPoint : spawnPoint);
    CollectViewState = isInit ? FarmTrunkState::Collect : FarmTrunkState::Show;
    IsUse = true;
    go->setActive(true);
}

void FarmTrunkView::Show() {
    moveTW.kill();
    CollectViewState = FarmTrunkState::Show;
    SetTrigger("Show");
    // Only x is moved; y and z must already be right from SetData.
    moveTW =
        engine::tween::localMoveXTo(ItemGO.get(), showPoint.x, kShowTime).ease(engine::Ease::Linear).onComplete([this] {
            SetTrigger("Idle");
            CollectViewState = FarmTrunkState::Collect;
        });
}

void FarmTrunkView::Hide() {
    moveHideTW.kill();
    CollectViewState = FarmTrunkState::Hide;
    SetTrigger("Show");
    moveHideTW =
        engine::tween::localMoveXTo(ItemGO.get(), hidePoint.x, kHideTime).ease(engine::Ease::InQuad).onComplete([this] {
            ClearData();
        });
}

void FarmTrunkView::AddMine(FarmMinerItemView* mineral) {
    if (!mineral) return;
    if (auto* model = mineral->ItemGO.get(); model && suckTR) model->setParent(suckTR.get(), true);
    minerViewList.push_back(mineral);
    // Equality calls the next truck just once: the tenth mineral does it, and an eleventh would
    // only be added.
    if (static_cast<int>(minerViewList.size()) != COLLECT_COUNT) return;
    Send::SendMsg(SendType::AddNewTrunk, NoArgs());
    Hide();
}

void FarmTrunkView::ClearData() {
    // Both drives stop first, or a later completion could change the state of a truck that is
    // already free.
    moveTW.kill();
    moveHideTW.kill();
    // A copy: handing a mineral back may be heard by someone who reads the truck.
    auto onBoard = std::move(minerViewList);
    minerViewList.clear();
    for (auto* m : onBoard) {
        // A mineral that bounced out was recycled and may be riding again elsewhere: only the ones still on
        // board go back.
        auto* model = m->ItemGO.get();
        // A mineral without a model has no parent to compare, so being in use is enough to hand it
        // back.
        if (!m->isUse || (model && model->parent() != suckTR.get())) continue;
        if (m->FactoryView)
            m->FactoryView->RemoveUseTransport(m);
        else
            m->ClearData();
    }
    IsUse = false;
    CollectViewState = FarmTrunkState::None;
    if (auto* go = ItemGO.get()) go->setActive(false);
}

}  // namespace game
