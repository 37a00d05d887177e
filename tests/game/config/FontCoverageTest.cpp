/*
 * Checks each column of the shipped language table against the fonts chosen for that language. The
 * test loads all tables, gets the font chain for a column's language number, and loads that chain
 * once even if several languages use it. Each cell is split into code points by decodeUtf8(), and
 * each code point must have a glyph in at least one face of the chain.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/FontStack.h"
#include "game/config/RefDataMgr.h"
#include "game/config/RefLanguage.h"
#include "tests/support/GameFixture.h"

namespace {

// Expects well-formed UTF-8. The lead byte gives the length and the top bits, and each following
// byte adds six more. For C3 A9, C3 >> 5 is 6, so n is 2 and cp starts as 3; (3 << 6) | 0x29 gives
// U+00E9.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // The size check stops a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

class RenderFontCoverage : public testing_support::GameFixture {};

// Every character of every translation in the shipped language table has a glyph in the fonts the game picks
// for that language, so no text of the game shows as empty boxes.
TEST_F(RenderFontCoverage, EveryTranslatedTextHasGlyphs) {
    // Has to come first: with an empty table the loops below would pass without checking a
    // character.
    game::RefDataMgr::LoadAllNow();
    struct Column {
        const char* name;
        int language;
        // A pointer to member, so one loop can read a different cell of the same row for each
        // column.
        std::string game::RefLanguage::*cell;
    };
    const Column columns[] = {
        {"Key", 10, &game::RefLanguage::Key},     {"CN", 40, &game::RefLanguage::CN},
        {"DE", 15, &game::RefLanguage::DE},       {"ES", 34, &game::RefLanguage::ES},
        {"FR", 14, &game::RefLanguage::FR},       {"ID", 20, &game::RefLanguage::ID},
        {"IT", 21, &game::RefLanguage::IT},       {"JA", 22, &game::RefLanguage::JA},
        {"KO", 23, &game::RefLanguage::KO},       {"PT", 28, &game::RefLanguage::PT},
        {"RU", 30, &game::RefLanguage::RU},       {"TH", 36, &game::RefLanguage::TH},
        {"TR", 37, &game::RefLanguage::TR},       {"VI", 39, &game::RefLanguage::VI},
        {"ZH_TW", 41, &game::RefLanguage::ZH_TW},
    };
    std::map<std::string, std::shared_ptr<engine::render::FontStack>> loaded;  // one load per distinct chain
    for (auto& col : columns) {
        auto chain = engine::render::FontStack::defaultChain(col.language);
        // Path and face index together identify a font, since one file can hold several faces.
        std::string chainKey;
        for (auto& spec : chain) chainKey += spec.path + "#" + std::to_string(spec.faceIndex) + ";";
        // A new key yields a null pointer. Being a reference, the assignment below stores the
        // loaded stack in the map for later columns.
        auto& fonts = loaded[chainKey];
        if (!fonts) fonts = engine::render::FontStack::load(chain);
        // The skip returns from the test, so the columns after this one are not checked either.
        // The Key column, number 10, is exempt and is checked with whatever faces there are.
        if (fonts->faceCount() < 2 && col.language != 10)
            GTEST_SKIP() << "the fonts for " << col.name << " are not installed";
        int missing = 0;
        for (auto [key, row] : game::RefLanguage::cacheMap()) {
            for (char32_t cp : decodeUtf8(row.*col.cell)) {
                if (cp == ' ' || cp == '\\' || cp < 0x20) continue;
                bool found = false;
                for (int f = 0; f < fonts->faceCount() && !found; ++f) found = fonts->face(f)->hasGlyph(cp);
                // missing goes up only for a character that no face has. The first three are
                // reported with their text; the rest only count towards the total below, so a
                // missing script does not flood the output.
                if (!found && ++missing <= 3)
                    ADD_FAILURE() << col.name << ": no glyph for U+" << std::hex << static_cast<unsigned>(cp)
                                  << " in \"" << (row.*col.cell) << "\"";
            }
        }
        EXPECT_EQ(missing, 0) << col.name;
    }
}

}  // namespace
