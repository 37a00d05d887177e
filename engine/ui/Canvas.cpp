/*
 * Works out how large a canvas is and how many pixels one canvas unit covers, and finds the canvas
 * that governs an object. Screen-space canvases derive their scale from the screen and the
 * reference resolution, world-space ones from projecting their plane through the main camera on
 * each call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Unknown names fall back to ScaleWithScreenSize.
int scaleModeFromName(std::string_view s) {
    auto e = enumParse<CanvasScaleMode>(s);
    return static_cast<int>(e ? *e : CanvasScaleMode::ScaleWithScreenSize);
}
int renderModeFromName(std::string_view s) {
    auto e = enumParse<CanvasRenderMode>(s);
    return static_cast<int>(e ? *e : CanvasRenderMode::ScreenSpace);
}
}  // namespace

void Canvas::fields(FieldVisitor& v) {
    v.field("sortingOrder", sortingOrder);
    v.enumField("scaleMode", scaleMode, scaleModeFromName);
    v.field("referenceResolution", referenceResolution);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
    v.enumField("renderMode", renderMode, renderModeFromName);
}

// The outputs are written only on success; without a main camera, or with the origin not beyond
// the near plane, they stay untouched.
bool Canvas::worldProjection(glm::vec2& origin, float& pixelsPerUnit, float* depth) const {
    auto* cam = render::Camera::main();
    if (!cam) return false;
    const Transform& t = object()->transform();
    glm::vec3 o = cam->worldToScreen(t.toWorld(glm::vec3(0.0f)));
    if (o.z <= cam->nearClip) return false;
    // The panels face the camera, so the plane maps to the screen by a scale: measure it along the local x axis
    // (a unit there is a canvas unit).
    glm::vec3 x = cam->worldToScreen(t.toWorld(glm::vec3(1.0f, 0.0f, 0.0f)));
    glm::vec3 y = cam->worldToScreen(t.toWorld(glm::vec3(0.0f, 1.0f, 0.0f)));
    // Averages the screen lengths of a unit along x and y: 40 and 42 pixels give 41.
    float k = 0.5f * (glm::length(glm::vec2(x) - glm::vec2(o)) + glm::length(glm::vec2(y) - glm::vec2(o)));
    // Written as a negation so that NaN is rejected too.
    if (!(k > 0.0f)) return false;
    origin = glm::vec2(o);
    pixelsPerUnit = k;
    if (depth) *depth = o.z;
    return true;
}

bool Canvas::onScreen() const {
    if (!worldSpace()) return true;
    glm::vec2 o;
    float k;
    return worldProjection(o, k);
}

glm::vec2 Canvas::screenSize() const {
    if (auto* e = Engine::currentOrNull())
        return {static_cast<float>(e->device().screenWidth), static_cast<float>(e->device().screenHeight)};
    // With no engine the screen equals the reference, so scaling comes out as 1.
    return referenceResolution;
}

float Canvas::scaleFactor() const {
    if (worldSpace()) {
        glm::vec2 o;
        float k = 0.0f;
        return worldProjection(o, k) ? k : 1.0f;
    }
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
    glm::vec2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends in log space, so doubling and halving cancel out. A screen twice the reference width
    // at equal height gives 1 and 0; a match of 0.5 yields 2^0.5, about 1.41.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const {
    if (worldSpace()) {
        auto* rt = object()->get<RectTransform>();
        return rt ? rt->sizeDelta : glm::vec2(100.0f);
    }
    return screenSize() / scaleFactor();
}

Canvas* Canvas::nearest(const SceneObject* obj) {
    for (auto* o = obj; o; o = o->parent())
        if (auto* c = o->get<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

// Walks to the top without stopping, so the outermost enabled canvas wins, whereas nearest()
// returns the innermost.
Canvas* Canvas::root(const SceneObject* obj) {
    Canvas* found = nullptr;
    for (auto* o = obj; o; o = o->parent())
        if (auto* c = o->get<Canvas>(); c && c->enabled()) found = c;
    return found;
}

}  // namespace engine::ui
