#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// A text element of the interface. The design-time text comes from its template. fontSize is in canvas
// units; the rect bounds the lines (wrap breaks them to its width, verticalOverflow may drop lines).
class Text : public Graphic {
    STRATA_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    TextOverflow verticalOverflow = TextOverflow::Overflow;
    float lineSpacing = 1.0f;
    // A dark rim around the glyphs keeps the text readable over busy pictures. Width in screen pixels.
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 192.0f / 255.0f};
    float outlineWidth = 2.0f;
    // Shrinks the font, down to minFontSize, until the text fits its rect (see fitFontSize).
    bool bestFit = false;
    int minFontSize = 10;

    TextLayoutParams layoutParams(float scale) const {
        return {static_cast<float>(fontSize) * scale, alignment, wrap, verticalOverflow, lineSpacing};
    }
    void fields(FieldVisitor& v) override;
};

}  // namespace engine::ui
