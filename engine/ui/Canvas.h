#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/Instances.h"

namespace engine::ui {

// clang-format off
#define STRATA_CANVAS_SCALE_MODES(X) X(ConstantPixelSize, 0) X(ScaleWithScreenSize, 1)
// clang-format on
STRATA_DEFINE_ENUM(CanvasScaleMode, STRATA_CANVAS_SCALE_MODES)
// clang-format off
#define STRATA_CANVAS_RENDER_MODES(X) X(ScreenSpace, 0) X(WorldSpace, 1)
// clang-format on
STRATA_DEFINE_ENUM(CanvasRenderMode, STRATA_CANVAS_RENDER_MODES)

// A screen-space canvas: the root of an interface tree. Its rect covers the screen in canvas units (origin
// bottom-left); with ScaleWithScreenSize the units are reference pixels, blending width and height matching
// logarithmically by matchWidthOrHeight (0 = match width, the default, 1 = match height). Canvases draw and
// take hits by sortingOrder (higher on top), then hierarchy order (later on top). A canvas below another
// canvas is its own sorting group but keeps its place inside the outer canvas's rects and scale.
//
// A world-space canvas is a panel in the 3D scene: its rect (its RectTransform's size, about its pivot) lies in
// its object's local x-y plane, and its transform places and scales it in the world. It is seen through the main
// camera: each frame its canvas units map to the screen by projecting the plane, so it draws and takes hits like
// a screen canvas, behind every screen canvas and farther panels first. Without a main camera, or behind it, it
// is neither drawn nor hit.
class Canvas : public Component, public Instances<Canvas> {
    STRATA_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{750.0f, 1334.0f};
    float matchWidthOrHeight = 0.0f;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;

    void fields(FieldVisitor& v) override;

    bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
    // A world-space canvas in front of the main camera; screen canvases always are.
    bool onScreen() const;
    // World space: screen pixels of the canvas's local point (0, 0) and pixels per canvas unit; the distance
    // from the camera in `depth`. False when it cannot be seen.
    bool worldProjection(glm::vec2& origin, float& pixelsPerUnit, float* depth = nullptr) const;

    // Canvas units to screen pixels.
    float scaleFactor() const;
    // The canvas size in canvas units.
    glm::vec2 size() const;
    // The screen size in pixels: the engine's device, or the reference resolution without an engine.
    glm::vec2 screenSize() const;

    // The nearest enabled canvas at or above `obj`, and the outermost one (the one giving units and scale).
    static Canvas* nearest(const SceneObject* obj);
    static Canvas* root(const SceneObject* obj);
};

}  // namespace engine::ui
