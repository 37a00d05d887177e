#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/FontMetrics.h"

namespace engine::render {

struct FontSpec {
    std::string path;
    int faceIndex = 0;
};

// A fallback chain of faces: each code point is drawn and measured with the first face that has it (the
// first face when none has it). Implements the toolkit's FontMetrics, so layout uses the real advances.
// Line height and ascent come from the first face. An empty chain measures like FixedFontMetrics and
// draws nothing.
class FontStack : public ui::FontMetrics {
public:
    // Loads each spec in order. A missing or unreadable file logs one Info line
    // "[engine] font missing: <path>, falling back to <other>" and is left out.
    static std::shared_ptr<FontStack> load(const std::vector<FontSpec>& chain);
    // The chain for a system language (Device numbering): DejaVu Sans Bold, Noto CJK (the face matching
    // Japanese, Korean, Simplified or Traditional Chinese) and a Thai face.
    static std::vector<FontSpec> defaultChain(int language);

    static constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kCjkFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr const char* kThaiFontDir = "/usr/share/fonts/truetype/tlwg";

    int faceCount() const { return static_cast<int>(faces_.size()); }
    const Font* face(int i) const { return faces_[static_cast<size_t>(i)].get(); }
    // Index of the face that draws `codepoint`; -1 when the chain is empty.
    int faceFor(char32_t codepoint) const;

    float advance(char32_t codepoint, float fontSize) const override;
    float lineHeight(float fontSize) const override;
    float ascent(float fontSize) const override;

private:
    std::vector<std::shared_ptr<Font>> faces_;
    ui::FixedFontMetrics fixed_;
};

}  // namespace engine::render
