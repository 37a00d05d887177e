#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

namespace {
int scaleModeFromName(std::string_view s) {
    auto e = enumParse<CanvasScaleMode>(s);
    return static_cast<int>(e ? *e : CanvasScaleMode::ScaleWithScreenSize);
}
}  // namespace

void Canvas::fields(FieldVisitor& v) {
    v.field("sortingOrder", sortingOrder);
    v.enumField("scaleMode", scaleMode, scaleModeFromName);
    v.field("referenceResolution", referenceResolution);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
}

glm::vec2 Canvas::screenSize() const {
    if (auto* e = Engine::currentOrNull())
        return {static_cast<float>(e->device().screenWidth), static_cast<float>(e->device().screenHeight)};
    return referenceResolution;
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
    glm::vec2 screen = screenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Canvas* Canvas::nearest(const SceneObject* obj) {
    for (auto* o = obj; o; o = o->parent())
        if (auto* c = o->get<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Canvas* Canvas::root(const SceneObject* obj) {
    Canvas* found = nullptr;
    for (auto* o = obj; o; o = o->parent())
        if (auto* c = o->get<Canvas>(); c && c->enabled()) found = c;
    return found;
}

}  // namespace engine::ui
