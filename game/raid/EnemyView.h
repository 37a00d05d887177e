#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class Animator;
class SceneObject;
namespace render {
class MeshRenderer;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class EnemyClickProxy;
class EnemyInfo;
class FactoryView;
class WeaponProxy;

// clang-format off
#define STRATA_ENEMY_ANIM_STATES(X) X(Idle, 0) X(Move, 1) X(Jump, 2) X(Damage, 3) X(ATK, 4) X(Death, 5) X(Win, 6)
// clang-format on
STRATA_DEFINE_ENUM(EnemyAnimState, STRATA_ENEMY_ANIM_STATES)

// One robber model in the factory scene. It shows what its robber's state machine decides: the run along the
// factory's robber path, the jump down onto the target floor, the shooting, the fall and the cheer, with an HP
// bar, floating damage numbers and the tap hint; a click on its collider is the player's tap.
class EnemyView {
public:
    // The body faces the camera while it runs in and jumps.
    static constexpr float kFrontYaw = 180.0f;
    // The guard posts stand left of the landing point: a robber turns left to shoot at the floor's guardian.
    static constexpr float kAttackYaw = 235.0f;
    static constexpr float kRotateTime = 0.3f;
    static constexpr float kFillTime = 0.1f;
    static constexpr float kStandApart = 0.1f;

    explicit EnemyView(engine::SceneObject* itemGO);

    void SetData(EnemyInfo* info, FactoryView* factoryView);
    void ClearData();
    void Update();
    void SetSkin();
    void SetAnim(EnemyAnimState state, const std::function<void()>& action = {});
    void UpdateStartMove();
    void UpdateJump();
    void SetJumpPos(float progress);
    void JumpComplete();
    void SetFloorPos();
    void SetRotate(float angle, bool anim);
    void PlayATKAnim();
    void RefreshHP();
    void OnClickEvent();
    void CreateTipDamage(int damage, const glm::vec4& color);
    void CheckTapTeach();

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::SceneObject* BulletTR() const { return bulletTR_.get(); }
    WeaponProxy* WeapoProxy() const { return weapon_.get(); }
    engine::Animator* Anim() const { return anim_.get(); }
    engine::ui::Image* ImgFill() const { return imgFill_.get(); }
    engine::SceneObject* BloodGO() const { return bloodGO_.get(); }
    engine::SceneObject* TapTeachGO() const { return tapTeachGO_.get(); }
    EnemyClickProxy* ClickProxy() const { return clickProxy_.get(); }
    // The height above the jump point at the start of the jump, by the target floor's grind rate.
    static float JumpHeight(int grindRate);

    ItemState State = ItemState::None;
    EnemyAnimState AnimState = EnemyAnimState::Idle;
    EnemyInfo* enemyInfo = nullptr;
    FactoryView* CurFactoryView = nullptr;

private:
    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> rootTR_;  // the body that turns
    engine::Ref<engine::SceneObject> bulletTR_;
    engine::Ref<WeaponProxy> weapon_;
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::ui::Image> imgFill_;
    engine::Ref<engine::SceneObject> bloodGO_;
    engine::Ref<engine::SceneObject> tapParent_;
    engine::Ref<engine::SceneObject> tapTeachGO_;
    engine::Ref<engine::render::MeshRenderer> skinMR_;
    engine::Ref<EnemyClickProxy> clickProxy_;
    engine::Ref<engine::SceneObject> jumpTR_;
    engine::TweenHandle rotateTW;
    engine::TweenHandle fillTW;
};

}  // namespace game
