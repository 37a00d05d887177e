#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Which pixels of one camera's viewport large opaque pieces (occluders) surely cover, and how far away they are
// there at most, so that objects wholly behind them can be left out of the draw list. The answer is conservative:
// an object counts as hidden only when every pixel it could touch has an occluder whose every point is nearer than
// the object's nearest point. Pixels follow the rasteriser's rule (a pixel is drawn when its centre is inside), so
// occluders that meet edge to edge hide what lies behind the seam too.
class OcclusionMask {
public:
    // Occluders are sorted into at most this many depth layers; an object is tested against the nearer ones.
    static constexpr int kMaxLayers = 8;

    // Starts a camera's pass: its matrices, its viewport in pixels (x, y, w, h; the GL viewport is this rounded),
    // its near clip distance and its frustum. Occluders of an earlier pass are dropped.
    void begin(const glm::mat4& view, const glm::mat4& projection, const glm::vec4& viewport, float nearClip,
               const Camera::Frustum& frustum);
    // An opaque object whose mesh fills its bounds box (`local`, in object space), placed by `world`.
    void addOccluder(const Bounds& local, const glm::mat4& world);
    bool empty() const { return inputs_.empty(); }
    // Makes the mask of the occluders added since begin() (hides() does it when first asked). A pass with the same
    // camera and the same occluders as the mask made last keeps that mask.
    void finish();
    // Names the mask finish() made: the same number means the same mask, so earlier answers for a box still hold.
    uint64_t generation() const { return generation_; }
    // Whether an object inside `worldBounds` is sure to be hidden behind the occluders added since begin().
    bool hides(const Bounds& worldBounds);

private:
    struct Face {
        glm::vec2 corners[4];   // window pixels, in order round the face
        float farthest = 0.0f;  // the largest camera depth of its corners
    };
    struct Input {
        Bounds local;
        glm::mat4 world;
    };
    void addFaces(const Bounds& local, const glm::mat4& world);
    void fill(uint64_t* layer, const Face& face) const;
    bool covered(int layer, int x0, int y0, int x1, int y1) const;
    int layerBefore(float depth) const;
    float nearestInView(const Bounds& b) const;

    glm::mat4 view_{1.0f}, projection_{1.0f}, viewProjection_{1.0f};
    glm::vec4 viewport_{0.0f};
    std::vector<Input> inputs_;
    // What the mask in bits_ was made from.
    std::vector<Input> made_;
    glm::mat4 madeView_{1.0f}, madeProjection_{1.0f};
    glm::vec4 madeViewport_{0.0f};
    float madeNearClip_ = 0.0f;
    uint64_t generation_ = 0;
    float nearClip_ = 0.1f;
    bool orthographic_ = false;
    bool plainProjection_ = false;
    glm::vec2 scale_{0.0f};  // half the projection's x and y scale
    glm::vec3 eye_{0.0f};    // the camera's position, or for a parallel projection the way back along its view
    Camera::Frustum frustum_{};
    glm::vec3 nearCorners_[4]{};
    int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0, words_ = 0;  // the viewport's pixels; 64 to a word of a row
    std::vector<Face> faces_;
    bool built_ = false;
    std::vector<float> layerDepth_;  // each layer holds the faces no farther than this, nearer layers' included
    std::vector<uint64_t> bits_;     // layer by layer, row by row, one bit a pixel
};

}  // namespace engine::render
