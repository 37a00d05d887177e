#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
struct Sprite;
class Transform;
namespace ui {
class SpriteRenderer;
}
}  // namespace engine

namespace game {

// The medal that pops up over a floor after a prestige reset and flies into the floor panel's medal icon.
class FlyResetProxy : public engine::Component {
    STRATA_COMPONENT(FlyResetProxy)
public:
    // World units per second of the flight to the icon.
    float speed = 0.8f;

    void onCreate() override;
    void onDestroy() override;

    void SetData();
    void Spawn(const glm::vec3& start, engine::Transform* target, std::shared_ptr<const engine::Sprite> sprite,
               float size);
    void Collect();
    // Stops the motion and returns the object to the pool.
    void ClearData();

    // World position of an object, interface elements of world-space panels included.
    static glm::vec3 WorldPointOf(const engine::Transform* t);

    engine::ui::SpriteRenderer* SR = nullptr;
    glm::vec3 spawnPos{0.0f};
    engine::Ref<engine::SceneObject> targetTR;
    engine::TweenHandle tweener;
    engine::TweenHandle scaleTweener;
};

}  // namespace game
