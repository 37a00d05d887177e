#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/resources/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// clang-format off
#define STRATA_IMAGE_TYPES(X) X(Simple, 0) X(Sliced, 1) X(Filled, 2)
// clang-format on
STRATA_DEFINE_ENUM(ImageType, STRATA_IMAGE_TYPES)
// clang-format off
#define STRATA_FILL_METHODS(X) X(Horizontal, 0) X(Vertical, 1) X(Radial360, 2)
// clang-format on
STRATA_DEFINE_ENUM(FillMethod, STRATA_FILL_METHODS)

// An interface image showing a sprite (none: draws nothing, but still takes hits).
// Sliced: `border` (left, bottom, right, top, in sprite pixels) keeps the corners unscaled.
// Filled: shows `fillAmount` (0..1) of the rect. fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom,
// 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left, sweeping clockwise unless fillClockwise is off.
class Image : public Graphic {
    STRATA_COMPONENT(Image)
public:
    std::shared_ptr<const Sprite> sprite;
    // Templates name the sprite by its path under the assets ("Atlas/UI/btn_green"); it loads on creation.
    std::string spritePath;
    // The design size; setNativeSize also resizes the rect when the object has one.
    glm::vec2 size{100.0f, 100.0f};
    ImageType type = ImageType::Simple;
    glm::vec4 border{0.0f};
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    void setNativeSize();
    void fields(FieldVisitor& v) override;
    void onCreate() override;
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
