/*
 * Builds cubic bezier paths and answers points, directions and rotations by share of their length.
 * The constructor samples each segment into a table of running lengths; queries pass through
 * locate(), which turns a fraction into a segment and curve parameter for evaluate() and
 * derivative(). Paths without length are answered before locate() is reached. The table must match
 * the anchors, so a changed path is made as a new object.
 */
#include "engine/path/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

float clampFraction(float t) {
    // std::clamp would pass NaN through, since comparisons with it are false.
    if (std::isnan(t)) return 0.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

// Returns zero for a vector too short to have a direction; callers test for that and fall back.
glm::vec3 safeNormalize(const glm::vec3& v) {
    float len = glm::length(v);
    return len > kTiny ? v / len : glm::vec3(0.0f);
}

}  // namespace

BezierPath::BezierPath(std::vector<Anchor> anchors, bool closed) : anchors_(std::move(anchors)), closed_(closed) {
    buildTable();
}

BezierPath BezierPath::throughPoints(const std::vector<glm::vec3>& points, bool closed) {
    const size_t n = points.size();
    std::vector<Anchor> anchors(n);
    for (size_t i = 0; i < n; ++i) {
        anchors[i].position = points[i];
        anchors[i].in = points[i];
        anchors[i].out = points[i];
    }
    if (n < 2) return BezierPath(std::move(anchors), closed);

    // Two points have no distinct neighbours on both sides, so even a closed pair is treated as
    // open here; its return segment is then straight.
    const bool wrap = closed && n > 2;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = points[i];
        bool hasPrev = wrap || i > 0;
        bool hasNext = wrap || i + 1 < n;
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at i = 0.
        glm::vec3 prev = hasPrev ? points[(i + n - 1) % n] : p;
        glm::vec3 next = hasNext ? points[(i + 1) % n] : p;
        // A missing neighbour was replaced by p itself, so its distance is zero and the handle on
        // that side stays on the anchor.
        float toPrev = glm::length(p - prev);
        float toNext = glm::length(next - p);
        glm::vec3 dir;
        if (hasPrev && hasNext) {
            dir = safeNormalize(next - prev);
        } else if (hasNext) {
            // Open start: aim at the neighbour so the end segment leaves without a kink at the anchor.
            dir = safeNormalize(next - p);
        } else {
            dir = safeNormalize(p - prev);
        }
        // For points at x = 0, 3 and 9, the middle anchor gets its handles at x = 2 and x = 5: a
        // third of 3 back and a third of 6 ahead.
        anchors[i].in = p - dir * (toPrev / 3.0f);
        anchors[i].out = p + dir * (toNext / 3.0f);
    }
    // Open ends with interior neighbours: point the end handle at the neighbour's handle, which bends the end
    // segment smoothly into the rest instead of leaving it straight.
    if (!wrap && n > 2) {
        // Runs after the loop because it reads the finished handles of the interior neighbours.
        Anchor& a = anchors[0];
        a.out = a.position + safeNormalize(anchors[1].in - a.position) * (glm::length(points[1] - points[0]) / 3.0f);
        Anchor& z = anchors[n - 1];
        z.in = z.position +
               safeNormalize(anchors[n - 2].out - z.position) * (glm::length(points[n - 1] - points[n - 2]) / 3.0f);
    }
    return BezierPath(std::move(anchors), closed);
}

// Four anchors make three segments when open and four when closed; a single anchor makes none,
// even when closed.
size_t BezierPath::segmentCount() const {
    if (anchors_.size() < 2) return 0;
    return closed_ ? anchors_.size() : anchors_.size() - 1;
}

glm::vec3 BezierPath::control(size_t segment, int i) const {
    const Anchor& a = anchors_[segment];
    // The modulo brings the closing segment back to the first anchor.
    const Anchor& b = anchors_[(segment + 1) % anchors_.size()];
    switch (i) {
    case 0: return a.position;
    case 1: return a.out;
    case 2: return b.in;
    default: return b.position;
    }
}

// The parameter u is not a share of the segment's length: equal steps in u can cover unequal
// distances, which is why queries go through the table.
glm::vec3 BezierPath::evaluate(size_t segment, float u) const {
    const glm::vec3 p0 = control(segment, 0), p1 = control(segment, 1), p2 = control(segment, 2),
                    p3 = control(segment, 3);
    float v = 1.0f - u;
    return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

glm::vec3 BezierPath::derivative(size_t segment, float u) const {
    const glm::vec3 p0 = control(segment, 0), p1 = control(segment, 1), p2 = control(segment, 2),
                    p3 = control(segment, 3);
    float v = 1.0f - u;
    return 3.0f * v * v * (p1 - p0) + 6.0f * v * u * (p2 - p1) + 3.0f * u * u * (p3 - p2);
}

// Sums the chords between samples. A segment's first sample coincides with the last of the one
// before and is not stored again, so sample k of segment s sits at index s * kSamplesPerSegment +
// k.
void BezierPath::buildTable() {
    cumulative_.clear();
    const size_t segments = segmentCount();
    if (segments == 0) return;
    cumulative_.reserve(segments * kSamplesPerSegment + 1);
    cumulative_.push_back(0.0f);
    float total = 0.0f;
    for (size_t s = 0; s < segments; ++s) {
        glm::vec3 last = evaluate(s, 0.0f);
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            glm::vec3 p = evaluate(s, static_cast<float>(k) / kSamplesPerSegment);
            total += glm::length(p - last);
            last = p;
            cumulative_.push_back(total);
        }
    }
}

// Finds the sample interval that holds the target length and interpolates inside it. Needs a table
// with a positive length; both callers check that first.
BezierPath::Location BezierPath::locate(float t) const {
    const float target = clampFraction(t) * length();
    // First sample strictly beyond the target: the interval before it has length, so zero-length stretches
    // (coincident anchors, collapsed handles) are never chosen.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    size_t k;
    float frac;
    if (it == cumulative_.end()) {
        // At (or past) the end: the last interval that has length, at its far end.
        k = cumulative_.size() - 2;
        while (k > 0 && cumulative_[k + 1] <= cumulative_[k]) --k;
        frac = 1.0f;
    } else {
        size_t j = static_cast<size_t>(it - cumulative_.begin());
        k = j - 1;  // j >= 1 because cumulative_[0] == 0 <= target
        float span = cumulative_[j] - cumulative_[k];
        frac = span > 0.0f ? (target - cumulative_[k]) / span : 0.0f;
    }
    Location loc;
    // With 64 samples per segment, k = 96 and frac = 0.5 give segment 1 and u = 32.5 / 64, about
    // 0.508.
    loc.segment = k / kSamplesPerSegment;
    float sample = static_cast<float>(k % kSamplesPerSegment) + frac;
    loc.u = sample / kSamplesPerSegment;
    if (loc.segment >= segmentCount()) {  // the very last sample
        loc.segment = segmentCount() - 1;
        loc.u = 1.0f;
    }
    return loc;
}

glm::vec3 BezierPath::pointAtFraction(float t) const {
    if (anchors_.empty()) return glm::vec3(0.0f);
    if (segmentCount() == 0 || length() <= 0.0f) return anchors_.front().position;
    Location loc = locate(t);
    return evaluate(loc.segment, loc.u);
}

// Tries ever coarser directions until one has length: the derivative, a short chord around the
// parameter, the chord of the whole segment, and last +z.
glm::vec3 BezierPath::tangentAtFraction(float t) const {
    if (segmentCount() == 0 || length() <= 0.0f) return glm::vec3(0.0f, 0.0f, 1.0f);
    Location loc = locate(t);
    glm::vec3 d = safeNormalize(derivative(loc.segment, loc.u));
    if (d == glm::vec3(0.0f)) {
        // A handle on its anchor zeroes the derivative at that end; the direction is still the chord nearby.
        float a = std::max(0.0f, loc.u - 0.01f), b = std::min(1.0f, loc.u + 0.01f);
        d = safeNormalize(evaluate(loc.segment, b) - evaluate(loc.segment, a));
    }
    if (d == glm::vec3(0.0f)) d = safeNormalize(control(loc.segment, 3) - control(loc.segment, 0));
    return d == glm::vec3(0.0f) ? glm::vec3(0.0f, 0.0f, 1.0f) : d;
}

glm::quat BezierPath::rotationAtFraction(float t) const { return lookRotation(tangentAtFraction(t)); }

// Builds an orthonormal basis from the direction and world up. A forward of +z gives right +x and
// up +y, the identity; a zero vector gives the identity too.
glm::quat BezierPath::lookRotation(const glm::vec3& forward) {
    glm::vec3 f = safeNormalize(forward);
    if (f == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 right = glm::cross(up, f);  // x = up × z in a left-handed frame
    // The cross product vanishes as forward nears vertical, and normalising it would give an
    // unstable or undefined axis.
    if (glm::length(right) < 1e-4f) {
        right = glm::vec3(1.0f, 0.0f, 0.0f);  // straight up or down: keep +x as right
    } else {
        right = glm::normalize(right);
    }
    // Both inputs are unit length and perpendicular, so the result needs no normalising.
    glm::vec3 realUp = glm::cross(f, right);
    glm::mat3 basis(right, realUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

// Handles are stored as positions, not offsets, so they take the translation as well (w = 1).
// Going through the constructor measures the lengths again, which a scaling matrix would have
// changed.
BezierPath BezierPath::transformed(const glm::mat4& m) const {
    auto map = [&m](const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };
    std::vector<Anchor> out = anchors_;
    for (Anchor& a : out) {
        a.position = map(a.position);
        a.in = map(a.in);
        a.out = map(a.out);
    }
    return BezierPath(std::move(out), closed_);
}

}  // namespace engine
