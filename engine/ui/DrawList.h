#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Canvas;

// A textured quad in screen pixels (origin bottom-left). Corners and uvs run bottom-left, top-left,
// top-right, bottom-right (triangles 0-1-2 and 0-2-3); a radial fill piece is a triangle that repeats its
// last corner. uv (0,0) is the sprite's bottom-left; the renderer maps it into the sprite's atlas rect.
struct DrawQuad {
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uvs{};
    std::string texture;    // the sprite's name
    glm::vec4 color{1.0f};  // alpha already multiplied by the canvas groups above
};

// A text element: the whole string with its element rect, and its lines laid out with the installed font
// metrics (the renderer may re-lay them out from the string with its own).
struct DrawText {
    std::string text;
    float fontSize = 0;  // screen pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    Rect rect;
    glm::vec4 color{1.0f};
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 192.0f / 255.0f};  // alpha multiplied like `color`'s
    float outlineWidth = 2.0f;                                  // screen pixels
    std::vector<TextLine> lines;
};

struct DrawItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    DrawQuad quad;
    DrawText text;
    // Scissor in screen pixels when `clipped` (the intersection of the masks above).
    Rect clip;
    bool clipped = false;
    int sortingOrder = 0;  // of the item's canvas
    int canvasIndex = 0;   // position of the canvas in draw order
    const SceneObject* source = nullptr;
};

// Back to front: canvases in draw order, and in each one the tree depth first (later siblings on top).
struct DrawList {
    std::vector<DrawItem> items;
    // The drawn canvases in draw order; an item's canvasIndex points here.
    std::vector<const Canvas*> canvases;

    // Where something drawn right over `obj` and its descendants goes: the index of the first item drawn after
    // them (a later sibling's, or a later canvas's). The place is the tree's: it does not need `obj` to draw
    // anything or to be active. items.size() when `obj` is under no drawn canvas.
    size_t endAfter(const SceneObject* obj) const;
};

}  // namespace engine::ui
