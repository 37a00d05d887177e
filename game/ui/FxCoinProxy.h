#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class SceneObject;
namespace ui {
class Canvas;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

// One flying currency icon, added on demand to a pooled "FxFly" object: it bursts out to a random point on a
// small circle around where the reward appeared, then flies to its balance on the top bar and goes back to
// the pool.
//
// Positions are in the interface's world space: origin at the screen centre, 10 units from the bottom to the
// top of the screen, y up, the canvas plane at z = 100. The icon's rect follows that point on its canvas.
class FxCoinProxy : public engine::Component, public engine::ui::PointerHandler {
    STRATA_COMPONENT(FxCoinProxy)
public:
    static constexpr float kWorldHeight = 10.0f;  // interface world units from screen bottom to top
    static constexpr float kCanvasZ = 100.0f;

    engine::Ref<engine::ui::Image> imgCoin;  // the child image "imgIcon"
    glm::vec3 spawnPos{0.0f};
    glm::vec3 flyPos{0.0f};
    glm::vec3 targetPos{0.0f};
    engine::TweenHandle tweener;  // the running move
    bool canCollect = false;
    float speed = 5.0f;  // world units per second on the way to the balance

    // Binds "imgIcon", shows `iconStr` of the "UI" atlas on it and shows the icon; not collectable yet.
    void SetData(std::string_view iconStr);
    // Places the icon at `start`, scaled to `size`, and starts the burst towards a random point at `radius`
    // from it; the flight to `target` follows on its own.
    void Spawn(const glm::vec3& start, const glm::vec3& target, float radius, float size);
    // Starts the flight to the balance, once the burst has ended (otherwise, and a second time, nothing).
    void Collect();
    // Stops any move and returns the icon to the pool.
    void ClearData();

    // The icon's current place in interface world space.
    const glm::vec3& position() const { return pos_; }
    void setPosition(const glm::vec3& world);

    bool handlesPointer(engine::ui::PointerEventType type) const override {
        return type == engine::ui::PointerEventType::PointerEnter;
    }
    void onPointer(engine::ui::PointerEventType type, const engine::ui::PointerEventData& data) override;

    // The centre of `obj`'s rect in interface world space (zero for an object that is not on a canvas).
    static glm::vec3 UiWorldOf(const engine::SceneObject* obj);
    // An interface world point as a point of a root canvas, in canvas units from its bottom-left corner.
    static glm::vec2 CanvasPointOf(const engine::ui::Canvas& canvas, const glm::vec3& world);

private:
    glm::vec3 pos_{0.0f};
};

}  // namespace game
