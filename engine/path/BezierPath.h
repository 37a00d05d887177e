#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A chain of cubic bezier segments through anchors, queried by fraction of its arc length so that movers
// travel at constant speed whatever the handle spacing. Pure maths: no scene, no allocation per query.
class BezierPath {
public:
    // One anchor and its two handles, all as positions in the path's own space (not offsets). `in` shapes the
    // segment arriving at the anchor, `out` the one leaving it.
    struct Anchor {
        glm::vec3 position{0.0f};
        glm::vec3 in{0.0f};
        glm::vec3 out{0.0f};
    };

    // Length samples per segment; the speed error of the lookup stays far below a percent at this density.
    static constexpr int kSamplesPerSegment = 64;

    BezierPath() = default;
    // A closed path adds the segment from the last anchor back to the first.
    explicit BezierPath(std::vector<Anchor> anchors, bool closed = false);
    // A smooth path through the points with handles chosen automatically: each handle lies along the line
    // through the two neighbours, a third of the way to its own neighbour. Collinear points give straight lines.
    static BezierPath throughPoints(const std::vector<glm::vec3>& points, bool closed = false);

    const std::vector<Anchor>& anchors() const { return anchors_; }
    bool closed() const { return closed_; }
    bool empty() const { return anchors_.empty(); }
    size_t segmentCount() const;
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    // At fraction t of the length, clamped to [0, 1] (NaN reads as 0). An empty path answers the origin and
    // the identity; a single anchor answers its position.
    glm::vec3 pointAtFraction(float t) const;
    // Unit direction of travel at fraction t; +z when the path has no length.
    glm::vec3 tangentAtFraction(float t) const;
    // Looks along the tangent with world up (+z forward, +y up). Zero-length segments are skipped, so the ends
    // keep the direction of the nearest segment that has length.
    glm::quat rotationAtFraction(float t) const;
    glm::vec3 startPoint() const { return pointAtFraction(0.0f); }
    glm::quat startRotation() const { return rotationAtFraction(0.0f); }

    // The same path mapped through an affine transform (bezier curves are invariant under it).
    BezierPath transformed(const glm::mat4& m) const;

    // Rotation whose +z is `forward` and whose +y is as close to world up as possible.
    static glm::quat lookRotation(const glm::vec3& forward);

private:
    struct Location {
        size_t segment = 0;
        float u = 0.0f;  // curve parameter inside the segment
    };
    void buildTable();
    Location locate(float t) const;
    glm::vec3 control(size_t segment, int i) const;
    glm::vec3 evaluate(size_t segment, float u) const;
    glm::vec3 derivative(size_t segment, float u) const;

    std::vector<Anchor> anchors_;
    bool closed_ = false;
    // Arc length from the start to each sample: segmentCount() * kSamplesPerSegment + 1 entries.
    std::vector<float> cumulative_;
};

}  // namespace engine
