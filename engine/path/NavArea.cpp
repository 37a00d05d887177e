/*
 * Turns polygon outlines into a graph joined by shared edges and finds ways across it. Outlines go
 * through checkPolygon and addPolygon one at a time, and link runs after the last of them, because
 * links hold indices into polygons_. findPath moves both ends onto the area with nearestPoint,
 * picks a chain of polygons with A*, then pulls a line tight through the doorways between them.
 * Side and distance tests use x and z alone; heights come from the polygon planes or the doorway
 * ends.
 */
#include "engine/path/NavArea.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using json = nlohmann::json;

constexpr float kInf = std::numeric_limits<float>::infinity();
// Distances below this count as touching: points on an edge are inside, edges this close are shared.
constexpr float kTouch = 1e-3f;

glm::vec2 flat(const glm::vec3& p) { return {p.x, p.z}; }

// Twice the signed area of (a, b, c) over the ground plane: above 0 when c lies left of a -> b.
float cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
float cross(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) { return cross(flat(a), flat(b), flat(c)); }

bool samePlace(const glm::vec3& a, const glm::vec3& b) { return glm::length(flat(a) - flat(b)) < 1e-5f; }

// A JSON number as a float; one beyond the float range reads as infinite (and is then refused).
float toFloat(const json& v) {
    // Narrowing an out-of-range double straight to float is undefined, so the range is tested
    // first: 1e39 becomes infinity here.
    const double d = v.get<double>();
    return std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
                                                            : std::numeric_limits<float>::infinity();
}

bool finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The point of segment a-b nearest to p over the ground plane, as a fraction of the way from a to b.
float nearestFraction(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    const glm::vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    if (len2 <= 0.0f) return 0.0f;
    return std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
}

// The reason a polygon cannot be walked on, or empty; on success `points` winds counter-clockwise.
std::string checkPolygon(std::vector<glm::vec3>& points) {
    const size_t n = points.size();
    if (n < 3) return "fewer than three points";
    // This comes first because a NaN makes the comparisons below false and would slip through
    // them.
    for (size_t k = 0; k < n; ++k)
        if (!finite(points[k])) return "point " + std::to_string(k) + " is not a finite number";
    // The last point is also held against the first, so an outline closed by restating its first
    // point is refused. Later code divides by edge lengths and needs them above zero.
    for (size_t k = 0; k < n; ++k)
        if (samePlace(points[k], points[(k + 1) % n]))
            return "point " + std::to_string((k + 1) % n) + " repeats the one before";
    // Shoelace sum, twice the signed area: (0,0), (1,0), (0,1) in x and z gives 1, and -1 when
    // listed backwards.
    double area = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const glm::vec3& a = points[k];
        const glm::vec3& b = points[(k + 1) % n];
        area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
    }
    if (std::abs(area) < 1e-6) return "degenerate: it has no area";
    // The corner test below and the side tests in link, polygonAt and nearestOn take the inside to
    // be on the left of each edge.
    if (area < 0.0) std::reverse(points.begin(), points.end());
    // Convex: it turns left (or goes straight) at every corner, and once round in all.
    double turning = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const glm::vec2 a = flat(points[k]);
        const glm::vec2 b = flat(points[(k + 1) % n]);
        const glm::vec2 c = flat(points[(k + 2) % n]);
        const glm::vec2 e1 = b - a;
        const glm::vec2 e2 = c - b;
        const float turn = e1.x * e2.y - e1.y * e2.x;
        // Scaling by both lengths makes this a limit on the sine of the angle, equal for small and
        // large polygons, so rounding along a straight run of points is tolerated.
        if (turn < -1e-5f * glm::length(e1) * glm::length(e2)) return "not convex";
        // A five-pointed star drawn in one stroke also turns left at each corner, but its angles
        // add up to 4 pi instead of 2 pi.
        turning += std::atan2(static_cast<double>(turn), static_cast<double>(glm::dot(e1, e2)));
    }
    if (std::abs(turning - 2.0 * std::numbers::pi) > 1e-3) return "not convex (it winds more than once)";
    return {};
}

}  // namespace

NavArea::NavArea(const std::vector<std::vector<glm::vec3>>& polygons, std::vector<std::string>* errors) {
    for (size_t i = 0; i < polygons.size(); ++i) addPolygon(i, polygons[i], errors);
    link();
}

// Takes its own copy of the outline because checkPolygon may reverse it. A refused polygon takes
// no slot, so later ones move down in polygons_, while the number in the message stays its place
// in the input.
void NavArea::addPolygon(size_t index, std::vector<glm::vec3> points, std::vector<std::string>* errors) {
    const std::string why = checkPolygon(points);
    if (!why.empty()) {
        if (errors) errors->push_back("polygon " + std::to_string(index) + ": " + why);
        return;
    }
    Polygon poly;
    // Newell's normal: the plane that best fits the outline, facing up.
    glm::vec3 normal(0.0f);
    for (size_t k = 0; k < points.size(); ++k) {
        const glm::vec3& a = points[k];
        const glm::vec3& b = points[(k + 1) % points.size()];
        normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    // A counter-clockwise outline sums to a negative y, -1 for (0,0), (1,0), (0,1), so it is
    // flipped here. onPlane divides by this y.
    if (normal.y < 0.0f) normal = -normal;
    poly.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    poly.points = std::move(points);
    polygons_.push_back(std::move(poly));
}

std::shared_ptr<const NavArea> NavArea::parse(std::string_view text, std::vector<std::string>* errors) {
    auto fault = [errors](const std::string& why) {
        if (errors) errors->push_back(why);
    };
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        fault("not JSON");
        return std::make_shared<NavArea>();
    }
    auto list = j.is_object() ? j.find("polygons") : j.end();
    if (!j.is_object() || list == j.end() || !list->is_array()) {
        fault("no \"polygons\" list");
        return std::make_shared<NavArea>();
    }
    auto area = std::make_shared<NavArea>();
    for (size_t i = 0; i < list->size(); ++i) {
        const json& poly = (*list)[i];
        std::vector<glm::vec3> points;
        std::string why;
        if (!poly.is_array()) why = "not a list of points";
        // A reason already set keeps the loop from starting, so a value that is not a list is
        // never indexed.
        for (size_t k = 0; why.empty() && k < poly.size(); ++k) {
            const json& p = poly[k];
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
                why = "point " + std::to_string(k) + " is not [x, y, z]";
                break;
            }
            points.emplace_back(toFloat(p[0]), toFloat(p[1]), toFloat(p[2]));
        }
        if (why.empty())
            area->addPolygon(i, std::move(points), errors);
        else
            fault("polygon " + std::to_string(i) + ": " + why);
    }
    area->link();
    return area;
}

// Holds the edges of each polygon against those of every later one and gives both a link on a
// match, so a pair is handled once. Old links are cleared first, so a second run does not double
// them.
void NavArea::link() {
    for (auto& p : polygons_) p.links.clear();
    for (size_t a = 0; a < polygons_.size(); ++a) {
        const auto& pa = polygons_[a].points;
        for (size_t b = a + 1; b < polygons_.size(); ++b) {
            const auto& pb = polygons_[b].points;
            for (size_t i = 0; i < pa.size(); ++i) {
                const glm::vec3& p = pa[i];
                const glm::vec3& q = pa[(i + 1) % pa.size()];
                const glm::vec2 d = flat(q) - flat(p);
                const float len = glm::length(d);
                for (size_t k = 0; k < pb.size(); ++k) {
                    const glm::vec3& r = pb[k];
                    const glm::vec3& s = pb[(k + 1) % pb.size()];
                    // Along the same line, the other way round (both wind counter-clockwise).
                    if (std::abs(cross(p, q, r)) / len > kTouch || std::abs(cross(p, q, s)) / len > kTouch) continue;
                    // Neighbours across a line run along it in opposite directions; edges going
                    // the same way belong to polygons on the same side of it.
                    if (glm::dot(d, flat(s) - flat(r)) >= 0.0f) continue;
                    const float tr = glm::dot(flat(r) - flat(p), d) / len;
                    const float ts = glm::dot(flat(s) - flat(p), d) / len;
                    // The overlap, measured along p -> q. With p at 0, q at 4, r at 6 and s at 1,
                    // lo is 1 and hi is 4, a doorway three units wide. Edges that meet only at a
                    // corner give no width and no link.
                    const float lo = std::max(0.0f, std::min(tr, ts));
                    const float hi = std::min(len, std::max(tr, ts));
                    if (hi - lo <= kTouch) continue;
                    // Both ends lie on polygon a's edge, height included; the height of b's edge
                    // is not compared.
                    const glm::vec3 near = p + (q - p) * (lo / len);
                    const glm::vec3 far = p + (q - p) * (hi / len);
                    // Leaving a polygon through its edge p -> q, p is on the right hand.
                    polygons_[a].links.push_back({static_cast<int>(b), far, near});
                    polygons_[b].links.push_back({static_cast<int>(a), near, far});
                }
            }
        }
    }
}

glm::vec3 NavArea::onPlane(int polygon, float x, float z) const {
    const Polygon& poly = polygons_[static_cast<size_t>(polygon)];
    const glm::vec3& o = poly.points.front();
    const glm::vec3& n = poly.normal;
    // Solves the plane equation for y. With a normal along (-1, 1, 0) and o at the origin, x = 2
    // gives y = 2.
    return {x, o.y - (n.x * (x - o.x) + n.z * (z - o.z)) / n.y, z};
}

int NavArea::polygonAt(const glm::vec3& p) const {
    const glm::vec2 at = flat(p);
    for (size_t i = 0; i < polygons_.size(); ++i) {
        const auto& pts = polygons_[i].points;
        bool inside = true;
        for (size_t k = 0; k < pts.size() && inside; ++k) {
            const glm::vec2 a = flat(pts[k]);
            const glm::vec2 b = flat(pts[(k + 1) % pts.size()]);
            // Dividing by the edge length turns the cross product into a distance, so a point up
            // to kTouch outside still counts. On a shared edge, or where polygons lie above one
            // another, the lowest index wins.
            inside = cross(a, b, at) / glm::length(b - a) >= -kTouch;
        }
        if (inside) return static_cast<int>(i);
    }
    return -1;
}

// Clamps p to each edge and keeps the closest result, which is used only when p is outside. The
// side test has no tolerance here, so a point just outside is moved onto the edge.
glm::vec3 NavArea::nearestOn(int polygon, const glm::vec3& p) const {
    const auto& pts = polygons_[static_cast<size_t>(polygon)].points;
    const glm::vec2 at = flat(p);
    bool inside = true;
    float best = kInf;
    glm::vec2 nearest = at;
    for (size_t k = 0; k < pts.size(); ++k) {
        const glm::vec2 a = flat(pts[k]);
        const glm::vec2 b = flat(pts[(k + 1) % pts.size()]);
        if (cross(a, b, at) < 0.0f) inside = false;
        const glm::vec2 c = a + (b - a) * nearestFraction(a, b, at);
        const float d = glm::length(c - at);
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    if (inside) nearest = at;
    return onPlane(polygon, nearest.x, nearest.y);
}

glm::vec3 NavArea::nearestPoint(const glm::vec3& p, int* polygon) const {
    int found = polygonAt(p);
    glm::vec3 out = p;
    if (found >= 0) {
        out = onPlane(found, p.x, p.z);
    } else {
        float best = kInf;
        for (size_t i = 0; i < polygons_.size(); ++i) {
            const glm::vec3 c = nearestOn(static_cast<int>(i), p);
            const float d = glm::length(flat(c) - flat(p));
            if (d < best) {
                best = d;
                out = c;
                found = static_cast<int>(i);
            }
        }
    }
    if (polygon) *polygon = found;
    return out;
}

std::vector<glm::vec3> NavArea::findPath(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> out;
    if (polygons_.empty()) return out;
    int startPoly = -1;
    int endPoly = -1;
    const glm::vec3 start = nearestPoint(from, &startPoly);
    glm::vec3 end = nearestPoint(to, &endPoly);

    // A* over the polygons, each reached at the middle of the doorway it was entered by.
    struct Node {
        float g = kInf;
        int parent = -1;
        int via = -1;  // the parent's link used to come here
        glm::vec2 at{0.0f};
        bool closed = false;
    };
    std::vector<Node> nodes(polygons_.size());
    std::vector<int> open;
    nodes[static_cast<size_t>(startPoly)].g = 0.0f;
    nodes[static_cast<size_t>(startPoly)].at = flat(start);
    open.push_back(startPoly);
    const glm::vec2 goal = flat(end);
    bool reached = false;
    while (!open.empty()) {
        size_t pick = 0;
        float bestF = kInf;
        for (size_t i = 0; i < open.size(); ++i) {
            const Node& n = nodes[static_cast<size_t>(open[i])];
            const float f = n.g + glm::length(goal - n.at);
            if (f < bestF) {
                bestF = f;
                pick = i;
            }
        }
        const int cur = open[pick];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
        if (cur == endPoly) {
            reached = true;
            break;
        }
        Node& node = nodes[static_cast<size_t>(cur)];
        node.closed = true;
        const auto& links = polygons_[static_cast<size_t>(cur)].links;
        for (size_t li = 0; li < links.size(); ++li) {
            Node& next = nodes[static_cast<size_t>(links[li].to)];
            if (next.closed) continue;
            const glm::vec2 mid = (flat(links[li].left) + flat(links[li].right)) * 0.5f;
            const float g = node.g + glm::length(mid - node.at);
            if (g >= next.g) continue;
            // An infinite g means never opened, so a polygon enters the list once. A cheaper way
            // found later rewrites its node, where parent, via and at must change together with g.
            if (next.g == kInf) open.push_back(links[li].to);
            next.g = g;
            next.parent = cur;
            next.via = static_cast<int>(li);
            next.at = mid;
        }
    }
    if (!reached) {
        // The destination lies on a part of the area that cannot be reached: go as near to it as this part allows.
        float best = kInf;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // A finite g marks the polygons the search got to. The start polygon is one of them,
            // so there is a chain of parents to follow from the new endPoly.
            if (nodes[i].g == kInf) continue;
            const glm::vec3 c = nearestOn(static_cast<int>(i), to);
            const float d = glm::length(flat(c) - flat(to));
            if (d < best) {
                best = d;
                end = c;
                endPoly = static_cast<int>(i);
            }
        }
    }

    // The doorways from the start polygon to the end polygon, then the straightest line through them.
    std::vector<std::pair<glm::vec3, glm::vec3>> portals;  // left, right
    // Follows the parents backwards, hence the reverse below. The link is read from the parent, so
    // left and right are as seen walking forward. With both ends in one polygon this adds nothing.
    for (int p = endPoly; p != startPoly; p = nodes[static_cast<size_t>(p)].parent) {
        const Node& n = nodes[static_cast<size_t>(p)];
        const Link& l = polygons_[static_cast<size_t>(n.parent)].links[static_cast<size_t>(n.via)];
        portals.emplace_back(l.left, l.right);
    }
    portals.emplace_back(start, start);
    std::reverse(portals.begin(), portals.end());
    portals.emplace_back(end, end);

    out.push_back(from);
    // Since samePlace ignores height, a from that stands on the area is kept with its own y and
    // start is not added after it.
    auto add = [&out](const glm::vec3& p) {
        if (!samePlace(out.back(), p)) out.push_back(p);
    };
    add(start);
    // The funnel: apex is the last fixed corner, left and right bound the wedge still open from
    // it, and leftAt and rightAt are the doorways those sides came from.
    glm::vec3 apex = start;
    glm::vec3 left = start;
    glm::vec3 right = start;
    size_t leftAt = 0;
    size_t rightAt = 0;
    for (size_t i = 1; i < portals.size(); ++i) {
        const glm::vec3& l = portals[i].first;
        const glm::vec3& r = portals[i].second;
        if (cross(apex, right, r) >= 0.0f) {  // the right side closes in
            // A side equal to apex has not opened yet, so the doorway's end is taken without
            // testing it against the other side.
            if (samePlace(apex, right) || cross(apex, left, r) < 0.0f) {
                right = r;
                rightAt = i;
            } else {  // it crosses the left side: the way turns round the left corner
                // With apex (0, 0), left (2, 1) and right (2, -1), a right end at (3, 2) makes
                // cross(apex, left, r) 1: the doorway lies left of the wedge, and (2, 1) becomes a
                // corner.
                add(left);
                apex = left;
                right = left;
                rightAt = leftAt;
                // The loop's own increment moves on to the doorway after the corner's, so those up
                // to here are looked at again from the new apex.
                i = leftAt;
                continue;
            }
        }
        if (cross(apex, left, l) <= 0.0f) {  // the left side closes in
            if (samePlace(apex, left) || cross(apex, right, l) > 0.0f) {
                left = l;
                leftAt = i;
            } else {
                add(right);
                apex = right;
                left = right;
                leftAt = rightAt;
                i = rightAt;
                continue;
            }
        }
    }
    add(end);
    return out;
}

}  // namespace engine
