#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"

namespace engine::render {

// Turns the interface toolkit's draw list into renderer calls, back to front. Each sprite is one
// texture (uv 0..1 over the whole picture), loaded from the file the resolver names on first use and
// kept until the painter goes. An item with no texture name draws with white; a sprite whose file is
// missing draws nothing (one Debug line), like an image with no sprite.
class DrawListPainter {
public:
    using SpriteResolver = std::function<std::string(const std::string& spriteName)>;

    DrawListPainter(Renderer& renderer, SpriteResolver resolver);
    ~DrawListPainter();
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    // Draws into the frame the caller has begun: the whole list, or its items [begin, end) (clamped to it).
    void paint(const ui::DrawList& list);
    void paint(const ui::DrawList& list, size_t begin, size_t end);

private:
    // 0 with `ok` false when the sprite cannot be drawn.
    TextureId textureFor(const std::string& sprite, bool& ok);
    Renderer& renderer_;
    SpriteResolver resolver_;
    std::unordered_map<std::string, TextureId> textures_;  // 0 = known missing
};

}  // namespace engine::render
