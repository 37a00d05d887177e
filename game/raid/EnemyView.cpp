/*
 * Draws one robber by polling its EnemyInfo: Update reads the state, picks the animation and
 * places the model on the path, in the jump or on the floor. The view decides nothing about the
 * fight; it reports taps, and a jump that has no landing point, as messages for EnemyMgr. SetData
 * binds the view to a robber and a factory, and ClearData unbinds it and returns the object to the
 * pool, so one view serves many robbers. jumpTR_ holds the landing point for the length of one
 * jump.
 */
#include "game/raid/EnemyView.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/path/PathCreator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/FloorInfo.h"
#include "game/raid/DamageTipProxy.h"
#include "game/raid/EnemyClickProxy.h"
#include "game/raid/EnemyInfo.h"
#include "game/raid/EnemyMgr.h"
#include "game/raid/WeaponProxy.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FloorView.h"

namespace game {

namespace {

// Skips the call when the object is already in the wanted state, so callers may repeat it freely.
void show(engine::SceneObject* go, bool on) {
    if (go && go->selfActive() != on) go->setActive(on);
}

}  // namespace

// itemGO must not be null, as the child lookups use it directly. The click callback is added here
// and not in SetData, so reusing the view does not add it again.
EnemyView::EnemyView(engine::SceneObject* itemGO) : itemGO_(itemGO) {
    rootTR_ = itemGO->find("Root");
    bulletTR_ = itemGO->find("BulletPos");
    weapon_ = engine::Ref<WeaponProxy>(itemGO ? itemGO->get<WeaponProxy>() : nullptr);
    anim_ = Util::GetChildControl<engine::Animator>(itemGO, "Root");
    imgFill_ = Util::GetChildControl<engine::ui::Image>(itemGO, "Blood/Fill/imgFill");
    bloodGO_ = itemGO->find("Blood/Fill");
    tapParent_ = itemGO->find("Blood/DamageRoot");
    tapTeachGO_ = itemGO->find("Blood/TipClick");
    skinMR_ = Util::GetChildControl<engine::render::MeshRenderer>(itemGO, "Root/skin");
    clickProxy_ = engine::Ref<EnemyClickProxy>(itemGO ? itemGO->get<EnemyClickProxy>() : nullptr);
    if (auto* proxy = clickProxy_.get()) proxy->ClickEvent.push_back([this] { OnClickEvent(); });
}

// Height above the landing point at which a jump starts, chosen by the floor's GrindRate;
// SetJumpPos shrinks it to 0.
float EnemyView::JumpHeight(int grindRate) {
    if (grindRate == 1) return 0.49f;
    if (grindRate == 6) return 1.052f;
    return 0.447f;
}

void EnemyView::SetData(EnemyInfo* info, FactoryView* factoryView) {
    enemyInfo = info;
    CurFactoryView = factoryView;
    engine::SceneObject* go = itemGO_.get();
    if (!go || !info) return;
    if (factoryView && factoryView->enemeySpawnTR) {
        engine::SceneObject* spawn = factoryView->enemeySpawnTR.get();
        go->transform().setPosition(spawn->transform().position());
        go->transform().setRotation(spawn->transform().rotation());
        go->setParent(spawn, true);
    }
    State = ItemState::InUse;
    // Set directly, without SetAnim, so a reused view starts from Idle and the first different
    // state counts as a change.
    AnimState = EnemyAnimState::Idle;
    jumpTR_ = {};
    const float fill = info->GetBloodProgress();
    if (auto* img = imgFill_.get()) img->fillAmount = fill;
    // The bar shows only on a wounded, living robber: it is hidden at full health and at zero.
    show(bloodGO_.get(), fill > 0.0f && fill < 1.0f);
    SetSkin();
    show(go, info->State != EnemyState::Death);
    auto& raid = EnemyMgr::Instance();
    show(tapTeachGO_.get(), raid.IsShowTapTeach() && info->Index == raid.MidIndex());
    SetRotate(kFrontYaw, false);
    UpdateStartMove();
}

void EnemyView::ClearData() {
    // The tweens stop first, so none keeps turning the body or moving the bar after the object is
    // back in the pool.
    rotateTW.kill();
    fillTW.kill();
    State = ItemState::None;
    AnimState = EnemyAnimState::Idle;
    enemyInfo = nullptr;
    jumpTR_ = {};
    CurFactoryView = nullptr;
    if (engine::SceneObject* go = itemGO_.get()) {
        go->setActive(false);
        engine::Transform* pool = ObjectPool::Instance().GetTrans();
        go->setParent(pool ? pool->object() : nullptr, true);
    }
}

void EnemyView::SetSkin() {
    auto& raid = EnemyMgr::Instance();
    const int n = static_cast<int>(raid.EnemyMatList.size());
    if (n == 0 || !enemyInfo || !skinMR_) return;
    const int level = raid.EnemyAttackLevel();
    // Skins repeat every n levels, counted from level 1. With 4 names, level 4 takes index 3 and
    // level 5 index 0. Bosses come every fifth level, so levels 5, 10, 15 and 20 take indices 0,
    // 1, 2 and 3.
    const int index = level % n == 0 ? n - 1 : level % n - 1;
    const auto& list = enemyInfo->CurEnemyType == EnemyType::Boss ? raid.BossMatList : raid.EnemyMatList;
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    skinMR_->materialPath = "Materials/" + list[static_cast<size_t>(index)];
}

void EnemyView::Update() {
    if (State != ItemState::InUse || !enemyInfo) return;
    switch (enemyInfo->State) {
    case EnemyState::Idle: SetAnim(EnemyAnimState::Idle); break;
    case EnemyState::MoveStart:
        SetAnim(EnemyAnimState::Move);
        UpdateStartMove();
        break;
    case EnemyState::Jump:
        SetAnim(EnemyAnimState::Jump);
        UpdateJump();
        break;
    case EnemyState::JumpComplete:
        SetAnim(EnemyAnimState::Idle);
        JumpComplete();
        break;
    // The callback runs only when the animation changes, so the robber is put on its floor spot
    // once and not every frame.
    case EnemyState::Attack: SetAnim(EnemyAnimState::ATK, [this] { SetFloorPos(); }); break;
    case EnemyState::Death: SetAnim(EnemyAnimState::Death, [this] { SetFloorPos(); }); break;
    case EnemyState::win: SetAnim(EnemyAnimState::Win, [this] { SetFloorPos(); }); break;
    default: break;
    }
}

void EnemyView::SetAnim(EnemyAnimState state, const std::function<void()>& action) {
    if (state == AnimState) return;
    const EnemyAnimState old = AnimState;
    // Stored before the animator check, so placement and turning still happen once per change when
    // there is no animator.
    AnimState = state;
    if (action) action();
    engine::Animator* anim = anim_.get();
    if (state == EnemyAnimState::Idle || state == EnemyAnimState::Jump) SetRotate(kFrontYaw, false);
    // An attacker rests in Idle between blows, which PlayATKAnim fires one by one. The landing
    // point is dropped because the jump is over.
    if (state == EnemyAnimState::ATK) {
        if (anim) anim->fire("Idle");
        jumpTR_ = {};
        SetRotate(kAttackYaw, true);
    }
    // The attack branch may have left Idle fired, and the unfire below covers only the previous
    // state's name, so Idle is withdrawn separately before Death.
    if (state == EnemyAnimState::Death && anim) anim->unfire("Idle");
    if (!anim) return;
    anim->unfire(engine::enumText(old));
    anim->fire(engine::enumText(state));
}

void EnemyView::SetRotate(float angle, bool anim) {
    engine::SceneObject* body = rootTR_.get();
    if (!body) return;
    if (body->transform().localEuler().y == angle) return;
    // A turn still running is stopped, so that it cannot overwrite the new angle.
    rotateTW.kill();
    if (anim) {
        rotateTW = engine::tween::rotateTo(body, glm::vec3(0.0f, angle, 0.0f), kRotateTime).onComplete([this] {
            rotateTW = {};
        });
    } else {
        body->transform().setLocalEuler(glm::vec3(0.0f, angle, 0.0f));
    }
}

void EnemyView::UpdateStartMove() {
    if (!enemyInfo || !CurFactoryView || !CurFactoryView->enemyPath || !itemGO_) return;
    // Clamped so that progress outside 0 to 1 cannot ask for a point beyond the path's ends.
    const float t = std::clamp(enemyInfo->GetMoveStartProgress(), 0.0f, 1.0f);
    // The path places the model; the body keeps facing the camera (the HP bar above it stays readable).
    itemGO_->transform().setPosition(CurFactoryView->enemyPath->pointAtFraction(t));
}

void EnemyView::UpdateJump() {
    if (EnemyMgr::Instance().FightState() == EnemyFightState::None) return;
    if (!enemyInfo || !enemyInfo->FightFloorInfo) {
        engine::logError("EnemyInfo is null!");
        return;
    }
    if (!CurFactoryView) {
        engine::logError("CurFactoryView is null!");
        return;
    }
    const float p = enemyInfo->GetJumpProgress();
    // The floor is looked up on the first frame of a jump and then reused. Without a landing point
    // the robber could not arrive, so EnemySkipWin ends the raid as a defeat instead of leaving it
    // stuck.
    if (!jumpTR_) {
        FloorView* floor = CurFactoryView->GetFloorViewWithID(enemyInfo->FightFloorInfo->RefFloor->FloorID);
        if (!floor || !floor->JumpTR) {
            Send::SendMsg(SendType::EnemySkipWin);
            return;
        }
        jumpTR_ = engine::Ref<engine::SceneObject>(floor->JumpTR);
    }
    SetJumpPos(p);
    // Forgets the landing point so that the next jump looks up its own floor.
    if (p >= 1.0f) jumpTR_ = {};
    if (engine::Animator* anim = anim_.get())
        anim->scrub("infantry_jump_1_start", p);
    else
        engine::logError("Anim is null!");
}

void EnemyView::SetJumpPos(float progress) {
    if (!itemGO_) {
        engine::logError("Jump EnemyTR is null");
        return;
    }
    if (!jumpTR_ || !enemyInfo || !enemyInfo->FightFloorInfo) return;
    const float q = std::clamp(progress, 0.0f, 1.0f);
    const glm::vec3 j = jumpTR_->transform().position();
    const float h = JumpHeight(enemyInfo->FightFloorInfo->RefFloor->GrindRate);
    // Index spreads the robbers sideways so they do not land on one spot. The height falls in a
    // straight line: with GrindRate 1, halfway down is 0.49 * 0.5 = 0.245 above the landing point.
    itemGO_->transform().setPosition(
        glm::vec3(j.x + kStandApart * static_cast<float>(enemyInfo->Index), j.y + h * (1.0f - q), j.z));
}

void EnemyView::JumpComplete() {
    // Has work only if the last jump frame stopped short of progress 1; otherwise the landing
    // point is already gone and the robber stands in place.
    if (!jumpTR_) return;
    SetJumpPos(1.0f);
    jumpTR_ = {};
}

void EnemyView::SetFloorPos() {
    if (!enemyInfo || !enemyInfo->FightFloorInfo || !CurFactoryView || !itemGO_) return;
    FloorView* floor = CurFactoryView->GetFloorViewWithID(enemyInfo->FightFloorInfo->RefFloor->FloorID);
    if (!floor || !floor->JumpTR) return;
    const glm::vec3 j = floor->JumpTR->transform().position();
    // The same spot where a finished jump ends, so switching to attack, death or win causes no
    // shift after a landing.
    itemGO_->transform().setPosition(j + glm::vec3(kStandApart * static_cast<float>(enemyInfo->Index), 0.0f, 0.0f));
}

void EnemyView::PlayATKAnim() {
    if (engine::Animator* anim = anim_.get()) anim->fire("ATK");
}

void EnemyView::RefreshHP() {
    if (!enemyInfo) return;
    // A second hit may come while the bar still moves; the old tween is dropped and the new one
    // continues from the fill shown. Visibility follows the final value, so a killing blow hides
    // the bar at once.
    fillTW.kill();
    const float fill = enemyInfo->GetBloodProgress();
    show(bloodGO_.get(), fill > 0.0f && fill < 1.0f);
    if (auto* img = imgFill_.get()) fillTW = engine::tween::fillTo(img, fill, kFillTime);
}

// The message names no robber: EnemyMgr::OnTapEnemy hurts the whole wave, whichever robber was
// tapped.
void EnemyView::OnClickEvent() { Send::SendMsg(SendType::TapEnemy); }

void EnemyView::CreateTipDamage(int damage, const glm::vec4& color) {
    engine::SceneObject* parent = tapParent_.get();
    if (!parent) return;
    engine::SceneObject* tip = ObjectPool::Instance().Get("Fight", "txtDamage", &parent->transform(), true);
    if (!tip) return;
    // A pooled tip may still carry the scale and angle of its last use, so both are reset before
    // it is shown.
    tip->transform().setLocalScale(glm::vec3(1.0f));
    tip->transform().setLocalEuler(glm::vec3(0.0f));
    if (auto* proxy = tip->get<DamageTipProxy>()) proxy->Show(damage, color);
}

void EnemyView::CheckTapTeach() {
    if (!enemyInfo) return;
    auto& raid = EnemyMgr::Instance();
    // Only the middle robber carries the hint: index 1 of three, or index 0 for a lone boss.
    if (enemyInfo->Index != raid.MidIndex()) return;
    show(tapTeachGO_.get(), raid.IsShowTapTeach());
}

}  // namespace game
