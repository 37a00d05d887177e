// Seeded fuzzing of the scenario-script parser with mutated copies of the shipped scenarios: the same cases on
// every run, tens of thousands of them in a few seconds, without starting a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ScriptParser.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/Mutator.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> shippedScenarios() {
    const fs::path root = fs::path(STRATA_ASSETS_DIR).parent_path() / "tests" / "scenarios";
    std::vector<std::pair<std::string, std::string>> out;
    for (const fs::path& dir : {root, root / "offscreen"})
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".txt") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                out.emplace_back(entry.path().filename().string(), text.str());
            }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ScriptFuzzTest, TheShippedScenariosAreAcceptedWhole) {
    const auto scenarios = shippedScenarios();
    ASSERT_FALSE(scenarios.empty());
    for (const auto& [name, text] : scenarios) {
        SCOPED_TRACE(name);
        const ScriptParser::Script script = ScriptParser::Parse(text);
        EXPECT_FALSE(script.lines.empty());
        for (const auto& p : script.problems) ADD_FAILURE() << p.number << ": " << p.text << ": " << p.error;
    }
}

// A long scenario is mutated a window of lines at a time, walking the windows over the whole file: each parse
// costs a window, not the file, and every line is still met.
std::vector<std::string> windowsOf(const std::string& text, size_t linesPerWindow) {
    std::vector<std::string> out(1);
    size_t lines = 0;
    for (char c : text) {
        out.back() += c;
        if (c == '\n' && ++lines % linesPerWindow == 0) out.emplace_back();
    }
    if (out.back().empty() && out.size() > 1) out.pop_back();
    return out;
}

TEST(ScriptFuzzTest, MutatedScenariosAreReadOrRejectedWithAMessage) {
    constexpr int kMutationsPerScenario = 4000;
    size_t rejected = 0;
    uint64_t seed = 0x5c417;
    for (const auto& [name, whole] : shippedScenarios()) {
        SCOPED_TRACE(name);
        testing_support::Mutator mutator(seed++);
        const std::vector<std::string> windows = windowsOf(whole, 60);
        for (int i = 0; i < kMutationsPerScenario; ++i) {
            const std::string& text = windows[static_cast<size_t>(i) % windows.size()];
            const std::string mutated = mutator.mutate(text, 6);
            fuzz::ScenarioScript(mutated);
            rejected += ScriptParser::Parse(mutated).problems.size();
        }
    }
    // The mutations reach the rejecting paths, not only comments and free text.
    EXPECT_GT(rejected, 0u);
}

TEST(ScriptFuzzTest, NastyTokensInEveryArgumentAreReadOrRejected) {
    const char* templates[] = {
        "frames @",
        "wait @",
        "clock +@",
        "clock @",
        "restart -@",
        "restart @",
        "repeat @ frames 1",
        "repeat 2 wait @",
        "repeat 2 @",
        "drag @ 0 10 10",
        "drag 0 0 10 10 @",
        "expect-pref Gold @ 5",
        "expect-pref Gold == @",
        "click Win/@/btn",
        "expect-active @",
        "expect-text @ coin",
        "expect-text Win/btn @",
        "call add-coin @",
        "call @",
        "focus @",
        "@ 5",
        "@",
        "quit @",
        "key @",
    };
    std::string all;
    for (const char* t : templates)
        for (const std::string& token : testing_support::Mutator::nastyTokens()) {
            std::string line(t);
            line.replace(line.find('@'), 1, token);
            SCOPED_TRACE(line);
            fuzz::ScenarioScript(line);
            all += line + "\n";
        }
    fuzz::ScenarioScript(all);
}

TEST(ScriptFuzzTest, RandomBytesAreRejectedWithAMessage) {
    testing_support::Mutator mutator(0xb17e5);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(static_cast<size_t>(mutator.below(400)), '\0');
        for (char& c : bytes) c = static_cast<char>(mutator.rng()() & 0xff);
        fuzz::ScenarioScript(bytes);
    }
}

}  // namespace
