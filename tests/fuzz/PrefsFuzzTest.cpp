#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "game/config/RefDataMgr.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Mutator.h"
#include "tests/support/ShippedGame.h"

namespace {

using testing_support::Mutator;

// A realistic profile: the end of the last world, as a scenario prepares it, plus the other values the start-up
// readers check, so that mutations reach every one of them.
std::string baseProfile() {
    std::ifstream in(std::string(STRATA_ASSETS_DIR) +
                     "/../tests/scenarios/offscreen/profiles/last_world_one_level_short.prefs");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
    text +=
        "Diamond string 42\n"
        "CurLanguage int 22\n"
        "CURRENT_FLOOR int 199\n"
        "Factory_FACTORY_COIN_KEY20 string 1234\n"
        "Factory_FACTORY_COIN_KEY1 int 99\n"
        "FLOOR_ANTIQUE_161_17 int 3\n"
        "FLOOR_LEVEL_1_1 int 25\n";
    return text;
}

// Beside the Mutator's byte-level edits, edits that keep the line shape and change one value or kind, so the
// readers see well-formed lines with bad contents, not only lines the profile format drops.
std::string mutateValues(Mutator& m, const std::string& profile) {
    std::vector<std::string> lines;
    std::istringstream in(profile);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    static const char* kinds[] = {"int", "float", "string"};
    const auto& tokens = Mutator::nastyTokens();
    const int edits = 1 + m.below(6);
    for (int e = 0; e < edits && !lines.empty(); ++e) {
        std::string& line = lines[static_cast<size_t>(m.below(static_cast<int>(lines.size())))];
        std::istringstream words(line);
        std::string key, kind, value;
        words >> key >> kind >> value;
        switch (m.below(4)) {
        case 0: kind = kinds[m.below(3)]; break;
        case 1: value = tokens[static_cast<size_t>(m.below(static_cast<int>(tokens.size())))]; break;
        case 2: value = std::to_string(static_cast<int64_t>(m.rng()()) >> m.below(63)); break;
        default:
            kind = kinds[m.below(3)];
            value = tokens[static_cast<size_t>(m.below(static_cast<int>(tokens.size())))];
            break;
        }
        line = key + " " + kind + " " + value;
    }
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

class PrefsFuzzTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RefDataMgr::LoadAllNow();
    }
};

// Every reader of saved values on tens of thousands of mutated values: no crash, no hang, a sound result, and
// exactly one log line for each rejected value (the entry aborts otherwise).
TEST_F(PrefsFuzzTest, SavedValueReadersTakeMutatedValues) {
    const std::vector<std::string> seeds = {"0",    "25",    "1234567890123", "2.5", "-1",
                                            "1e15", "1e250", "NaN",           "abc", "2147483647"};
    for (const auto& s : seeds) fuzz::SavedValue(s);
    for (const auto& t : Mutator::nastyTokens()) fuzz::SavedValue(t);
    Mutator m(20250310);
    for (int i = 0; i < 40000; ++i) fuzz::SavedValue(m.mutate(seeds[static_cast<size_t>(i) % seeds.size()], 3));
}

// The managers' start-up readers on mutated whole profiles: every value the game holds afterwards is sound and
// every rejected value gave its one line.
TEST_F(PrefsFuzzTest, StartUpReadersTakeMutatedProfiles) {
    const std::string base = baseProfile();
    fuzz::PrefsProfile(base);
    Mutator m(20250311);
    for (int i = 0; i < 2000; ++i) fuzz::PrefsProfile(i % 2 == 0 ? m.mutate(base, 6) : mutateValues(m, base));
}

// The whole game started on mutated profiles reaches play.
TEST(PrefsFuzzStartUp, WholeGameStartsOnMutatedProfiles) {
    const std::string base = baseProfile();
    Mutator m(77);
    for (int i = 0; i < 150; ++i) {
        const std::string input = i % 2 == 0 ? m.mutate(base, 6) : mutateValues(m, base);
        auto app = testing_support::makeShippedGame(static_cast<uint64_t>(i + 1));
        auto& prefs = app->engine().prefs();
        std::istringstream lines(input);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string key, kind, value;
            if (!(words >> key >> kind >> value)) continue;
            if (kind == "int") {
                if (auto v = engine::text::parseLong(value)) prefs.setLong(key, *v);
            } else if (kind == "float") {
                if (auto v = engine::text::parseDouble(value)) prefs.setFloat(key, static_cast<float>(*v));
            } else if (kind == "string") {
                prefs.setString(key, value);
            }
        }
        for (int f = 0; f < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++f)
            app->frame(1.0 / 60.0);
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main) << input;
        for (int f = 0; f < 5; ++f) app->frame(1.0 / 60.0);
    }
}

// Mutated store files either load or are moved aside; the store takes writes either way.
TEST(PrefsFuzzStore, MutatedStoreFilesLoadOrAreMovedAside) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "strata-store-base-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string path = tmpl + "/prefs.db";
    {
        auto prefs = engine::Prefs::openFile(path);
        ASSERT_NE(prefs, nullptr);
        prefs->setString("Gold", "123456789");
        prefs->setString("Diamond", "42");
        prefs->setLong("FLOOR_LEVEL_1_1", 25);
        prefs->setFloat("FARM_COLLECT_DIAMOND", 2.5f);
        for (int i = 0; i < 40; ++i) prefs->setLong("CEOLv_" + std::to_string(i), i);
        prefs->flush();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string base((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(tmpl);
    ASSERT_GT(base.size(), 100u);

    fuzz::PrefsStore(base);
    fuzz::PrefsStore("");
    Mutator m(4242);
    for (int i = 0; i < 300; ++i) fuzz::PrefsStore(m.mutate(base, 3));
}

}  // namespace
