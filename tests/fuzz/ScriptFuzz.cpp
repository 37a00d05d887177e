/*
 * Feeds arbitrary bytes to the scenario-script parser and aborts when a result breaks what its
 * users rely on, so a fuzzer or a test sees a crash. The input is first parsed whole: accepted
 * lines and problems are walked as one sequence by line number, and the fields of each accepted
 * command are checked. The same bytes are then cut at line feeds and parsed line by line, and both
 * readings must agree on how many lines were accepted and rejected.
 */
#include "tests/fuzz/FuzzEntries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ScriptParser.h"

namespace {

using Kind = ScriptCommand::Kind;

[[noreturn]] void broken(int line, const std::string& what) {
    std::fprintf(stderr, "fuzz::ScenarioScript: line %d: %s\n", line, what.c_str());
    std::abort();
}

// NaN and both infinities fail, and the limit itself passes. The sign is ignored, so a caller that
// needs a non-negative value tests that separately.
bool finiteWithin(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

// What a runner may take for granted about an accepted command.
void checkCommand(int line, const ScriptCommand& c, bool nested) {
    switch (c.kind) {
    case Kind::Frames:
        if (c.count < 0 || c.count > ScriptParser::kMaxFrames) broken(line, "frame count out of range");
        break;
    case Kind::Wait:
    case Kind::WaitFor:
        if (!finiteWithin(c.seconds, ScriptParser::kMaxWaitSeconds) || c.seconds < 0) broken(line, "bad wait");
        if (c.kind == Kind::WaitFor && c.text.empty()) broken(line, "a wait-for without a path");
        break;
    case Kind::Clock:
    case Kind::Restart:
        // Unlike a wait, a clock move may be negative, so only its size is bounded.
        if (!finiteWithin(c.seconds, ScriptParser::kMaxClockSeconds)) broken(line, "bad clock move");
        break;
    case Kind::Repeat:
        if (nested) broken(line, "a repeat inside a repeat");
        if (c.count < 0 || c.count > ScriptParser::kMaxRepeat) broken(line, "repeat count out of range");
        if (c.inner.size() != 1) broken(line, "a repeat without exactly one command");
        // The count test above must come first, since front() needs an element. With nested set,
        // another Repeat aborts, so the recursion goes one level deep at most.
        checkCommand(line, c.inner.front(), true);
        break;
    case Kind::Drag:
        if (c.points.size() != 4) broken(line, "a drag without four coordinates");
        for (double p : c.points)
            if (!finiteWithin(p, ScriptParser::kMaxPixel)) broken(line, "a drag coordinate out of range");
        if (c.count < 1 || c.count > ScriptParser::kMaxDragFrames) broken(line, "drag frames out of range");
        break;
    case Kind::Call:
        if (c.args.empty() || c.args.front().empty()) broken(line, "a call without an action");
        break;
    case Kind::ExpectPref:
        if (c.key.empty() || c.op.empty() || c.text.empty()) broken(line, "an expect-pref missing a part");
        break;
    case Kind::ExpectText:
        if (c.path.empty() || c.text.empty()) broken(line, "an expect-text missing a part");
        break;
    case Kind::Profile:
    case Kind::ExpectLog:
    case Kind::ExpectNoLog:
    case Kind::ExpectActive:
    case Kind::ExpectInactive:
    case Kind::Screenshot:
    case Kind::Click:
    case Kind::Tap:
    case Kind::Key:
        if (c.text.empty()) broken(line, "a command without its argument");
        break;
    case Kind::Ad:
        if (c.outcome < 0 || c.outcome > 3) broken(line, "an ad outcome out of range");
        break;
    case Kind::Buy:
        // Text must be present exactly when the key is "fail": "fail" with no text aborts, and so
        // does another key with text.
        if (c.key.empty() || (c.key == "fail") == c.text.empty()) broken(line, "a buy without its outcome");
        break;
    case Kind::Focus:
    case Kind::Quit: break;
    }
}

}  // namespace

void fuzz::ScenarioScript(std::string_view data) {
    const ScriptParser::Script script = ScriptParser::Parse(data);
    size_t next = 0;  // lines and problems come in line order, each line at most once
    int lastLine = 0;
    auto inOrder = [&](int number) {
        if (number <= lastLine) broken(number, "lines out of order or repeated");
        lastLine = number;
    };
    size_t problem = 0;
    while (next < script.lines.size() || problem < script.problems.size()) {
        const bool takeLine =
            problem >= script.problems.size() ||
            (next < script.lines.size() && script.lines[next].number < script.problems[problem].number);
        if (takeLine) {
            const auto& l = script.lines[next++];
            inOrder(l.number);
            checkCommand(l.number, l.command, false);
        } else {
            const auto& p = script.problems[problem++];
            inOrder(p.number);
            // Every rejected line says why.
            if (p.error.empty()) broken(p.number, "a rejected line without a message");
        }
    }
    // The line-by-line reading agrees with the whole-script one: the runner and the check reject alike.
    size_t start = 0;
    int number = 0;
    size_t accepted = 0, rejected = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos) end = data.size();
        ++number;
        std::string error;
        // A false return with an empty error counts on neither side, so such a line must appear in
        // neither list of the whole-script reading.
        if (ScriptParser::ParseLine(data.substr(start, end - start), error))
            ++accepted;
        else if (!error.empty())
            ++rejected;
        // Steps over the line feed, so a final one starts no extra line: "a\n" is one piece.
        start = end + 1;
    }
    if (accepted != script.lines.size() || rejected != script.problems.size())
        broken(number, "the line-by-line reading disagrees with the whole-script one");
}
