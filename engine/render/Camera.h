#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine::render {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// A camera looking along its transform's forward (+z in its own frame), y up. Screen points are pixels of the
// engine's screen (Device::screenWidth/Height), origin bottom-left; the viewport is a normalised rect of it.
// The same maths serves the window, offscreen and headless runs.
class Camera : public Component {
    STRATA_COMPONENT(Camera)
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClip = 0.1f;
    float farClip = 100.0f;
    int depth = 0;  // draw order: lower first
    // Layers drawn (and used for visibility and collider clicks); templates list them by name in
    // "cullingLayers" (all when absent) or exclude some with "excludeLayers".
    uint32_t cullMask = 0xFFFFFFFFu;
    std::string clear = "Color";  // "Color", "Depth" or "None"
    glm::vec4 backgroundColor{0.45f, 0.7f, 0.9f, 1.0f};
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the screen
    // Unset (or destroyed), the camera draws with the scene, under the whole interface. Set to an interface
    // object, it draws over the interface instead: right after the graphics of that object and its descendants
    // in the canvas drawing them, and under everything the interface draws later (later siblings and their
    // graphics, the canvases after that one; a canvas nested under the object is a group of its own and keeps
    // its usual place). Such a camera clears depth only, whatever `clear` says, so the interface stays visible
    // around its models. The place does not need the object to draw (or even be active); under no drawn canvas,
    // the camera draws over the whole interface. Several such cameras at one place draw in depth order. Hits are
    // unchanged: the interface takes them as if the camera drew nothing.
    Ref<SceneObject> overInterface;

    ~Camera() override;
    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onDestroy() override;

    // The screen size in pixels and the viewport in pixels (x, y, w, h).
    static glm::vec2 screenSize();
    glm::vec4 pixelViewport() const;
    float aspect() const;

    // World to the camera's frame (left-handed, looking along +z).
    glm::mat4 viewMatrix() const;
    // The camera's frame to clip space, in the GL convention (z from -1 near to 1 far); the z flip between the
    // left-handed scene and GL happens here and nowhere else.
    glm::mat4 projectionMatrix() const;

    // x, y in screen pixels; z the distance along the camera's forward (negative behind it).
    glm::vec3 worldToScreen(const glm::vec3& world) const;
    // The point at distance `depth` along the forward axis under a screen point.
    glm::vec3 screenToWorld(glm::vec2 screen, float depth) const;
    Ray screenPointToRay(glm::vec2 screen) const;
    // True when the box may be seen (frustum test, conservative).
    bool sees(const Bounds& worldBounds) const;
    // The six planes of the view volume in world space, each (n, d) with the inside where dot(n, p) + d >= 0;
    // for testing many boxes against one camera.
    using Frustum = std::array<glm::vec4, 6>;
    Frustum frustum() const;
    static bool inside(const Frustum& f, const Bounds& worldBounds);
    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullMask >> layer) & 1u; }

    // The camera tagged "MainCamera" that is enabled and active, else the first such camera; null for none.
    static Camera* main();

private:
    bool registered_ = false;
};

}  // namespace engine::render
