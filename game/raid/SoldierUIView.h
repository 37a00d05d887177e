#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

// The turning 3D preview of a guardian in its details window: the guardian's model made once under the
// window's model anchor and kept for reuse. Dragging turns it; letting go turns it back to its resting angle.
class SoldierUIView {
public:
    static constexpr glm::vec3 resetAngle{0.0f, 25.0f, 0.0f};

    explicit SoldierUIView(engine::SceneObject* itemGO);
    SoldierUIView(const SoldierUIView&) = delete;
    SoldierUIView& operator=(const SoldierUIView&) = delete;

    // Back to its resting pose, shown.
    void SetData();
    // Assigned: weapon out and the attack pose; otherwise weapon away and the idle pose.
    void SetAnim(bool isUse);
    // A drag of `dx` pixels to the right turns the model by -1.25 degrees a pixel.
    void Rotate(float dx);
    void ResetRotate();
    void ClearData();

    engine::Ref<engine::SceneObject> ItemGO;
    engine::Transform* Trans = nullptr;
    engine::Animator* anim = nullptr;
    engine::SceneObject* weaponGO = nullptr;
    engine::TweenHandle rotateTW;
    glm::vec3 startAngle{0.0f};
};

}  // namespace game
