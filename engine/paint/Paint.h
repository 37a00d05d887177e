#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/paint/PaintMask.h"

namespace engine::paint {

// The brush's reach: a sphere of `radius` (object units of the surface), fully erasing inside `hardness` of
// it and fading to the rim, at `opacity` per stroke.
class PaintBrush : public Component {
    STRATA_COMPONENT(PaintBrush)
public:
    float radius = 0.25f;
    float hardness = 0.5f;
    float opacity = 1.0f;

    void fields(FieldVisitor& v) override {
        v.field("radius", radius);
        v.field("hardness", hardness);
        v.field("opacity", opacity);
    }
};

// A dust cover made of the object's children: each child is one point of the mask, at its local position.
// A point's child is hidden once its dust is gone and shrinks as it thins. Each instance owns its mask, so a
// fresh copy of a template starts fully covered.
class PaintSurface : public Component {
    STRATA_COMPONENT(PaintSurface)
public:
    // Erases with `brush` around a world point. Returns how many points changed.
    int paint(const glm::vec3& worldPoint, const PaintBrush& brush, float pressure = 1.0f);
    double alphaShare() const { return mask_.alphaShare(); }
    const PaintMask& mask() const { return mask_; }
    // Covers every point again and shows them all (the points are the children at the first call).
    void refill();

private:
    bool built_ = false;
    void show(size_t i);
    PaintMask mask_;
    std::vector<Ref<SceneObject>> points_;
    std::vector<glm::vec3> scales_;
};

}  // namespace engine::paint
