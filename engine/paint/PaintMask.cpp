/*
 * Keeps an amount of dust per point and lowers it stroke by stroke. reset() must come first, as it
 * sizes the amounts to the positions and fixes the sum that erase() later divides by.
 */
#include "engine/paint/PaintMask.h"

#include <algorithm>
#include <numeric>

namespace engine::paint {

void PaintMask::reset(std::vector<glm::vec3> positions) {
    texelPos = std::move(positions);
    alpha.assign(texelPos.size(), 1.0f);
    initialSum = static_cast<double>(texelPos.size());
    counted_ = false;
    share_ = 0.0;
}

int PaintMask::erase(const glm::vec3& point, float radius, float hardness, float opacity, float pressure) {
    if (radius <= 0.0f) return 0;
    const float strength = std::clamp(opacity * pressure, 0.0f, 1.0f);
    const float core = std::clamp(hardness, 0.0f, 1.0f) * radius;
    int changed = 0;
    for (size_t i = 0; i < texelPos.size(); ++i) {
        const float d = glm::length(texelPos[i] - point);
        if (d > radius || alpha[i] <= 0.0f) continue;
        // With radius 0.25 and hardness 0.5 the core is 0.125; at distance 0.1875 the falloff is
        // 0.5, so a full-strength stroke halves the dust.
        const float falloff = d <= core ? 1.0f : 1.0f - (d - core) / std::max(radius - core, 1e-6f);
        const float next = alpha[i] * (1.0f - strength * falloff);
        if (next == alpha[i]) continue;
        // Partial strokes multiply and would only creep towards zero, so a tiny rest is snapped to
        // it.
        alpha[i] = next < 1e-3f ? 0.0f : next;
        ++changed;
    }
    const double left = std::accumulate(alpha.begin(), alpha.end(), 0.0);
    share_ = initialSum > 0.0 ? std::max(left / initialSum, 1e-6) : 1e-6;
    counted_ = true;
    return changed;
}

double PaintMask::alphaShare() const { return counted_ ? share_ : 0.0; }

}  // namespace engine::paint
