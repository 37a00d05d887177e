#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine::render {

using TextureId = std::uint32_t;  // 0 is the built-in white texture

// How a texture's colour relates to its alpha. Quads with either mode batch together.
enum class AlphaMode { Straight, Premultiplied };

// Scissor in screen pixels, origin bottom-left. Disabled = the whole target.
struct ClipRect {
    bool enabled = false;
    ui::Rect rect;
};

// A quad in screen pixels, origin bottom-left. Corners and uvs run bottom-left, top-left, top-right,
// bottom-right (triangles 0-1-2 and 0-2-3). uv (0,0) is the texture's bottom-left.
struct QuadCmd {
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uvs{glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
    TextureId texture = 0;
    glm::vec4 colour{1.0f};  // straight RGBA 0..1, multiplied with the texture
    AlphaMode alpha = AlphaMode::Straight;
    ClipRect clip;

    // An axis-aligned rect with the whole texture.
    static QuadCmd rect(const ui::Rect& r, glm::vec4 colour, TextureId texture = 0) {
        QuadCmd q;
        q.corners = {r.min, glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)};
        q.colour = colour;
        q.texture = texture;
        return q;
    }
};

// A text run laid out left to right in `rect`, breaking lines at "\n" and, when wrapping, at spaces to
// fit the width. `font` 0 is the default fallback chain. Colour tags ("<color=#RRGGBB[AA]>...</color>")
// take no room and draw their stretch in their colour (alpha times `colour`'s). With `outline` the glyphs
// are first drawn in `outlineColour`, shifted `outlineWidth` pixels each way, under the fill.
struct TextCmd {
    std::string text;  // UTF-8
    int font = 0;
    float size = 24;  // pixels
    ui::Rect rect;
    ui::TextAlignment alignment = ui::TextAlignment::UpperLeft;
    bool wrap = true;
    glm::vec4 colour{1.0f};
    ClipRect clip;
    bool outline = false;
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 192.0f / 255.0f};
    float outlineWidth = 2.0f;
};

struct CameraPass;  // SceneRenderer.h

// The drawing backend. One frame: beginFrame, any number of draws (later draws on top), endFrame.
// readPixels returns the last finished frame. Nothing here throws.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(int width, int height, glm::vec4 clearColour) = 0;
    virtual void drawQuad(const QuadCmd& quad) = 0;
    virtual void drawText(const TextCmd& text) = 0;
    // One camera's 3D pass, drawn with depth over what is drawn so far (backends without 3D ignore it).
    virtual void drawPass(const CameraPass& /*pass*/) {}
    virtual void endFrame() = 0;
    // The frame's RGBA8 pixels, rows top first. Empty where the backend has no pixels.
    virtual Image readPixels() = 0;

    // Straight-alpha RGBA8, rows top first. 0 when it cannot be made.
    virtual TextureId uploadTexture(const Image& image) = 0;
    virtual void releaseTexture(TextureId id) = 0;
    // A PNG file through stb_image; 0 when it cannot be read.
    TextureId loadTexture(const std::string& path) {
        Image img = loadImage(path);
        return img.empty() ? 0 : uploadTexture(img);
    }
};

}  // namespace engine::render
