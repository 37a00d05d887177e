#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A walkable surface made of convex polygons in world space ("Nav/<name>.json"):
// {"polygons": [[[x, y, z], [x, y, z], [x, y, z], ...], ...]}
// Paths run over the ground plane (x, z); each polygon's height comes from its own plane. Two polygons are
// neighbours where an edge of one lies along an edge of the other, even in part (a T-junction is a doorway too).
// A polygon that is not usable (fewer than three points, a point that is not three finite numbers, a repeated
// point, no area, not convex) is left out with a reason; the others still form the area.
class NavArea {
public:
    struct Link {
        int to = -1;
        // The shared stretch of edge, as seen leaving this polygon.
        glm::vec3 left{0.0f};
        glm::vec3 right{0.0f};
    };
    struct Polygon {
        std::vector<glm::vec3> points;  // counter-clockwise over (x, z)
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        std::vector<Link> links;
    };

    NavArea() = default;
    // Builds the area from polygon outlines (either winding); the reasons for the ones left out go to `errors`.
    explicit NavArea(const std::vector<std::vector<glm::vec3>>& polygons, std::vector<std::string>* errors = nullptr);
    // Reads the JSON form. Text that is not an area gives an empty one, with the reason in `errors`.
    static std::shared_ptr<const NavArea> parse(std::string_view json, std::vector<std::string>* errors);

    bool empty() const { return polygons_.empty(); }
    const std::vector<Polygon>& polygons() const { return polygons_; }

    // The polygon under `p` over the ground plane, -1 off the area.
    int polygonAt(const glm::vec3& p) const;
    // The nearest point of the area to `p` over the ground plane, at the area's height there; `polygon` gets its
    // polygon (-1, and `p` itself, when the area is empty).
    glm::vec3 nearestPoint(const glm::vec3& p, int* polygon = nullptr) const;
    // The shortest way over the area from `from` to `to`, as corners: the first is `from` itself, followed by
    // the nearest point of the area when `from` is off it; the last is `to`, or the nearest point of the area to
    // it that can be reached from `from`. Empty when the area is empty.
    std::vector<glm::vec3> findPath(const glm::vec3& from, const glm::vec3& to) const;

private:
    void addPolygon(size_t index, std::vector<glm::vec3> points, std::vector<std::string>* errors);
    glm::vec3 onPlane(int polygon, float x, float z) const;
    glm::vec3 nearestOn(int polygon, const glm::vec3& p) const;
    void link();

    std::vector<Polygon> polygons_;
};

}  // namespace engine
