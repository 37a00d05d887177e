#include "engine/render/OcclusionMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine::render {

namespace {

// How far inside an occluder's edge a pixel centre must lie to count as covered, in pixels: more than the
// rasteriser moves a corner when it snaps it to its sub-pixel grid, so a pixel counted here is surely drawn.
constexpr double kEdgeMargin = 1.0 / 64.0;
// Pixels around an object's projected box that are tested too, for the same snapping.
constexpr int kObjectPad = 1;
// An object must lie this much (relative) beyond an occluder's farthest point to be hidden by it, well over what
// the depth buffer can tell apart.
constexpr float kDepthMargin = 1e-4f;
// Viewports past this many pixels are left alone: the mask would cost more than it saves.
constexpr long kMaxPixels = 4096L * 4096L;

glm::vec3 corner(const Bounds& b, int i) {
    return {(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
}

float planeSide(const glm::vec4& p, const glm::vec3& v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; }

bool contains(const Bounds& b, const glm::vec3& p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z && p.z <= b.max.z;
}

}  // namespace

void OcclusionMask::begin(const glm::mat4& view, const glm::mat4& projection, const glm::vec4& viewport, float nearClip,
                          const Camera::Frustum& frustum) {
    inputs_.clear();
    projection_ = projection;
    viewport_ = viewport;
    view_ = view;
    viewProjection_ = projection * view;
    nearClip_ = nearClip;
    frustum_ = frustum;
    // The same pixels GL's viewport maps the projection onto.
    x0_ = static_cast<int>(std::lround(viewport.x));
    y0_ = static_cast<int>(std::lround(viewport.y));
    width_ = std::max(1, static_cast<int>(std::lround(viewport.z)));
    height_ = std::max(1, static_cast<int>(std::lround(viewport.w)));
    if (static_cast<long>(width_) * height_ > kMaxPixels) width_ = 0;
    words_ = (width_ + 63) / 64;
    const glm::mat4 toWorld = glm::inverse(viewProjection_);
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = toWorld * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, -1.0f, 1.0f);
        nearCorners_[i] = glm::vec3(p) / p.w;
    }
    // Where faces must look to be seen: towards the eye, or against the view for a parallel projection.
    const glm::mat4 cameraToWorld = glm::inverse(view);
    orthographic_ = projection[2][3] == 0.0f;
    // A centred projection (no skew, no shift) takes a faster way to an object's screen rect.
    plainProjection_ =
        projection[1][0] == 0.0f && projection[2][0] == 0.0f && projection[2][1] == 0.0f && projection[3][0] == 0.0f &&
        projection[3][1] == 0.0f && projection[0][1] == 0.0f && projection[0][0] > 0.0f && projection[1][1] > 0.0f &&
        (orthographic_ ? projection[3][3] == 1.0f : projection[2][3] == 1.0f && projection[3][3] == 0.0f);
    scale_ = glm::vec2(projection[0][0], projection[1][1]) * 0.5f;
    eye_ = orthographic_ ? -glm::vec3(cameraToWorld[2]) : glm::vec3(cameraToWorld[3]);
    built_ = false;
}

void OcclusionMask::addOccluder(const Bounds& local, const glm::mat4& world) {
    if (width_ != 0) inputs_.push_back({local, world});
}

void OcclusionMask::addFaces(const Bounds& local, const glm::mat4& world) {
    glm::vec3 points[8];
    glm::vec2 screen[8];
    float depth[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = world * glm::vec4(corner(local, i), 1.0f);
        points[i] = glm::vec3(p);
        depth[i] = (view_ * p).z;
        const glm::vec4 clip = viewProjection_ * p;
        if (depth[i] <= nearClip_ || clip.w <= 0.0f) {
            depth[i] = -1.0f;  // the faces it belongs to are not used
            continue;
        }
        screen[i] = {static_cast<float>(x0_) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_),
                     static_cast<float>(y0_) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_)};
    }
    // The faces turned to the camera cover all the box covers (a flat box's one face counts as turned).
    const glm::vec3 centre = (points[0] + points[7]) * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis, bu = 1 << ((axis + 1) % 3), bv = 1 << ((axis + 2) % 3);
        const bool flat = local.min[axis] == local.max[axis];
        for (int side = 0; side < (flat ? 1 : 2); ++side) {
            const int base = side ? bit : 0;
            const int idx[4] = {base, base + bu, base + bu + bv, base + bv};
            const glm::vec3 faceCentre = (points[idx[0]] + points[idx[2]]) * 0.5f;
            const glm::vec3 toEye = orthographic_ ? eye_ : eye_ - faceCentre;
            if (glm::dot(faceCentre - centre, toEye) < 0.0f) continue;
            Face f;
            bool usable = true;
            for (int k = 0; k < 4; ++k) {
                if (depth[idx[k]] < 0.0f) usable = false;
                f.corners[k] = screen[idx[k]];
                f.farthest = std::max(f.farthest, depth[idx[k]]);
            }
            if (usable) faces_.push_back(f);
        }
    }
}

void OcclusionMask::fill(uint64_t* layer, const Face& face) const {
    glm::dvec2 c[4];
    for (int k = 0; k < 4; ++k) c[k] = glm::dvec2(face.corners[k]);
    double area = 0.0;
    for (int k = 0; k < 4; ++k) area += c[k].x * c[(k + 1) % 4].y - c[(k + 1) % 4].x * c[k].y;
    if (std::fabs(area) < 1.0) return;      // edge-on or tiny: not worth a row
    if (area < 0.0) std::swap(c[1], c[3]);  // anticlockwise, so the inside is left of every edge
    // Inside an edge from a along e by the margin: e.x (y - a.y) - e.y (x - a.x) >= margin |e|, which bounds x
    // from one side by (slope y + offset) for edges that are not level; a level edge admits a row or not.
    struct Edge {
        double slope, offset;
        int kind;  // 1 bounds x from above, -1 from below, 0 level
    } edges[4];
    double yLo = c[0].y, yHi = c[0].y;
    for (int k = 0; k < 4; ++k) {
        const glm::dvec2 a = c[k], e = c[(k + 1) % 4] - a;
        const double rest = -e.x * a.y + e.y * a.x - kEdgeMargin * std::sqrt(e.x * e.x + e.y * e.y);
        if (e.y != 0.0)
            edges[k] = {e.x / e.y, rest / e.y, e.y > 0.0 ? 1 : -1};
        else
            edges[k] = {e.x, rest, 0};  // the row is in when e.x y + rest >= 0
        yLo = std::min(yLo, a.y);
        yHi = std::max(yHi, a.y);
    }
    const int rowFirst = std::max(0, static_cast<int>(std::ceil(yLo - 0.5)) - y0_);
    const int rowLast = std::min(height_ - 1, static_cast<int>(std::floor(yHi - 0.5)) - y0_);
    for (int row = rowFirst; row <= rowLast; ++row) {
        const double yc = y0_ + row + 0.5;
        double lo = -1e9, hi = 1e9;
        bool none = false;
        for (const Edge& e : edges) {
            const double at = e.slope * yc + e.offset;
            if (e.kind > 0)
                hi = std::min(hi, at);
            else if (e.kind < 0)
                lo = std::max(lo, at);
            else if (at < 0.0)
                none = true;
        }
        if (none || !(lo <= hi)) continue;
        const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5)) - x0_);
        const int last = std::min(width_ - 1, static_cast<int>(std::floor(hi - 0.5)) - x0_);
        uint64_t* bits = layer + static_cast<size_t>(row) * static_cast<size_t>(words_);
        for (int x = first; x <= last;) {
            const int word = x / 64, from = x % 64, to = std::min(63, from + (last - x));
            const uint64_t span = (to == 63 ? ~uint64_t{0} : ((uint64_t{1} << (to + 1)) - 1)) & (~uint64_t{0} << from);
            bits[word] |= span;
            x += to - from + 1;
        }
    }
}

void OcclusionMask::finish() {
    if (built_) return;
    built_ = true;
    // The same camera and the same occluders as the mask made last give that mask again: it is kept.
    auto same = [](const Input& a, const Input& b) {
        return a.local.min == b.local.min && a.local.max == b.local.max && a.world == b.world;
    };
    if (generation_ != 0 && view_ == madeView_ && projection_ == madeProjection_ && viewport_ == madeViewport_ &&
        nearClip_ == madeNearClip_ && std::equal(inputs_.begin(), inputs_.end(), made_.begin(), made_.end(), same))
        return;
    ++generation_;
    made_ = inputs_;
    madeView_ = view_;
    madeProjection_ = projection_;
    madeViewport_ = viewport_;
    madeNearClip_ = nearClip_;
    faces_.clear();
    for (const Input& in : inputs_) addFaces(in.local, in.world);
    layerDepth_.clear();
    std::vector<size_t> order(faces_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return faces_[a].farthest < faces_[b].farthest; });
    // Faces at about one depth share a layer; past the layer budget, neighbouring groups are merged.
    std::vector<size_t> groupOf(order.size());
    size_t groups = 0;
    float start = 0.0f;
    for (size_t i = 0; i < order.size(); ++i) {
        const float d = faces_[order[i]].farthest;
        if (i == 0 || d > start * (1.0f + 1e-3f)) {
            ++groups;
            start = d;
        }
        groupOf[i] = groups - 1;
    }
    const size_t layers = std::min(groups, static_cast<size_t>(kMaxLayers));
    const size_t perLayer = static_cast<size_t>(height_) * static_cast<size_t>(words_);
    bits_.assign(layers * perLayer, 0);
    layerDepth_.assign(layers, 0.0f);
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t layer = groupOf[i] * layers / groups;
        layerDepth_[layer] = std::max(layerDepth_[layer], faces_[order[i]].farthest);
        fill(bits_.data() + layer * perLayer, faces_[order[i]]);
    }
    // Each layer holds the nearer ones too.
    for (size_t layer = 1; layer < layers; ++layer)
        for (size_t w = 0; w < perLayer; ++w) bits_[layer * perLayer + w] |= bits_[(layer - 1) * perLayer + w];
}

bool OcclusionMask::covered(int layer, int x0, int y0, int x1, int y1) const {
    const size_t perLayer = static_cast<size_t>(height_) * static_cast<size_t>(words_);
    const uint64_t* base = bits_.data() + static_cast<size_t>(layer) * perLayer;
    const int w0 = x0 / 64, w1 = x1 / 64;
    const uint64_t firstWord = ~uint64_t{0} << (x0 % 64);
    const uint64_t lastWord = (x1 % 64) == 63 ? ~uint64_t{0} : ((uint64_t{1} << (x1 % 64 + 1)) - 1);
    for (int row = y0; row <= y1; ++row) {
        const uint64_t* bits = base + static_cast<size_t>(row) * static_cast<size_t>(words_);
        for (int w = w0; w <= w1; ++w) {
            uint64_t want = ~uint64_t{0};
            if (w == w0) want &= firstWord;
            if (w == w1) want &= lastWord;
            if ((bits[w] & want) != want) return false;
        }
    }
    return true;
}

int OcclusionMask::layerBefore(float depth) const {
    const float limit = depth - kDepthMargin * std::fabs(depth);
    int found = -1;
    for (int k = 0; k < static_cast<int>(layerDepth_.size()) && layerDepth_[static_cast<size_t>(k)] < limit; ++k)
        found = k;
    return found;
}

float OcclusionMask::nearestInView(const Bounds& b) const {
    for (const glm::vec3& p : nearCorners_)
        if (contains(b, p)) return nearClip_;
    // The nearest point of the box's part inside the view is a corner of that part; each such corner lies on a
    // face of the box (the view's own corners aside, tested above), so clipping the faces to the view finds it.
    float nearest = std::numeric_limits<float>::infinity();
    const glm::vec4 depthRow(view_[0][2], view_[1][2], view_[2][2], view_[3][2]);
    for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis, bu = 1 << ((axis + 1) % 3), bv = 1 << ((axis + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int base = side ? bit : 0;
            std::array<glm::vec3, 16> buffers[2];
            std::array<glm::vec3, 16>* poly = &buffers[0];
            std::array<glm::vec3, 16>* next = &buffers[1];
            size_t n = 0;
            for (int k : {base, base + bu, base + bu + bv, base + bv}) (*poly)[n++] = corner(b, k);
            for (const glm::vec4& plane : frustum_) {
                size_t m = 0;
                for (size_t i = 0; i < n && m + 2 <= next->size(); ++i) {
                    const glm::vec3 &p = (*poly)[i], &q = (*poly)[(i + 1) % n];
                    const float sp = planeSide(plane, p), sq = planeSide(plane, q);
                    if (sp >= 0.0f) (*next)[m++] = p;
                    if ((sp >= 0.0f) != (sq >= 0.0f)) (*next)[m++] = p + (q - p) * (sp / (sp - sq));
                }
                std::swap(poly, next);
                n = m;
                if (n == 0) break;
            }
            for (size_t i = 0; i < n; ++i) nearest = std::min(nearest, planeSide(depthRow, (*poly)[i]));
        }
    }
    return nearest;
}

bool OcclusionMask::hides(const Bounds& wb) {
    if (width_ == 0 || inputs_.empty()) return false;
    // A box that is not a box (a placement gone to infinity) is left to the rasteriser.
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(wb.min[a]) || !std::isfinite(wb.max[a])) return false;
    finish();
    if (faces_.empty()) return false;
    float nearest = std::numeric_limits<float>::infinity(), farthest = 0.0f;
    glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    if (plainProjection_) {
        // The box in the camera's frame, and the screen rect around it: x / z is least at the least x, over the
        // farthest z when that x is ahead of the eye's axis, the nearest otherwise (the same for y and the most).
        const glm::vec3 c = wb.center(), e = wb.size() * 0.5f;
        glm::vec3 vc(view_[3]), ve(0.0f);
        for (int col = 0; col < 3; ++col) {
            vc += glm::vec3(view_[col]) * c[col];
            ve += glm::abs(glm::vec3(view_[col])) * e[col];
        }
        const glm::vec3 vmin = vc - ve, vmax = vc + ve;
        if (vmin.z <= nearClip_) return false;  // reaches the camera: its outline is unknown
        nearest = vmin.z;
        farthest = vmax.z;
        for (int a = 0; a < 2; ++a) {
            float low = vmin[a], high = vmax[a];
            if (!orthographic_) {
                low /= low >= 0.0f ? vmax.z : vmin.z;
                high /= high >= 0.0f ? vmin.z : vmax.z;
            }
            const float origin = static_cast<float>(a == 0 ? x0_ : y0_);
            const float size = static_cast<float>(a == 0 ? width_ : height_);
            lo[a] = origin + (low * scale_[a] + 0.5f) * size;
            hi[a] = origin + (high * scale_[a] + 0.5f) * size;
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 p(corner(wb, i), 1.0f);
            const float depth = (view_ * p).z;
            const glm::vec4 clip = viewProjection_ * p;
            if (depth <= nearClip_ || clip.w <= 0.0f) return false;
            nearest = std::min(nearest, depth);
            farthest = std::max(farthest, depth);
            const glm::vec2 s(static_cast<float>(x0_) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_),
                              static_cast<float>(y0_) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
    }
    // The pixels whose centres the object may cover, in the mask's frame.
    auto pixel = [](float v, int origin, int limit, bool up) {
        const float p = (up ? std::floor(v - 0.5f) + kObjectPad : std::ceil(v - 0.5f) - kObjectPad) - origin;
        return static_cast<int>(std::clamp(p, -1.0f, static_cast<float>(limit)));
    };
    const int x0 = std::max(0, pixel(lo.x, x0_, width_, false)),
              x1 = std::min(width_ - 1, pixel(hi.x, x0_, width_, true));
    const int y0 = std::max(0, pixel(lo.y, y0_, height_, false)),
              y1 = std::min(height_ - 1, pixel(hi.y, y0_, height_, true));
    if (x0 > x1 || y0 > y1) return true;  // no pixel of the viewport to draw

    const int layer = layerBefore(nearest);
    if (layer >= 0 && covered(layer, x0, y0, x1, y1)) return true;
    // A box reaching out of the view may be nearer outside it than anywhere inside: judge it by its part in view.
    // (Only worth the work when its far end lies beyond more layers than its near end.)
    const int deepest = static_cast<int>(layerDepth_.size()) - 1;
    if (layer == deepest || layerBefore(farthest) == layer) return false;
    bool whollyInView = true;
    for (const glm::vec4& plane : frustum_) {
        const glm::vec3 low(plane.x >= 0.0f ? wb.min.x : wb.max.x, plane.y >= 0.0f ? wb.min.y : wb.max.y,
                            plane.z >= 0.0f ? wb.min.z : wb.max.z);
        if (planeSide(plane, low) < 0.0f) whollyInView = false;
    }
    if (whollyInView || !covered(deepest, x0, y0, x1, y1)) return false;
    const float nearestSeen = nearestInView(wb);
    if (!std::isfinite(nearestSeen)) return false;
    const int inView = layerBefore(nearestSeen);
    return inView > layer && covered(inView, x0, y0, x1, y1);
}

}  // namespace engine::render
