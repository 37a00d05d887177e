/*
 * Ties the mask's arithmetic to scene objects. refill() gathers the children once and resets the
 * mask; paint() brings the stroke into the surface's space, erases, and calls show() for the
 * points that changed. The point list, the scales and the mask share one index.
 */
#include "engine/paint/Paint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine::paint {

STRATA_REGISTER_COMPONENT(PaintBrush);
STRATA_REGISTER_COMPONENT(PaintSurface);

void PaintSurface::refill() {
    if (!built_) {
        SceneObject* self = object();
        for (size_t i = 0; i < self->childCount(); ++i) {
            SceneObject* c = self->child(i);
            points_.emplace_back(c);
            // The scale is saved before show() shrinks the child, so later sizes derive from the
            // full one.
            scales_.push_back(c->transform().localScale());
        }
        built_ = true;
    }
    std::vector<glm::vec3> positions;
    for (size_t i = 0; i < points_.size(); ++i) {
        SceneObject* c = points_[i].get();
        // A point whose object is gone keeps its slot, so indices still match, but sits far out of
        // a brush's reach.
        positions.push_back(c ? c->transform().localPosition() : glm::vec3(1e9f));
    }
    mask_.reset(std::move(positions));
    for (size_t i = 0; i < points_.size(); ++i) show(i);
}

void PaintSurface::show(size_t i) {
    SceneObject* p = points_[i].get();
    if (!p) return;
    const float a = mask_.alpha[i];
    if (a <= 0.0f) {
        p->setActive(false);
        return;
    }
    p->setActive(true);
    // Half the dust gives 0.35 + 0.325 = 0.675 of the full scale.
    p->transform().setLocalScale(scales_[i] * (0.35f + 0.65f * a));
}

int PaintSurface::paint(const glm::vec3& worldPoint, const PaintBrush& brush, float pressure) {
    if (!built_) refill();
    const glm::vec3 local = glm::vec3(glm::inverse(transform().worldMatrix()) * glm::vec4(worldPoint, 1.0f));
    const std::vector<float> before = mask_.alpha;
    const int changed = mask_.erase(local, brush.radius, brush.hardness, brush.opacity, pressure);
    for (size_t i = 0; i < before.size(); ++i)
        if (mask_.alpha[i] != before[i]) show(i);
    return changed;
}

}  // namespace engine::paint
