/*
 * Replays a ui::DrawList on a Renderer in list order, translating each item into a quad or text
 * command with its own clip. Quads name sprites, which textureFor resolves to a path, loads once
 * and keeps by name until the destructor releases them. That release goes through the renderer, so
 * it must outlive the painter.
 */
#include "engine/render/DrawListPainter.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine::render {

DrawListPainter::DrawListPainter(Renderer& renderer, SpriteResolver resolver)
    : renderer_(renderer), resolver_(std::move(resolver)) {}

DrawListPainter::~DrawListPainter() {
    for (auto& [name, id] : textures_) {
        if (id != 0) renderer_.releaseTexture(id);
    }
}

// An id of 0 has two meanings, told apart by ok: an empty name is a plain quad to draw untextured,
// a failed load is a quad to skip. Failures are cached too, so a missing picture is looked up and
// logged once, not every frame.
TextureId DrawListPainter::textureFor(const std::string& sprite, bool& ok) {
    ok = true;
    if (sprite.empty()) return 0;
    auto it = textures_.find(sprite);
    if (it == textures_.end()) {
        std::string path = resolver_ ? resolver_(sprite) : std::string();
        TextureId id = path.empty() ? 0 : renderer_.loadTexture(path);
        if (id == 0) logDebug("[engine] sprite not drawn, no picture for " + sprite);
        it = textures_.emplace(sprite, id).first;
    }
    ok = it->second != 0;
    return it->second;
}

void DrawListPainter::paint(const ui::DrawList& list) { paint(list, 0, list.items.size()); }

void DrawListPainter::paint(const ui::DrawList& list, size_t begin, size_t end) {
    // For a list of 5 items, the range 3 to 9 paints items 3 and 4.
    end = std::min(end, list.items.size());
    for (size_t i = begin; i < end; ++i) {
        const ui::DrawItem& item = list.items[i];
        ClipRect clip{item.clipped, item.clip};
        if (item.kind == ui::DrawItem::Kind::Quad) {
            bool ok = true;
            TextureId tex = textureFor(item.quad.texture, ok);
            if (!ok) continue;
            QuadCmd q;
            q.corners = item.quad.corners;
            q.uvs = item.quad.uvs;
            q.texture = tex;
            q.colour = item.quad.color;
            q.clip = clip;
            renderer_.drawQuad(q);
        } else {
            TextCmd t;
            t.text = item.text.text;
            t.size = item.text.fontSize;
            t.rect = item.text.rect;
            t.alignment = item.text.alignment;
            t.wrap = item.text.wrap;
            t.colour = item.text.color;
            t.outline = item.text.outline;
            t.outlineColour = item.text.outlineColor;
            t.outlineWidth = item.text.outlineWidth;
            t.clip = clip;
            renderer_.drawText(t);
        }
    }
}

}  // namespace engine::render
