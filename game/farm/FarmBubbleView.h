#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/farm/FarmEnums.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class RandomRewardView;

// The diamond bubble on screen: it grows in on a free spot when its cycle offers it, shows the diamonds it
// offers, shrinks away when it goes, and its tap (the collider or its button) plays the ad. It is drawn only
// while the farm is shown; its cycle runs regardless.
class FarmBubbleView {
public:
    static constexpr float kScaleTime = 0.5f;

    FarmBubbleView(RandomRewardView* bubble, engine::SceneObject* itemGO, engine::SceneObject* points);

    // Follows the bubble's cycle; `farmShown` draws it or not.
    void Update(bool farmShown);
    void OnMouseClick();

    engine::SceneObject* object() const { return ItemGO.get(); }
    engine::ui::Button* button() const { return btnCost.get(); }
    engine::SceneObject* spot() const;
    bool IsShowing() const { return showing_; }

private:
    // A free spot (any but the last one used) is where it shows; with none free it stays where it is.
    void SetPoint();

    RandomRewardView* bubble_ = nullptr;
    engine::Ref<engine::SceneObject> ItemGO;
    engine::Ref<engine::ui::Button> btnCost;
    engine::Ref<engine::ui::Text> txtReward;
    std::vector<engine::Ref<engine::SceneObject>> pointList;
    engine::Ref<engine::SceneObject> spot_;
    engine::TweenHandle scaleTW;
    float fullScale_ = 1.0f;
    bool showing_ = false;
};

}  // namespace game
