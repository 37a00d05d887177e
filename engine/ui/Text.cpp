/*
 * Lists the text element's fields for a visitor, with the inherited colour and hit flag visited
 * right after the text, and turns enum names into values.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// An unknown name gives UpperLeft, so a bad template value still yields a usable alignment.
int alignmentFromName(std::string_view s) {
    auto e = enumParse<TextAlignment>(s);
    return static_cast<int>(e ? *e : TextAlignment::UpperLeft);
}
// Unknown names fall back to Overflow, which drops no lines.
int overflowFromName(std::string_view s) {
    auto e = enumParse<TextOverflow>(s);
    return static_cast<int>(e ? *e : TextOverflow::Overflow);
}
}  // namespace

void Text::fields(FieldVisitor& v) {
    v.field("text", text);
    Graphic::fields(v);
    v.field("fontSize", fontSize);
    v.enumField("alignment", alignment, alignmentFromName);
    v.field("wrap", wrap);
    v.enumField("verticalOverflow", verticalOverflow, overflowFromName);
    v.field("lineSpacing", lineSpacing);
    v.field("outline", outline);
    v.field("outlineColor", outlineColor);
    v.field("outlineWidth", outlineWidth);
    v.field("bestFit", bestFit);
    v.field("minFontSize", minFontSize);
}

}  // namespace engine::ui
