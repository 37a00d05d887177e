/*
 * Shows the state of one guardian on a reusable model. SetData binds the guardian and resets pose,
 * bar and timers; from then on Update polls its fight state and hands it to SetAnim, which acts on
 * changes alone. HP, revival and the level hint are redrawn by the Refresh methods, which callers
 * invoke when those values change. ClearData unbinds the guardian and parks the model under the
 * pool, after which Update and the Refresh methods do nothing until the next SetData.
 */
#include "game/raid/SoldierView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/DamageTipProxy.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/WeaponProxy.h"

namespace game {

namespace {

// Compares the object's own flag, not that of its parents, and skips the call when nothing would
// change.
void show(engine::SceneObject* go, bool on) {
    if (go && go->selfActive() != on) go->setActive(on);
}

float random(float a, float b) { return engine::Engine::current().random().range(a, b); }

}  // namespace

SoldierView::SoldierView(engine::SceneObject* itemGO) : itemGO_(itemGO) {
    rootTR_ = itemGO->find("Root");
    bulletTR_ = itemGO->find("BulletPos");
    weapon_ = engine::Ref<WeaponProxy>(itemGO ? itemGO->get<WeaponProxy>() : nullptr);
    anim_ = Util::GetChildControl<engine::Animator>(itemGO, "Root");
    imgFill_ = Util::GetChildControl<engine::ui::Image>(itemGO, "Blood/Fill/imgFill");
    bloodGO_ = itemGO->find("Blood/Fill");
    btnRelive_ = Util::GetChildControl<engine::ui::Button>(itemGO, "Blood/btnRelive");
    txtTime_ = Util::GetChildControl<engine::ui::Text>(itemGO, "Blood/btnRelive/imgBG/txtTime");
    tipLevelGO_ = itemGO->find("Blood/tipLevel");
    emojGO_ = itemGO->find("Blood/imgEmoj");
    emojAnim_ = Util::GetChildControl<engine::Animator>(itemGO, "Blood/imgEmoj");
    emojImg_ = Util::GetChildControl<engine::ui::Image>(itemGO, "Blood/imgEmoj");
    tapParent_ = itemGO->find("Blood/DamageRoot");
    if (auto* btn = btnRelive_.get()) btn->addListener(this, 0, [this] { OnBtnReliveClick(); });
}

void SoldierView::SetData(SoldierInfo* info, engine::SceneObject* parent) {
    CurSoldierInfo = info;
    State = ItemState::InUse;
    // Set without touching the animator. A guardian already dead when bound therefore goes from
    // Idle to Death on the next Update and takes the DeathComplete branch of SetAnim.
    AnimState = SoldierAnimState::Idle;
    engine::SceneObject* go = itemGO_.get();
    if (!go) return;
    go->setParent(parent, false);
    go->transform().setLocalPosition(glm::vec3(0.0f));
    go->transform().setLocalEuler(glm::vec3(0.0f));
    SetRotate(kRestYaw, false);
    // Without a positive OriginHP the bar counts as full, which also avoids dividing by zero. The
    // casts keep the fraction: 30 of 120 HP gives 0.25, where integer division would give 0.
    const float fill =
        info && info->OriginHP > 0 ? static_cast<float>(info->HP()) / static_cast<float>(info->OriginHP) : 1.0f;
    if (auto* img = imgFill_.get()) img->fillAmount = fill;
    // The bar is hidden both at full health and at zero.
    show(bloodGO_.get(), fill > 0.0f && fill < 1.0f);
    ResetEmojTime(0.0f);
    curEmojTime = 0.0f;
    RefreshRelive();
    RefreshLevelTip();
    show(go, true);
    show(emojGO_.get(), false);
}

// The tweens are stopped first, or they would go on writing to a parked model. State None is what
// lets SoldierViewMgr::CreateView pick this view again.
void SoldierView::ClearData() {
    AnimState = SoldierAnimState::Idle;
    curEmojTime = 0.0f;
    fillTW.kill();
    rotateTW.kill();
    CurSoldierInfo = nullptr;
    State = ItemState::None;
    if (engine::SceneObject* go = itemGO_.get()) {
        engine::Transform* pool = ObjectPool::Instance().GetTrans();
        go->setParent(pool ? pool->object() : nullptr, true);
        go->setActive(false);
    }
}

void SoldierView::Update(float dt) {
    if (State != ItemState::InUse || !CurSoldierInfo) return;
    switch (CurSoldierInfo->fightState) {
    // The action runs once, on entering Death, and brings up the revive button. Later countdown
    // steps need further calls of RefreshRelive.
    case FightState::Death: SetAnim(SoldierAnimState::Death, [this] { RefreshRelive(); }); break;
    case FightState::Attack: SetAnim(SoldierAnimState::ATK); break;
    case FightState::Idle:
        UpdateEmoj(dt);
        SetAnim(SoldierAnimState::Idle);
        break;
    }
}

// Shifts both ends of the wait: 0 gives 5 to 8 seconds, 2 gives 7 to 10.
void SoldierView::ResetEmojTime(float addTime) { showEmojTime = random(5.0f + addTime, 8.0f + addTime); }

void SoldierView::UpdateEmoj(float dt) {
    // Idle time alone is counted, since Update calls this only in that state. A fight pauses the
    // count without resetting it.
    curEmojTime += dt;
    if (curEmojTime < showEmojTime) return;
    curEmojTime = 0.0f;
    showEmojTime = random(8.0f, 11.0f);
    const int face = engine::Engine::current().random().range(0, 6);
    if (auto* img = emojImg_.get()) Util::SetSprite(img, "emoji" + std::to_string(face), "UI");
    show(emojGO_.get(), true);
    // The bubble may still be active from last time, in which case show changes nothing, so its
    // animation is started over explicitly.
    if (auto* anim = emojAnim_.get()) anim->restart();
}

void SoldierView::SetAnim(SoldierAnimState state, const std::function<void()>& action) {
    if (state == AnimState) return;
    const SoldierAnimState old = AnimState;
    // Stored before the action runs, so that code called from it already sees the new state. The
    // action runs even when the model has no animator.
    AnimState = state;
    if (action) action();
    // Rest snaps into place, while an attack turns smoothly to 177.312 - 125 = 52.312 degrees.
    // Death keeps whatever facing the body had.
    if (state == SoldierAnimState::Idle) SetRotate(kRestYaw, false);
    if (state == SoldierAnimState::ATK) SetRotate(kAttackYaw, true);
    engine::Animator* anim = anim_.get();
    if (!anim) return;
    anim->unfire(engine::enumText(old));
    // Shown already fallen (straight from rest): it lies down at once.
    if (old == SoldierAnimState::Idle && state == SoldierAnimState::Death)
        anim->fire("DeathComplete");
    else
        anim->fire(engine::enumText(state));
}

void SoldierView::SetRotate(float angle, bool anim) {
    engine::SceneObject* body = rootTR_.get();
    if (!body) return;
    // An earlier turn must end here in both cases, or it would overwrite the angle set below.
    rotateTW.kill();
    if (anim) {
        rotateTW = engine::tween::rotateTo(body, glm::vec3(0.0f, angle, 0.0f), kRotateTime).onComplete([this] {
            rotateTW = {};
        });
    } else {
        body->transform().setLocalEuler(glm::vec3(0.0f, angle, 0.0f));
    }
}

void SoldierView::PlayATKAnim() {
    // Fires the trigger directly because SetAnim would drop a repeated ATK. Each shot can thus
    // replay the attack while AnimState stays as it is.
    if (engine::Animator* anim = anim_.get()) anim->fire("ATK");
}

void SoldierView::RefreshHP() {
    if (!CurSoldierInfo) return;
    fillTW.kill();
    const float fill = CurSoldierInfo->OriginHP > 0
                           ? static_cast<float>(CurSoldierInfo->HP()) / static_cast<float>(CurSoldierInfo->OriginHP)
                           : 1.0f;
    // Decided from the final value, not the tweened one, so at zero HP the bar goes at once.
    const bool bar = fill > 0.0f && fill < 1.0f;
    show(bloodGO_.get(), bar);
    // The level hint gives way to the bar; RefreshLevelTip is what brings it back.
    if (bar) show(tipLevelGO_.get(), false);
    if (auto* img = imgFill_.get()) fillTW = engine::tween::fillTo(img, fill, kFillTime);
}

void SoldierView::RefreshRelive() {
    if (!CurSoldierInfo) return;
    const bool dead = CurSoldierInfo->fightState == FightState::Death;
    // Works both ways: the same call shows the button after a fall and hides it once the guardian
    // is up.
    if (btnRelive_) show(btnRelive_->object(), dead);
    if (dead && txtTime_) {
        const int64_t left = CurSoldierInfo->GetReliveTime();
        // Clamped so that an overdue revival reads 0s, not a negative time.
        txtTime_->text = std::to_string(std::max<int64_t>(0, left)) + "s";
    }
    RefreshLevelTip();
}

void SoldierView::RefreshLevelTip() {
    if (!CurSoldierInfo) return;
    const bool dead = CurSoldierInfo->fightState == FightState::Death;
    show(tipLevelGO_.get(), !dead && CurSoldierInfo->IsCanUpgrade());
}

void SoldierView::OnBtnReliveClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (CurSoldierInfo) CurSoldierInfo->TryRelive();
}

void SoldierView::CreateTipDamage(int damage, const glm::vec4& color) {
    engine::SceneObject* parent = tapParent_.get();
    if (!parent) return;
    engine::SceneObject* tip = ObjectPool::Instance().Get("Fight", "txtDamage", &parent->transform(), true);
    if (!tip) return;
    // A pooled number may carry the scale and angle of its last use, so both are reset before it
    // is shown.
    tip->transform().setLocalScale(glm::vec3(1.0f));
    tip->transform().setLocalEuler(glm::vec3(0.0f));
    if (auto* proxy = tip->get<DamageTipProxy>()) proxy->Show(damage, color);
}

}  // namespace game
