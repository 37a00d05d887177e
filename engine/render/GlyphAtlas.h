#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/FontStack.h"

namespace engine::render {

// Glyph bitmaps packed on demand into square RGBA pages (white, alpha = coverage), shelf by shelf.
// Page rows run in texture order: row 0 is v = 0. The atlas keeps no picture of its pages: each starts as the
// backend's texture of `kEmpty` texels, and the glyphs placed on it since the backend last looked wait in `pending`
// for their upload.
class GlyphAtlas {
public:
    struct Glyph {
        int page = -1;                            // -1: nothing to draw (a space, or no font)
        int x = 0, y = 0, width = 0, height = 0;  // in the page
        int left = 0, top = 0;                    // from the pen on the baseline, top up
    };
    // Empty texels are white with no alpha, so filtering at a glyph's edge does not darken it.
    static constexpr std::uint8_t kEmpty[4] = {255, 255, 255, 0};
    // A glyph's texels (its padding aside), rows top first, to be written at (x, y) of its page.
    struct Pending {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    struct Page {
        std::vector<Pending> pending;
    };

    explicit GlyphAtlas(int pageSize = 1024) : pageSize_(pageSize) {}

    // The glyph of `codepoint` in face `face` of `fonts` at `pixelSize`, rasterised on first use.
    const Glyph& glyph(const FontStack& fonts, int face, char32_t codepoint, int pixelSize);

    int pageSize() const { return pageSize_; }
    std::vector<Page>& pages() { return pages_; }
    const std::vector<Page>& pages() const { return pages_; }

private:
    void place(int w, int h, int& page, int& x, int& y);
    int pageSize_;
    std::vector<Page> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
};

}  // namespace engine::render
