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
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SoldierInfo;
class WeaponProxy;

// clang-format off
#define STRATA_SOLDIER_ANIM_STATES(X) X(Idle, 0) X(ATK, 1) X(Death, 2)
// clang-format on
STRATA_DEFINE_ENUM(SoldierAnimState, STRATA_SOLDIER_ANIM_STATES)

// One guardian model on a floor's guard post: its pose by the guardian's fight state, the HP bar, damage numbers,
// the level-up hint, emoji bubbles while idle, and after a fall the revive button with its countdown.
class SoldierView {
public:
    // The body faces the camera at rest.
    static constexpr float kRestYaw = -177.312f;
    // The robbers land right of the guard post: the guardian turns right to shoot.
    static constexpr float kAttackYaw = 177.312f - 125.0f;
    static constexpr float kRotateTime = 0.3f;
    static constexpr float kFillTime = 0.1f;

    explicit SoldierView(engine::SceneObject* itemGO);

    void SetData(SoldierInfo* info, engine::SceneObject* parent);
    void ClearData();
    void Update(float dt);
    void UpdateEmoj(float dt);
    void SetAnim(SoldierAnimState state, const std::function<void()>& action = {});
    void SetRotate(float angle, bool anim);
    void PlayATKAnim();
    void RefreshHP();
    void RefreshRelive();
    void RefreshLevelTip();
    void OnBtnReliveClick();
    void CreateTipDamage(int damage, const glm::vec4& color);
    void ResetEmojTime(float addTime);

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    engine::SceneObject* BulletTR() const { return bulletTR_.get(); }
    WeaponProxy* WeapoProxy() const { return weapon_.get(); }
    engine::Animator* Anim() const { return anim_.get(); }
    engine::ui::Image* ImgFill() const { return imgFill_.get(); }
    engine::SceneObject* BloodGO() const { return bloodGO_.get(); }
    engine::ui::Button* BtnRelive() const { return btnRelive_.get(); }
    engine::ui::Text* TxtTime() const { return txtTime_.get(); }
    engine::SceneObject* TipLevelGO() const { return tipLevelGO_.get(); }
    engine::SceneObject* EmojGO() const { return emojGO_.get(); }

    ItemState State = ItemState::None;
    SoldierAnimState AnimState = SoldierAnimState::Idle;
    SoldierInfo* CurSoldierInfo = nullptr;
    float curEmojTime = 0.0f;
    float showEmojTime = 10.0f;

private:
    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> rootTR_;
    engine::Ref<engine::SceneObject> bulletTR_;
    engine::Ref<WeaponProxy> weapon_;
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::ui::Image> imgFill_;
    engine::Ref<engine::SceneObject> bloodGO_;
    engine::Ref<engine::ui::Button> btnRelive_;
    engine::Ref<engine::ui::Text> txtTime_;
    engine::Ref<engine::SceneObject> tipLevelGO_;
    engine::Ref<engine::SceneObject> emojGO_;
    engine::Ref<engine::Animator> emojAnim_;
    engine::Ref<engine::ui::Image> emojImg_;
    engine::Ref<engine::SceneObject> tapParent_;
    engine::TweenHandle fillTW;
    engine::TweenHandle rotateTW;
};

}  // namespace game
