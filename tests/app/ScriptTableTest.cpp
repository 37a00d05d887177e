// The table of script commands, and the help that lists it with the player actions.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "app/ScriptCommand.h"
#include "app/ScriptParser.h"
#include "game/core/PlayerActions.h"

namespace {

using Kind = ScriptCommand::Kind;

// Everything `strata --help` writes to its standard output.
std::string helpText() {
    FILE* out = ::popen((std::string(STRATA_BINARY) + " --help 2>/dev/null").c_str(), "r");
    if (!out) return {};
    std::string text;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) text += buf.data();
    EXPECT_EQ(::pclose(out), 0);
    return text;
}

// The line of `text` that starts (after its indent) with `start`, or nothing.
std::string lineStarting(const std::string& text, const std::string& start) {
    for (size_t at = text.find("  " + start); at != std::string::npos; at = text.find("  " + start, at + 1)) {
        if (at != 0 && text[at - 1] != '\n') continue;
        return text.substr(at, text.find('\n', at) - at);
    }
    return {};
}

TEST(ScriptTableTest, EveryKindHasOneEntryAndEveryNameFindsIt) {
    std::set<std::string_view> names;
    for (const ScriptCommand::Entry& entry : ScriptCommand::Table()) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_TRUE(names.insert(entry.name).second) << "a second entry of that name";
        EXPECT_EQ(ScriptCommand::Find(entry.name), &entry);
        EXPECT_TRUE(entry.parse && entry.run);
        EXPECT_FALSE(entry.description.empty());
    }
    // A kind without its own entry would run as another command.
    for (int k = 0; k <= static_cast<int>(Kind::Buy); ++k) {
        ScriptCommand c;
        c.kind = static_cast<Kind>(k);
        EXPECT_EQ(c.entry().kind, c.kind) << "kind " << k;
    }
    EXPECT_EQ(ScriptCommand::Find("frmes"), nullptr);
}

TEST(ScriptTableTest, ALineRunsAsTheEntryOfItsName) {
    // One well-formed line per command: the parser takes the kind from the entry its first word names.
    const char* lines[] = {
        "frames 1",
        "wait 1",
        "wait-for A/b[1] 5",
        "clock +1",
        "focus lost",
        "restart",
        "quit",
        "expect-log a",
        "expect-no-log a",
        "expect-pref K == 1",
        "expect-active A/b",
        "expect-inactive A",
        "expect-text A t",
        "call collect",
        "click A/b[1]",
        "tap A/b[1]",
        "drag 1 2 3 4",
        "screenshot a.png",
        "key Escape",
        "repeat 2 frames 1",
        "profile p.prefs",
        "ad nofill",
        "buy fail PaymentDeclined",
    };
    std::set<std::string_view> covered;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        std::string error;
        auto c = ScriptParser::ParseLine(line, error);
        ASSERT_TRUE(c) << error;
        const std::string_view name = std::string_view(line).substr(0, std::string_view(line).find(' '));
        EXPECT_EQ(&c->entry(), ScriptCommand::Find(name));
        covered.insert(name);
    }
    for (const ScriptCommand::Entry& entry : ScriptCommand::Table())
        EXPECT_TRUE(covered.contains(entry.name)) << "no sample line for " << entry.name;
}

TEST(ScriptTableTest, HelpListsEveryCommandWithItsUsageAndEveryAction) {
    const std::string help = helpText();
    ASSERT_FALSE(help.empty());
    for (const ScriptCommand::Entry& entry : ScriptCommand::Table()) {
        const std::string usage = std::string(entry.name) + (entry.usage.empty() ? "" : " " + std::string(entry.usage));
        const std::string line = lineStarting(help, usage + " ");
        EXPECT_FALSE(line.empty()) << "no help line for " << usage << "\n" << help;
        EXPECT_NE(line.find(entry.description), std::string::npos) << line;
    }
    // The actions follow the commands, each with its usage.
    const size_t actions = help.find("Scenario actions");
    ASSERT_NE(actions, std::string::npos) << help;
    for (const std::string& action : game::PlayerActions::List())
        EXPECT_NE(help.find("\n  " + action + "\n", actions), std::string::npos) << action;
}

}  // namespace
