#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/constants.hpp>

namespace engine::render {

Bounds Bounds::transformed(const glm::mat4& m) const {
    // The box around the transformed box: the centre moves with the matrix, and each world half-extent is the
    // sum of the local half-extents weighted by the absolute matrix entries (the same as taking all 8 corners).
    glm::vec3 c = (min + max) * 0.5f;
    glm::vec3 e = (max - min) * 0.5f;
    glm::vec3 wc(m[3]);
    glm::vec3 we(0.0f);
    for (int col = 0; col < 3; ++col) {
        wc += glm::vec3(m[col]) * c[col];
        we += glm::abs(glm::vec3(m[col])) * e[col];
    }
    return Bounds{wc - we, wc + we};
}

void Mesh::computeBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    bounds.min = bounds.max = positions.front();
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

const Mesh* Mesh::forPixels(float pixelsAcross) const {
    const Mesh* m = this;
    while (m->coarser && pixelsAcross < m->coarserBelowPixels) m = m->coarser.get();
    return m;
}

namespace {

constexpr float kPi = glm::pi<float>();

class MeshBuilder {
public:
    // A flat convex polygon. Its normal comes from the points (Newell's method) and is turned to point away from
    // `inside`, a point behind the face; the winding follows the normal.
    void polygon(std::vector<glm::vec3> pts, const glm::vec3& inside, const std::vector<glm::vec2>& uv = {}) {
        // Drop repeated points (lathe poles collapse a quad into a triangle).
        std::vector<glm::vec3> clean;
        std::vector<glm::vec2> cleanUv;
        for (size_t i = 0; i < pts.size(); ++i) {
            const glm::vec3& prev = clean.empty() ? pts.back() : clean.back();
            if (glm::distance(pts[i], prev) < 1e-6f) continue;
            clean.push_back(pts[i]);
            if (!uv.empty()) cleanUv.push_back(uv[i]);
        }
        if (clean.size() < 3) return;
        glm::vec3 n(0.0f), centre(0.0f);
        for (size_t i = 0; i < clean.size(); ++i) {
            const glm::vec3& a = clean[i];
            const glm::vec3& b = clean[(i + 1) % clean.size()];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
            centre += a;
        }
        centre /= static_cast<float>(clean.size());
        if (glm::length(n) < 1e-9f) return;
        n = glm::normalize(n);
        if (glm::dot(n, centre - inside) < 0.0f) {
            n = -n;
            std::reverse(clean.begin(), clean.end());
            std::reverse(cleanUv.begin(), cleanUv.end());
        }
        // Newell's normal follows the right-hand rule of the point order, which is what cross(b - a, c - a) gives.
        auto base = static_cast<uint32_t>(mesh.positions.size());
        for (size_t i = 0; i < clean.size(); ++i) {
            mesh.positions.push_back(clean[i]);
            mesh.normals.push_back(n);
            if (withUv) mesh.uvs.push_back(cleanUv.empty() ? glm::vec2(0.0f) : cleanUv[i]);
        }
        for (uint32_t i = 1; i + 1 < clean.size(); ++i) {
            mesh.indices.push_back(base);
            mesh.indices.push_back(base + i);
            mesh.indices.push_back(base + i + 1);
        }
    }

    // A solid of revolution about y: `profile` holds (radius, y) from bottom to top; a radius of 0 is a pole.
    void lathe(const std::vector<glm::vec2>& profile, int sides) {
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            glm::vec2 p0 = profile[k], p1 = profile[k + 1];
            for (int s = 0; s < sides; ++s) {
                float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
                float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
                auto at = [](glm::vec2 p, float a) { return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
                // Every solid built here is convex around the origin, so the origin is behind every face.
                polygon({at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0)}, glm::vec3(0.0f));
            }
        }
    }

    std::shared_ptr<const Mesh> finish(bool closed = true) {
        mesh.computeBounds();
        mesh.closed = closed;
        return std::make_shared<const Mesh>(std::move(mesh));
    }

    Mesh mesh;
    bool withUv = false;
};

// The six faces of the cube of half-size h, each a square of half-size `in` (smaller for a bevelled box).
void addCubeFaces(MeshBuilder& b, float h, float in, const std::vector<glm::vec2>& uv) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<glm::vec3> pts;
            for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                glm::vec3 p(0.0f);
                p[axis] = sign * h;
                p[u] = c.x * in;
                p[v] = c.y * in;
                pts.push_back(p);
            }
            b.polygon(pts, glm::vec3(0.0f), uv);
        }
    }
}

std::shared_ptr<const Mesh> makeBox() {
    MeshBuilder b;
    b.withUv = true;
    addCubeFaces(b, 0.5f, 0.5f, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    b.mesh.fillsBounds = true;
    return b.finish();
}

std::shared_ptr<const Mesh> makeBevelBox() {
    MeshBuilder b;
    const float h = 0.5f, bev = 0.1f, in = h - bev;
    // Faces: six inset squares.
    addCubeFaces(b, h, in, {});
    // Edges: twelve chamfer strips, each between two faces, running along the third axis.
    for (int along = 0; along < 3; ++along) {
        int a = (along + 1) % 3, c = (along + 2) % 3;
        for (float sa : {-1.0f, 1.0f}) {
            for (float sc : {-1.0f, 1.0f}) {
                std::vector<glm::vec3> pts;
                for (float end : {-1.0f, 1.0f}) {
                    glm::vec3 p1(0.0f), p2(0.0f);
                    p1[along] = p2[along] = end * in;
                    p1[a] = sa * h;
                    p1[c] = sc * in;
                    p2[a] = sa * in;
                    p2[c] = sc * h;
                    pts.push_back(p1);
                    pts.push_back(p2);
                }
                b.polygon({pts[0], pts[1], pts[3], pts[2]}, glm::vec3(0.0f));
            }
        }
    }
    // Corners: eight triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                b.polygon({{sx * h, sy * in, sz * in}, {sx * in, sy * h, sz * in}, {sx * in, sy * in, sz * h}},
                          glm::vec3(0.0f));
    // The chamfers are a tenth of the box wide: under half a pixel below 5 px across, where a plain box draws the
    // same pixels with a quarter of the triangles.
    b.mesh.coarser = makeBox();
    b.mesh.coarserBelowPixels = 5.0f;
    return b.finish();
}

std::shared_ptr<const Mesh> makeLathe(const std::vector<glm::vec2>& profile, int sides) {
    MeshBuilder b;
    b.lathe(profile, sides);
    return b.finish();
}

// A half circle of radius r about (0, cy), from angle a0 to a1 (radians from -pi/2 at the bottom), as lathe points.
void arc(std::vector<glm::vec2>& out, float r, float cy, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        float radius = r * std::cos(a);
        if (std::fabs(radius) < 1e-6f) radius = 0.0f;
        out.emplace_back(radius, cy + r * std::sin(a));
    }
}

// One level of detail: the sides round the axis, the steps over each round end, and the on-screen size (pixels
// across) below which the next, coarser level is drawn instead. A round outline of n sides strays from the true
// circle by r (1 - cos(pi / n)); a level gives way where the next one strays by less than half a pixel, so the
// outline covers the same pixels either way.
struct Detail {
    int sides;
    int steps;
    float coarserBelowPixels;
};

// The same shape at each level, finest first, chained so each names the next.
template <class Make>
std::shared_ptr<const Mesh> withCoarser(const std::vector<Detail>& levels, Make make) {
    std::shared_ptr<const Mesh> next;
    for (size_t i = levels.size(); i-- > 0;) {
        auto m = std::make_shared<Mesh>(*make(levels[i]));
        m->coarser = next;
        m->coarserBelowPixels = next ? levels[i].coarserBelowPixels : 0.0f;
        next = std::move(m);
    }
    return next;
}

// 12 sides stray by half a pixel at 29 px across, 8 sides at 13 px. Sides come in fours and round ends keep a ring
// at the widest, so every level fills the same box; the steps keep the facets about square.
const std::vector<Detail> kRoundLevels = {{24, 0, 28.0f}, {12, 0, 12.0f}, {8, 0, 0.0f}};
const std::vector<Detail> kSphereLevels = {{16, 8, 28.0f}, {12, 6, 12.0f}, {8, 4, 0.0f}};
const std::vector<Detail> kCapsuleLevels = {{16, 4, 28.0f}, {12, 3, 12.0f}, {8, 2, 0.0f}};  // steps per end

std::shared_ptr<const Mesh> makeCylinder() {
    return withCoarser(kRoundLevels, [](const Detail& d) {
        return makeLathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, d.sides);
    });
}

std::shared_ptr<const Mesh> makeCone() {
    return withCoarser(kRoundLevels, [](const Detail& d) {
        return makeLathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, d.sides);
    });
}

std::shared_ptr<const Mesh> makeSphere() {
    return withCoarser(kSphereLevels, [](const Detail& d) {
        std::vector<glm::vec2> profile;
        arc(profile, 0.5f, 0.0f, -kPi / 2, kPi / 2, d.steps);
        return makeLathe(profile, d.sides);
    });
}

std::shared_ptr<const Mesh> makeCapsule() {
    return withCoarser(kCapsuleLevels, [](const Detail& d) {
        std::vector<glm::vec2> profile;
        arc(profile, 0.5f, -0.5f, -kPi / 2, 0.0f, d.steps);
        arc(profile, 0.5f, 0.5f, 0.0f, kPi / 2, d.steps);
        return makeLathe(profile, d.sides);
    });
}

std::shared_ptr<const Mesh> makeOctahedron() {
    MeshBuilder b;
    const float r = 0.5f;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) b.polygon({{sx * r, 0, 0}, {0, sy * r, 0}, {0, 0, sz * r}}, glm::vec3(0.0f));
    return b.finish();
}

std::shared_ptr<const Mesh> makePlane() {
    MeshBuilder b;
    b.withUv = true;
    b.polygon({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, glm::vec3(0, -1, 0), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    b.mesh.fillsBounds = true;
    return b.finish(false);
}

std::shared_ptr<const Mesh> makeQuad() {
    MeshBuilder b;
    b.withUv = true;
    b.polygon({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, glm::vec3(0, 0, 1),
              {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    b.mesh.fillsBounds = true;
    return b.finish(false);
}

std::shared_ptr<const Mesh> build(std::string_view name) {
    if (name == "box") return makeBox();
    if (name == "bevelBox") return makeBevelBox();
    if (name == "cylinder") return makeCylinder();
    if (name == "cone") return makeCone();
    if (name == "sphere") return makeSphere();
    if (name == "capsule") return makeCapsule();
    if (name == "plane") return makePlane();
    if (name == "quad") return makeQuad();
    if (name == "octahedron") return makeOctahedron();
    if (name == "hexPrism") return makeLathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 6);
    return nullptr;
}

}  // namespace

std::shared_ptr<const Mesh> primitiveMesh(std::string_view name) {
    // Built on first use and kept for the run: draws and renderers hold plain pointers to them.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto m = build(name);
    if (m) cache.emplace(std::string(name), m);
    return m;
}

}  // namespace engine::render
