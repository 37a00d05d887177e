#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

// An axis-aligned box in some space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    // The box around this one after `m` (all eight corners transformed).
    Bounds transformed(const glm::mat4& m) const;
};

// Triangles in object space (left-handed: x right, y up, z forward). Each triangle (a, b, c) has
// cross(b - a, c - a) along its outward normal, which in this left-handed frame reads clockwise when seen from
// the front. Flat-shaded primitives repeat their vertices per face so every face has its own normal.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;     // may be empty
    std::vector<uint32_t> indices;  // triangles
    Bounds bounds;                  // of positions
    bool closed = false;            // a solid: its inside is never seen, so back faces may be skipped
    // Its faces cover every face of its bounds box (a box, or a flat rectangle): drawn opaque, it hides whatever
    // lies behind those faces, which lets it serve as an occluder.
    bool fillsBounds = false;
    // A cheaper shape of the same outline, drawn instead while the object is less than `coarserBelowPixels`
    // across on screen, where the finer facets would only cost triangles (null: none). It may have its own.
    std::shared_ptr<const Mesh> coarser;
    float coarserBelowPixels = 0.0f;

    void computeBounds();
    // The mesh to draw for an object `pixelsAcross` wide on screen: this one or one of its coarser stand-ins.
    const Mesh* forPixels(float pixelsAcross) const;
};

// Built-in unit shapes, shared and immutable, by name; null for an unknown name. All fit the unit cube centred
// on the origin unless said otherwise:
//   "box"       1 x 1 x 1
//   "bevelBox"  a box with chamfered edges (bevel 0.1)
//   "cylinder"  radius 0.5 along y, height 1 (24 sides)
//   "cone"      base radius 0.5 at y -0.5, apex at y 0.5
//   "sphere"    radius 0.5 (low-poly, flat)
//   "capsule"   radius 0.5, total height 2 along y (from -1 to 1)
//   "plane"     10 x 10 in x-z at y 0, facing +y
//   "quad"      1 x 1 in x-y at z 0, facing -z (towards a camera looking along +z)
//   "octahedron" gem shape, radius 0.5
//   "hexPrism"  six-sided prism, radius 0.5, height 1 along y
// The round ones and the bevelled box come with coarser stand-ins for objects that cover few pixels.
std::shared_ptr<const Mesh> primitiveMesh(std::string_view name);

}  // namespace engine::render
