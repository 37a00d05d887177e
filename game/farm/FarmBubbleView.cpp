/*
 * Ties one scene object to a bubble's cycle by watching its state each frame. When the state
 * becomes Show, Update picks a spot, writes the reward and grows the object from zero. When it
 * leaves Show, a shrink tween runs and then switches the object off. Taps from the button and from
 * the collider meet in OnMouseClick, which passes them to the bubble and runs Update at once.
 */
#include "game/farm/FarmBubbleView.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/farm/FarmViewMgr.h"
#include "game/farm/RandomRewardView.h"
#include "game/farm/TriggerClick.h"

namespace game {

FarmBubbleView::FarmBubbleView(RandomRewardView* bubble, engine::SceneObject* itemGO, engine::SceneObject* points)
    : bubble_(bubble), ItemGO(itemGO) {
    if (points)
        for (size_t i = 0; i < points->childCount(); ++i) pointList.emplace_back(points->child(i));
    if (!itemGO) return;
    // Only x is kept, so the object must be scaled evenly: the grow tween takes this one number as
    // its target.
    fullScale_ = itemGO->transform().localScale().x;
    btnCost = Util::GetChildControl<engine::ui::Button>(itemGO, "UI/btnCost");
    txtReward = Util::GetChildControl<engine::ui::Text>(itemGO, "UI/btnCost/Text");
    if (auto* b = btnCost.get()) b->addListener(this, 0, [this] { OnMouseClick(); });
    if (auto* trigger = itemGO->get<TriggerClick>()) trigger->MouseClick.push_back([this] { OnMouseClick(); });
    itemGO->setActive(false);
}

engine::SceneObject* FarmBubbleView::spot() const { return spot_.get(); }

void FarmBubbleView::SetPoint() {
    // Callers must have checked ItemGO, as Update does; it is used here without a test.
    auto* go = ItemGO.get();
    // The spot it last used is taken; it stands on a spot without being its child, so that it keeps one place in
    // the scene (and one path for the scripts).
    std::vector<engine::SceneObject*> free;
    // With three spots and the second used last, the draw is between the first and third. A lone
    // spot is free only the first time.
    for (auto& p : pointList)
        if (p && p.get() != spot_.get()) free.push_back(p.get());
    if (free.empty()) {
        engine::logError("farm bubble has no free spot");
        return;
    }
    auto* at = free[static_cast<size_t>(ToolMgr::Instance().Range(0, static_cast<int>(free.size())))];
    spot_ = at;
    go->transform().setPosition(at->transform().position());
}

void FarmBubbleView::Update(bool farmShown) {
    auto* go = ItemGO.get();
    if (!bubble_ || !go) return;
    const bool offered = bubble_->state == RandomRewardState::Show;
    // showing_ remembers the last state seen, so the spot and text are set once per offer and not
    // on every frame of it.
    if (offered && !showing_) {
        showing_ = true;
        SetPoint();
        if (auto* t = txtReward.get()) t->text = std::to_string(static_cast<int>(bubble_->reward));
        // Stops a shrink still running from the previous offer, so that two tweens never drive the
        // same scale.
        scaleTW.kill();
        go->transform().setLocalScale(glm::vec3(0.0f));
        scaleTW = engine::tween::scaleTo(go, fullScale_, kScaleTime);
    } else if (!offered && showing_) {
        showing_ = false;
        scaleTW.kill();
        scaleTW = engine::tween::scaleTo(go, 0.0f, kScaleTime).onComplete([this] {
            if (auto* o = ItemGO.get()) o->setActive(false);
        });
    }
    // Drawn through the farm's camera only: hidden with the farm.
    const bool draw = farmShown && (showing_ || scaleTW.active());
    if (go->selfActive() != draw) go->setActive(draw);
    if (showing_) bubble_->flyStart = FarmViewMgr::Instance().FarmToTopTR(spot());
}

void FarmBubbleView::OnMouseClick() {
    // A second report of the same tap is dropped here once the first has moved the state off Show.
    if (!bubble_ || bubble_->state != RandomRewardState::Show) return;
    bubble_->flyStart = FarmViewMgr::Instance().FarmToTopTR(spot());
    bubble_->OnMouseClick();
    // Lets a state change made by the tap start the shrink now instead of on the next frame.
    Update(true);
}

}  // namespace game
