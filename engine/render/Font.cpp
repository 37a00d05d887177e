/*
 * Opens one font face through stb_truetype and answers glyph lookups, metrics and coverage bitmaps
 * from it. load() comes first: it maps or reads the file into Face, sets up stbtt_fontinfo over
 * those bytes and keeps the vertical metrics in font units. The const queries then scale font
 * units to pixels for the size asked, and stb_truetype reads the tables from the same bytes on
 * each call, so these must stay in place as long as the Font lives.
 */
#include "engine/render/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::render {

// The font file is mapped, not read: a fallback face (a whole CJK collection is some 20 MB) is looked up for a few
// code points, and only the pages of the tables read that way come into memory. Where the file cannot be mapped it
// is read whole.
struct Font::Face {
    // Points into either the mapping or `bytes`, and `info` keeps this pointer.
    const unsigned char* data = nullptr;
    size_t size = 0;
    void* mapped = nullptr;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    ~Face() {
        if (mapped) munmap(mapped, size);
    }
    bool open(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // mmap refuses a length of zero, and anything but a regular file goes to the stream below.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                mapped = m;
                size = static_cast<size_t>(st.st_size);
                data = static_cast<const unsigned char*>(m);
            }
        }
        ::close(fd);
        // The mapping outlives the closed descriptor; null here means the file was not mapped.
        if (data) return true;
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        data = bytes.data();
        // An empty file still returns true here; load() turns it down by its size.
        size = bytes.size();
        return true;
    }
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path, int faceIndex) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    Face& f = *font->face_;
    if (!f.open(path) || f.size < 12) return nullptr;
    // Negative for an index the file lacks; a plain font has index 0 only.
    int offset = stbtt_GetFontOffsetForIndex(f.data, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data, offset)) return nullptr;
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    return font;
}

// Divides size by the units per em: at size 20 and 2048 units, an advance of 1024 becomes 10
// pixels.
static float scaleOf(const stbtt_fontinfo& info, float size) { return stbtt_ScaleForMappingEmToPixels(&info, size); }

// Glyph index 0 is the missing glyph.
bool Font::hasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) != 0; }

float Font::advance(char32_t cp, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(cp), &adv, &lsb);
    return static_cast<float>(adv) * scaleOf(face_->info, size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right))) *
           scaleOf(face_->info, size);
}

float Font::ascent(float size) const { return static_cast<float>(face_->ascent) * scaleOf(face_->info, size); }
float Font::descent(float size) const { return static_cast<float>(face_->descent) * scaleOf(face_->info, size); }
// descent is negative, so subtracting it adds: 1900 - (-500) + 0 gives 2400 units.
float Font::lineHeight(float size) const {
    return static_cast<float>(face_->ascent - face_->descent + face_->lineGap) * scaleOf(face_->info, size);
}

GlyphBitmap Font::rasterize(char32_t cp, float size) const {
    GlyphBitmap g;
    float s = scaleOf(face_->info, size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.left = x0;
    // stb_truetype's y grows downward, so a box starting at y0 = -14 has its top 14 above the
    // baseline.
    g.top = -y0;
    if (g.width <= 0 || g.height <= 0) {
        g.width = g.height = 0;
        return g;
    }
    g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
    stbtt_MakeCodepointBitmap(&face_->info, g.coverage.data(), g.width, g.height, g.width, s, s, static_cast<int>(cp));
    return g;
}

}  // namespace engine::render
