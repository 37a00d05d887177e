#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/resources/Assets.h"

namespace engine::ui {

// An interface image showing a sprite (none: empty).
class Image : public Component {
    STRATA_COMPONENT(Image)
public:
    std::shared_ptr<const Sprite> sprite;
    glm::vec4 color{1.0f};
    glm::vec2 size{100.0f, 100.0f};
    float fillAmount = 1.0f;
    void setNativeSize() {
        if (sprite) size = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    }
    void fields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("size", size);
        v.field("fillAmount", fillAmount);
    }
};

// A sprite drawn in the 3D scene.
class SpriteRenderer : public Component {
    STRATA_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<const Sprite> sprite;
    glm::vec4 color{1.0f};
    void fields(FieldVisitor& v) override { v.field("color", color); }
};

}  // namespace engine::ui
