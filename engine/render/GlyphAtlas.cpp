/*
 * Rasterizes glyphs on first request and packs them into square pages, left to right on shelves.
 * The result is cached; its pixels wait in the page's pending list for upload. Placement only
 * moves forward, so space is not reclaimed here.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

namespace engine::render {

namespace {
constexpr int kPad = 1;  // keeps linear filtering from bleeding a neighbour into a glyph
}  // namespace

const GlyphAtlas::Glyph& GlyphAtlas::glyph(const FontStack& fonts, int face, char32_t cp, int pixelSize) {
    // Face 1, size 16, 'A' gives 0x0100001000000041.
    std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(face) & 0xFFu) << 56) |
                        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize) & 0xFFFFFu) << 32) |
                        static_cast<std::uint64_t>(cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (face >= 0 && face < fonts.faceCount()) {
        GlyphBitmap bm = fonts.face(face)->rasterize(cp, static_cast<float>(pixelSize));
        // Guarantees that place() can fit the padded cell on an empty page.
        if (bm.width > 0 && bm.width + 2 * kPad <= pageSize_ && bm.height + 2 * kPad <= pageSize_) {
            // A 10x12 bitmap reserves 12x14; at cell (0,0) its pixels start at (1,1).
            place(bm.width + 2 * kPad, bm.height + 2 * kPad, g.page, g.x, g.y);
            g.x += kPad;
            g.y += kPad;
            g.width = bm.width;
            g.height = bm.height;
            g.left = bm.left;
            g.top = bm.top;
            Pending f{g.x, g.y, bm.width, bm.height, std::vector<std::uint8_t>(bm.coverage.size() * 4, 255)};
            // White with coverage as alpha: 128 becomes (255,255,255,128).
            for (size_t i = 0; i < bm.coverage.size(); ++i) f.rgba[i * 4 + 3] = bm.coverage[i];
            pages_[static_cast<size_t>(g.page)].pending.push_back(std::move(f));
        }
    }
    // Blank glyphs are cached too, sparing another rasterization.
    return glyphs_.emplace(key, g).first->second;
}

void GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    if (pages_.empty()) pages_.emplace_back();
    if (shelfX_ + w > pageSize_) {  // next shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    // Runs after the shelf step, which may have pushed shelfY_ too far down.
    if (shelfY_ + h > pageSize_) {  // next page
        pages_.emplace_back();
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
}

}  // namespace engine::render
