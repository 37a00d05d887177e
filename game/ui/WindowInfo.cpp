/*
 * Loads a window's settings from its template by field name, turning enum names into values with
 * two small parsers.
 */
#include "game/ui/WindowInfo.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

namespace {
int windowTypeFromName(std::string_view s) {
    auto e = engine::enumParse<WindowType>(s);
    // An unknown layer name becomes Normal, the lowest canvas, instead of failing the load.
    return static_cast<int>(e ? *e : WindowType::Normal);
}
int animTypeFromName(std::string_view s) {
    auto e = engine::enumParse<OpenAnimType>(s);
    // An unknown animation name becomes None for opening and closing alike.
    return static_cast<int>(e ? *e : OpenAnimType::None);
}
}  // namespace

void WindowInfo::fields(engine::FieldVisitor& v) {
    v.enumField("windowType", windowType, windowTypeFromName);
    v.enumField("openAnimType", openAnimType, animTypeFromName);
    v.enumField("closeAnimType", closeAnimType, animTypeFromName);
    v.field("animTime", animTime);
    v.field("closeOnEmpty", closeOnEmpty);
    v.field("mask", mask);
    v.field("defaultPos", defaultPos);
    v.field("openPos", openPos);
    v.field("group", group);
}

STRATA_REGISTER_COMPONENT(WindowInfo);

}  // namespace game
