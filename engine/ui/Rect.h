#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace engine::ui {

// An axis-aligned rectangle, min corner bottom-left. A rect whose max is below its min on either axis is
// "reversed": it contains nothing and hit tests skip it.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool reversed() const { return max.x < min.x || max.y < min.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    // Edges included, so adjacent cells share their border and a point on a screen edge still hits.
    bool contains(glm::vec2 p) const {
        return !reversed() && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    Rect intersect(const Rect& o) const { return Rect{glm::max(min, o.min), glm::min(max, o.max)}; }
    bool overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
