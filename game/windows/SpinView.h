#pragma once

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SpinInfo;

// One sector of the spin wheel: the prize's icon and amount, placed on the wheel at the sector's angle.
class SpinView {
public:
    // Radius of the prize's centre, as a share of the wheel's half width.
    static constexpr float kRadius = 0.62f;

    explicit SpinView(engine::SceneObject* sector);

    engine::Ref<engine::SceneObject> ItemGO;
    engine::ui::Image* imgIcon = nullptr;
    engine::ui::Text* txtCount = nullptr;
    const SpinInfo* spinInfo = nullptr;
    float angle = 0.0f;  // degrees about z, counter-clockwise; 0 is straight up

    // Shows the slot's prize at `angle`.
    void SetData(const SpinInfo* info, float angle);
    // Hides the sector.
    void Clear();
    // Places the sector for a wheel turned by `wheelAngle` degrees: the prize moves round with the wheel and
    // stays upright, so it reads at every stop.
    void Place(float wheelAngle, float wheelRadius);
};

}  // namespace game
