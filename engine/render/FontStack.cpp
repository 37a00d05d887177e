/*
 * Builds a fallback chain of faces and measures text with it. defaultChain() lists the font files,
 * load() opens them and keeps those that work, and faceFor() is the lookup behind advance(). Chain
 * order is priority, and a face index counts the faces that loaded, not the specs, so a missing
 * file shifts the ones after it.
 */
#include "engine/render/FontStack.h"

#include <algorithm>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine::render {

namespace {

// A bold face from the Thai collection when there is one, else any face, else the folder's pattern (which
// then reports as missing).
std::string thaiFontPath() {
    namespace fs = std::filesystem;
    // With an error_code a missing folder ends the loop instead of throwing.
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(FontStack::kThaiFontDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".ttf") found.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(found.begin(), found.end());
    // Preference is the outer loop, so Loma-Bold wins over Garuda-Bold although it sorts later.
    for (const char* pref : {"Loma-Bold.ttf", "Garuda-Bold.ttf", "Bold.ttf"}) {
        for (const auto& f : found) {
            if (f.ends_with(pref)) return f;
        }
    }
    if (!found.empty()) return found.front();
    return std::string(FontStack::kThaiFontDir) + "/*.ttf";
}

}  // namespace

std::vector<FontSpec> FontStack::defaultChain(int language) {
    // Face order in the CJK collection: Japanese, Korean, Simplified Chinese, Traditional Chinese.
    int cjkFace = 2;
    if (language == 22)
        cjkFace = 0;
    else if (language == 23)
        cjkFace = 1;
    else if (language == 41)
        cjkFace = 3;
    // Latin goes first, so letters the CJK face also has are taken from it.
    return {{kLatinFont, 0}, {kCjkFont, cjkFace}, {thaiFontPath(), 0}};
}

std::shared_ptr<FontStack> FontStack::load(const std::vector<FontSpec>& chain) {
    auto stack = std::make_shared<FontStack>();
    // All faces load before any message, since a missing one may name a later face.
    std::vector<std::shared_ptr<Font>> loaded(chain.size());
    for (size_t i = 0; i < chain.size(); ++i) loaded[i] = Font::load(chain[i].path, chain[i].faceIndex);
    for (size_t i = 0; i < chain.size(); ++i) {
        if (loaded[i]) {
            stack->faces_.push_back(loaded[i]);
            continue;
        }
        // Name what will draw these glyphs instead: the next face that loaded, else the first one.
        std::string other;
        // With the middle of three missing this names the third; with the last missing, the loop
        // below names the first.
        for (size_t j = i + 1; j < chain.size() && other.empty(); ++j) {
            if (loaded[j]) other = chain[j].path;
        }
        for (size_t j = 0; j < i && other.empty(); ++j) {
            if (loaded[j]) other = chain[j].path;
        }
        if (other.empty()) other = "no font (text is measured but not drawn)";
        logInfo("[engine] font missing: " + chain[i].path + ", falling back to " + other);
    }
    return stack;
}

int FontStack::faceFor(char32_t cp) const {
    if (faces_.empty()) return -1;
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->hasGlyph(cp)) return static_cast<int>(i);
    }
    // No face has it, so the first one's missing glyph stands in.
    return 0;
}

float FontStack::advance(char32_t cp, float size) const {
    int f = faceFor(cp);
    if (f < 0) return fixed_.advance(cp, size);
    return faces_[static_cast<size_t>(f)]->advance(cp, size);
}

float FontStack::lineHeight(float size) const {
    return faces_.empty() ? fixed_.lineHeight(size) : faces_.front()->lineHeight(size);
}

float FontStack::ascent(float size) const {
    return faces_.empty() ? fixed_.ascent(size) : faces_.front()->ascent(size);
}

}  // namespace engine::render
