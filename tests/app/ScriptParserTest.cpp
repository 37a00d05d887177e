// The scenario-script parser: what each command accepts, and the message for what it refuses.
#include <gtest/gtest.h>

#include <string>

#include "app/ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

// For a bad line ParseLine returns no command and puts the reason in `error`; both halves are
// checked.
TEST(ScriptParserTest, MalformedLinesAreRefusedWithWhatWasExpected) {
    struct Case {
        // A std::string because the last case holds a zero byte, where a C string would end. Its
        // length is given by hand: 12 characters up to the "a", the zero byte and the "b" make 14.
        std::string line;
        const char* message;
    };
    // Each message is only a part of the full one. Several lines sit just past a limit: 100000001
    // frames is one too many, and "wait 1e308" is still a finite number but out of range, while
    // 1e309 does not fit a double at all. In "repeat 2 frames x" the message is that of the inner
    // command.
    const Case cases[] = {
        {"frmes 5", "unknown command"},
        {"frames", "expected a frame count"},
        {"frames -1", "expected a frame count"},
        {"frames 1e308", "expected a frame count"},
        {"frames 5 6", "expected a frame count"},
        {"frames 100000001", "expected a frame count from 0 to 100000000"},
        {"wait NaN", "expected seconds"},
        {"wait inf", "expected seconds"},
        {"wait 1e309", "expected seconds"},
        {"wait 1e308", "expected seconds from 0 to"},
        {"wait -0.5", "expected seconds"},
        {"clock 5", "expected +SECONDS or -SECONDS"},
        {"clock +-5", "expected +SECONDS or -SECONDS"},
        {"clock +nan", "expected +SECONDS or -SECONDS"},
        {"clock -1e300", "expected +SECONDS or -SECONDS"},
        {"restart 60", "expected +SECONDS or -SECONDS"},
        {"focus sideways", "expected lost or back"},
        {"focus lost now", "expected lost or back"},
        {"quit now", "quit takes nothing after it"},
        {"repeat 2", "expected a count and a command"},
        {"repeat x call add-diamond 1", "expected a count and a command"},
        {"repeat 2 repeat 2 frames 1", "a repeat cannot repeat a repeat"},
        {"repeat 2 frames x", "expected a frame count"},
        {"repeat 2000000 frames 1", "expected a count and a command"},
        {"expect-pref Gold", "expected KEY OP VALUE"},
        {"expect-pref Gold =~ 5", "unknown comparison =~"},
        {"expect-log", "expected a text"},
        {"click", "expected a path"},
        {"click Win//btn", "malformed path"},
        {"click Win/btn/", "malformed path"},
        {"click Floors/Floor[x]/btn", "malformed path"},
        {"click Floors/Floor[-1]/btn", "malformed path"},
        {"tap", "expected a path"},
        {"tap Win//robber", "malformed path"},
        {"expect-active Win/[0]", "malformed path"},
        {"expect-inactive", "expected a path"},
        {"expect-text Win/txt", "expected PATH TEXT"},
        {"expect-text Win//txt 5", "malformed path"},
        {"ad", "expected reward, close, fail or nofill"},
        {"ad skip", "expected reward, close, fail or nofill"},
        {"ad reward close", "expected reward, close, fail or nofill"},
        {"drag 1 2 3", "expected X1 Y1 X2 Y2 [FRAMES]"},
        {"drag 1 2 3 inf", "expected X1 Y1 X2 Y2 [FRAMES]"},
        {"drag 1 2 3 1e7", "expected X1 Y1 X2 Y2 [FRAMES]"},
        {"drag 1 2 3 4 0", "expected a frame count from 1 to"},
        {"drag 1 2 3 4 2.5", "expected a frame count from 1 to"},
        {"call", "expected an action"},
        {"call no.such.action 1", "unknown action no.such.action"},
        {"buy", "expected ok, fail REASON, cancel, pending, deferred or crash"},
        {"buy maybe", "expected ok, fail REASON"},
        {"buy fail", "expected fail with UserCancelled, PaymentDeclined"},
        {"buy fail Declined", "expected fail with UserCancelled"},
        {"buy fail PaymentDeclined now", "expected fail with"},
        {"buy ok twice", "ok takes nothing after it"},
        {"frames\x01 5", "a control character"},
        {std::string("expect-log a\0b", 14), "a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // New for each case, so a message left by the line before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(ScriptParser::ParseLine(c.line, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScriptParserTest, WellFormedLinesCarryTheirArguments) {
    std::string error;
    // A refused line is recorded as a failure and gives a default command, so the checks after it
    // still run instead of reading an empty optional.
    auto parse = [&](const char* line) {
        auto c = ScriptParser::ParseLine(line, error);
        EXPECT_TRUE(c) << line << ": " << error;
        return c.value_or(ScriptCommand{});
    };
    EXPECT_EQ(parse("frames 60").count, 60);
    // Spaces around the line are ignored.
    EXPECT_DOUBLE_EQ(parse("  wait 0.5  ").seconds, 0.5);
    EXPECT_DOUBLE_EQ(parse("clock -3600").seconds, -3600.0);
    // The sign is required but the leading zero is not. A bare restart, below, means a shift of 0
    // seconds.
    EXPECT_DOUBLE_EQ(parse("restart +.5").seconds, 0.5);
    EXPECT_DOUBLE_EQ(parse("restart").seconds, 0.0);
    EXPECT_TRUE(parse("focus lost").lost);
    EXPECT_FALSE(parse("focus back").lost);

    // The value is the rest of the line taken as it stands: both spaces in "two  words" survive.
    const ScriptCommand pref = parse("expect-pref SomeNote == two  words");
    EXPECT_EQ(pref.key, "SomeNote");
    EXPECT_EQ(pref.op, "==");
    EXPECT_EQ(pref.text, "two  words");

    // The first space ends the path; the text after it may hold spaces of its own.
    const ScriptCommand text = parse("expect-text Win_MainWindow/Root/txtGold 1.5 K");
    EXPECT_EQ(text.kind, Kind::ExpectText);
    EXPECT_EQ(text.path, "Win_MainWindow/Root/txtGold");
    EXPECT_EQ(text.text, "1.5 K");

    // A click keeps its path in `text`, while expect-text above uses `path`, because its `text`
    // holds the expected words.
    EXPECT_EQ(parse("click Factory_1_1(Clone)/Floors/Floor_1(Clone)[1]/Root").text,
              "Factory_1_1(Clone)/Floors/Floor_1(Clone)[1]/Root");
    EXPECT_EQ(parse("expect-inactive Win_MainWindow/Root").kind, Kind::ExpectInactive);

    // Without a fifth number a drag takes 10 frames.
    const ScriptCommand drag = parse("drag 270 100 270 500");
    EXPECT_EQ(drag.points, (std::vector<double>{270, 100, 270, 500}));
    EXPECT_EQ(drag.count, 10);
    EXPECT_EQ(parse("drag 0 0 1 1 3").count, 3);

    // The action's name is the first argument, and its values stay strings.
    const ScriptCommand call = parse("call add-coin 1234");
    EXPECT_EQ(call.args, (std::vector<std::string>{"add-coin", "1234"}));

    const ScriptCommand declined = parse("buy fail PaymentDeclined");
    EXPECT_EQ(declined.kind, Kind::Buy);
    EXPECT_EQ(declined.key, "fail");
    EXPECT_EQ(declined.text, "PaymentDeclined");
    EXPECT_EQ(parse("buy crash").key, "crash");

    // The count belongs to the repeat; the repeated command is already parsed and sits in `inner`.
    const ScriptCommand repeat = parse("repeat 3 call add-diamond 7");
    ASSERT_EQ(repeat.inner.size(), 1u);
    EXPECT_EQ(repeat.count, 3);
    EXPECT_EQ(repeat.inner.front().kind, Kind::Call);

    // Blank and comment lines are neither commands nor problems.
    for (const char* quiet : {"", "   ", "# a comment", "  # indented comment", "\r"}) {
        // No command comes back here either, so only the empty `error` tells a quiet line from a
        // refused one.
        EXPECT_FALSE(ScriptParser::ParseLine(quiet, error)) << quiet;
        EXPECT_TRUE(error.empty()) << quiet;
    }
}

TEST(ScriptParserTest, AWholeScriptNamesEveryBadLineWithItsNumber) {
    const ScriptParser::Script script =
        ScriptParser::Parse("frames 60\r\n# comment\n\ncall add-coin 5\nfrmes 3\nwait forever\nquit\n");
    ASSERT_EQ(script.lines.size(), 3u);
    EXPECT_EQ(script.lines[0].number, 1);
    // The carriage return that ends the first line is not part of its text.
    EXPECT_EQ(script.lines[0].text, "frames 60");
    EXPECT_EQ(script.lines[2].number, 7);
    ASSERT_EQ(script.problems.size(), 2u);
    EXPECT_EQ(script.problems[0].number, 5);
    EXPECT_EQ(script.problems[0].text, "frmes 3");
    EXPECT_EQ(script.problems[1].number, 6);
    EXPECT_NE(script.problems[1].error.find("expected seconds"), std::string::npos);
}

}  // namespace
