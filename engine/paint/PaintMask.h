#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine::paint {

// A dust cover as a set of points on a surface, each with its own amount of dust (alpha, 1 = full). A brush
// erases the points within its reach; the share of dust left is counted after every stroke. Pure arithmetic:
// the components over it map points to objects.
struct PaintMask {
    std::vector<glm::vec3> texelPos;  // object-space position of each point
    std::vector<float> alpha;         // dust left on each point, 0..1
    double initialSum = 0.0;

    // Every point fully covered again; nothing counted yet.
    void reset(std::vector<glm::vec3> positions);
    // Erases around `point` (object space): each point within `radius` keeps
    // alpha * (1 - opacity * pressure * falloff), where the falloff is 1 inside the hard core (hardness of the
    // radius) and fades to 0 at the rim. Returns how many points changed.
    int erase(const glm::vec3& point, float radius, float hardness, float opacity, float pressure);
    // Dust left over dust at the start: 0 before the first stroke is counted. Once counting has begun it never
    // reads exactly 0, so a fully cleaned cover is told apart from one not counted yet.
    double alphaShare() const;
    bool counted() const { return counted_; }

private:
    bool counted_ = false;
    double share_ = 0.0;
};

}  // namespace engine::paint
