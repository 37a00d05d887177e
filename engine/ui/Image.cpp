/*
 * Loads an image's sprite when the component is created, sizes the image from it, and lists the
 * fields that templates set. The path is what gets visited under the name "sprite", so the fields
 * have to be filled in before creation for the load to find it.
 */
#include "engine/ui/Image.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// An unknown type name falls back to Simple.
int imageTypeFromName(std::string_view s) {
    auto e = enumParse<ImageType>(s);
    return static_cast<int>(e ? *e : ImageType::Simple);
}
int fillMethodFromName(std::string_view s) {
    auto e = enumParse<FillMethod>(s);
    return static_cast<int>(e ? *e : FillMethod::Horizontal);
}
}  // namespace

// Does nothing without a sprite. The rect is resized through setSize, so its anchors stay as they
// are.
void Image::setNativeSize() {
    if (!sprite) return;
    size = {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    if (object())
        if (auto* rt = object()->get<RectTransform>()) rt->setSize(size);
}

void Image::onCreate() {
    // A sprite assigned beforehand wins over the path, and an empty path is a valid image without
    // a sprite, so neither case warns.
    if (sprite || spritePath.empty()) return;
    if (auto* e = Engine::currentOrNull()) sprite = e->assets().loadSprite(spritePath);
    if (!sprite) logWarning("[engine] image: no sprite at " + spritePath);
}

void Image::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v.field("sprite", spritePath);
    v.field("size", size);
    v.enumField("type", type, imageTypeFromName);
    v.field("border", border);
    v.enumField("fillMethod", fillMethod, fillMethodFromName);
    v.field("fillOrigin", fillOrigin);
    v.field("fillClockwise", fillClockwise);
    v.field("fillAmount", fillAmount);
}

}  // namespace engine::ui
