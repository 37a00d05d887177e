#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

// A glyph's coverage bitmap: rows top first, `left`/`top` from the pen on the baseline (top is up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

// One TrueType/OpenType face read with stb_truetype. Sizes are pixels per em.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null when the file is missing or not a font (a .ttc takes a face index).
    static std::shared_ptr<Font> load(const std::string& path, int faceIndex = 0);

    const std::string& path() const { return path_; }
    bool hasGlyph(char32_t codepoint) const;
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    float ascent(float size) const;
    float descent(float size) const;  // negative: below the baseline
    float lineHeight(float size) const;
    GlyphBitmap rasterize(char32_t codepoint, float size) const;

private:
    Font();
    struct Face;
    std::unique_ptr<Face> face_;
    std::string path_;
};

}  // namespace engine::render
