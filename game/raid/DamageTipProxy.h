#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// A floating damage number over a raid model: "-N" at a random spot of its band, rising for a moment, then back
// to the pool.
class DamageTipProxy : public engine::Component {
    STRATA_COMPONENT(DamageTipProxy)
public:
    static constexpr float addPos = 50.0f;
    static constexpr float riseTime = 0.35f;

    void onCreate() override;
    void onEnable() override;

    void Show(int64_t damage, const glm::vec4& color);
    void Recycle();

    engine::ui::RectTransform* rt = nullptr;
    engine::ui::Text* txtTip = nullptr;
    float heigh = -200.0f;
    bool isRecycle = false;
    engine::TweenHandle moveTW;
};

}  // namespace game
