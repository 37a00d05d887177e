/*
 * Swaps a post between its button and a guardian model, and passes collider clicks on through
 * ClickEvent. ShowSoldier and HideSoldier both go through RecycleSoldier, so an old model is
 * cleared before the post changes hands. The hint animation follows the waiting flag, read from
 * SoldierMgr on enabling and hiding, and from two messages in between.
 */
#include "game/raid/SoldierClickProxy.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "game/core/Util.h"
#include "game/raid/SoldierMgr.h"
#include "game/raid/SoldierView.h"
#include "game/raid/SoldierViewMgr.h"

namespace game {

STRATA_REGISTER_COMPONENT(SoldierClickProxy);

template <class F>
void SoldierClickProxy::EachMsg(F&& f) {
    // One list serves both registering and unregistering, so the two cannot drift apart when a
    // message is added.
    f(SendType::FloorInfoSoldierChange, Listener<&SoldierClickProxy::OnFloorInfoSoldierChange>(this));
    f(SendType::AddSoldierInfoSuccess, Listener<&SoldierClickProxy::OnAddSoldierInfoSuccess>(this));
}

void SoldierClickProxy::onCreate() {
    btnGO = object()->find("Guard");
    SoldierPosTR = object()->find("SoldierPos");
    engine::SceneObject* hint = object()->find("Guard/imgSoldier");
    hintAnim_ = engine::Ref<engine::Animator>(hint ? hint->get<engine::Animator>() : nullptr);
}

void SoldierClickProxy::onEnable() {
    SetTipAnim(SoldierMgr::Instance().IsWaitUseSoldier());
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::RegisterMsg(t, cb); });
}

void SoldierClickProxy::onDisable() {
    EachMsg([](SendType t, const BroadcastCallBack& cb) { Send::UnregisterMsg(t, cb); });
}

void SoldierClickProxy::onColliderClick() {
    if (ClickEvent) ClickEvent(shown_);
}

void SoldierClickProxy::SetTipAnim(bool isShow) {
    engine::Animator* anim = hintAnim_.get();
    // The previous trigger is withdrawn before the next is fired, so "Show" and "Idle" do not
    // compete.
    if (anim && !lastStr.empty()) anim->unfire(lastStr);
    lastStr = isShow ? "Show" : "Idle";
    if (anim) anim->fire(lastStr);
}

void SoldierClickProxy::ShowSoldier(SoldierInfo* soldierInfo) {
    if (!soldierInfo) return;
    if (btnGO) Util::SetExpandActive(btnGO, false);
    // Must come before the assignments below, because it clears both shown_ and itemView.
    RecycleSoldier();
    shown_ = soldierInfo;
    itemView = SoldierViewMgr::Instance().CreateView(soldierInfo, SoldierPosTR ? SoldierPosTR : object());
}

void SoldierClickProxy::HideSoldier() {
    if (btnGO) Util::SetExpandActive(btnGO, true);
    SetTipAnim(SoldierMgr::Instance().IsWaitUseSoldier());
    RecycleSoldier();
}

void SoldierClickProxy::RecycleSoldier() {
    if (itemView) itemView->ClearData();
    itemView = nullptr;
    shown_ = nullptr;
}

void SoldierClickProxy::OnFloorInfoSoldierChange(const Args& args) {
    bool waiting = false;
    // This message carries the waiting flag as its second argument, the other one as its first;
    // without a readable flag the hint stays as it is.
    if (!ArgAt(args, 1, waiting)) return;
    SetTipAnim(waiting);
}

void SoldierClickProxy::OnAddSoldierInfoSuccess(const Args& args) {
    bool waiting = false;
    if (!ArgAt(args, 0, waiting)) return;
    SetTipAnim(waiting);
}

}  // namespace game
