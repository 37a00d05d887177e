#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/economy/FloorCardInfo.h"

namespace engine {
class SceneObject;
class Transform;
namespace render {
class Camera;
}
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// Which stage a card slot belongs to: the face-down row of the first stage, or the second stage (its other
// candidates and the large selected card).
enum class CardStepType : int { Random = 0, Claim = 1 };

// One card slot of the floor-card window. It shows the card it holds face down (the template's label) or face
// up (the product model), in the second stage with the card's bonus when it has one (face down too), and hands
// a tap on it to the window.
class FloorCardView {
public:
    // Binds the slot's parts and hooks its tap once, for the life of the slot.
    FloorCardView(engine::SceneObject* slot, CardStepType type);
    ~FloorCardView();
    FloorCardView(const FloorCardView&) = delete;
    FloorCardView& operator=(const FloorCardView&) = delete;

    // `card` points into the window's candidate list (null: an empty slot).
    void SetData(FloorCardData* card);
    void Refresh();
    void OnClick();
    // Forgets the card without redrawing.
    void Reset() { floorCardData = nullptr; }
    engine::Transform* GetPos() const;

    // Places the model anchor where the slot shows on screen, as seen by `camera` at `depth`, sized to the slot.
    // The window does this every frame, so models follow the cards through layout changes and resizes.
    void FollowSlot(const engine::render::Camera& camera, float depth) const;

    engine::Ref<engine::SceneObject> go;
    engine::Ref<engine::SceneObject> animalModel;
    engine::Ref<engine::ui::Text> txtTitle;
    engine::Ref<engine::ui::Text> txtProfit;
    engine::Ref<engine::ui::Image> imgLight;
    engine::Ref<engine::ui::Button> btnClick;
    CardStepType type = CardStepType::Random;
    FloorCardData* floorCardData = nullptr;
    engine::Ref<engine::SceneObject> modelGO;

private:
    // The anchor's own scale in the template: the large card shows its model bigger.
    glm::vec3 baseScale{1.0f};
};

}  // namespace game
