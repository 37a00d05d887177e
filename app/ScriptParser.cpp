#include "app/ScriptParser.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Text.h"
#include "game/core/PlayerActions.h"

namespace {

using Kind = ScriptCommand::Kind;

struct Word {
    std::string_view text;
    size_t end = 0;  // just past the word in the line
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<Word> splitWords(std::string_view s) {
    std::vector<Word> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) out.push_back({s.substr(start, i - start), i});
    }
    return out;
}

// What follows word `k`, trimmed: a text argument keeps its inner spaces.
std::string restAfter(std::string_view line, const std::vector<Word>& words, size_t k) {
    if (k >= words.size()) return {};
    return std::string(engine::text::trim(line.substr(words[k].end)));
}

bool fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

std::optional<long> wholeNumber(std::string_view word, long min, long max) {
    auto n = engine::text::parseLong(word);
    if (!n || *n < min || *n > max) return std::nullopt;
    return static_cast<long>(*n);
}

std::optional<double> number(std::string_view word, double min, double max) {
    auto d = engine::text::parseDouble(word);
    if (!d || !std::isfinite(*d) || *d < min || *d > max) return std::nullopt;
    return *d;
}

// "+S" or "-S" with S a plain number of seconds; the sign is part of the syntax, not of the number.
std::optional<double> signedSeconds(std::string_view word) {
    if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) return std::nullopt;
    const char next = word[1];
    if (next != '.' && (next < '0' || next > '9')) return std::nullopt;
    auto s = number(word.substr(1), 0.0, ScriptParser::kMaxClockSeconds);
    if (!s) return std::nullopt;
    return word[0] == '-' ? -*s : *s;
}

bool validPath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        std::string name;
        int index = 0;
        if (!ScriptParser::SplitSegment(path.substr(start, slash - start), name, index)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

bool knownAction(std::string_view name) {
    for (const std::string& entry : game::PlayerActions::List()) {
        const std::string_view listed = std::string_view(entry).substr(0, entry.find(' '));
        if (listed == name) return true;
    }
    return false;
}

bool parseCommand(std::string_view line, ScriptCommand& out, std::string& error, bool nested);

bool parseWords(std::string_view line, const std::vector<Word>& words, ScriptCommand& out, std::string& error,
                bool nested) {
    const std::string_view command = words[0].text;
    const size_t argc = words.size() - 1;
    const std::string rest = restAfter(line, words, 0);
    auto arg = [&](size_t i) { return words[i + 1].text; };

    if (command == "frames") {
        out.kind = Kind::Frames;
        auto n = argc == 1 ? wholeNumber(arg(0), 0, ScriptParser::kMaxFrames) : std::nullopt;
        if (!n) return fail(error, "expected a frame count from 0 to " + std::to_string(ScriptParser::kMaxFrames));
        out.count = *n;
        return true;
    }
    if (command == "wait") {
        out.kind = Kind::Wait;
        auto s = argc == 1 ? number(arg(0), 0.0, ScriptParser::kMaxWaitSeconds) : std::nullopt;
        if (!s) return fail(error, "expected seconds from 0 to " + engine::text::toText(ScriptParser::kMaxWaitSeconds));
        out.seconds = *s;
        return true;
    }
    if (command == "clock" || command == "restart") {
        out.kind = command == "clock" ? Kind::Clock : Kind::Restart;
        if (out.kind == Kind::Restart && argc == 0) return true;
        auto s = argc == 1 ? signedSeconds(arg(0)) : std::nullopt;
        if (!s) return fail(error, "expected +SECONDS or -SECONDS");
        out.seconds = *s;
        return true;
    }
    if (command == "focus") {
        out.kind = Kind::Focus;
        if (argc != 1 || (arg(0) != "lost" && arg(0) != "back")) return fail(error, "expected lost or back");
        out.lost = arg(0) == "lost";
        return true;
    }
    if (command == "quit") {
        out.kind = Kind::Quit;
        if (argc != 0) return fail(error, "quit takes nothing after it");
        return true;
    }
    if (command == "repeat") {
        out.kind = Kind::Repeat;
        if (nested) return fail(error, "a repeat cannot repeat a repeat");
        auto n = argc >= 2 ? wholeNumber(arg(0), 0, ScriptParser::kMaxRepeat) : std::nullopt;
        if (!n) return fail(error, "expected a count and a command");
        out.count = *n;
        ScriptCommand inner;
        if (!parseCommand(restAfter(line, words, 1), inner, error, true)) return false;
        out.inner.push_back(std::move(inner));
        return true;
    }
    // Commands whose argument is the rest of the line.
    struct TextCommand {
        std::string_view word;
        Kind kind;
        const char* expected;
    };
    static constexpr TextCommand kTextCommands[] = {
        {"profile", Kind::Profile, "expected a file"},
        {"expect-log", Kind::ExpectLog, "expected a text"},
        {"expect-no-log", Kind::ExpectNoLog, "expected a text"},
        {"screenshot", Kind::Screenshot, "expected a file name"},
        {"key", Kind::Key, "expected a key name"},
    };
    for (const TextCommand& t : kTextCommands)
        if (command == t.word) {
            out.kind = t.kind;
            if (rest.empty()) return fail(error, t.expected);
            out.text = rest;
            return true;
        }
    if (command == "click" || command == "expect-active" || command == "expect-inactive") {
        out.kind = command == "click" ? Kind::Click : command == "expect-active" ? Kind::ExpectActive
                                                                                 : Kind::ExpectInactive;
        if (rest.empty()) return fail(error, "expected a path");
        if (!validPath(rest)) return fail(error, "malformed path (empty name or bad [index])");
        out.text = rest;
        return true;
    }
    if (command == "expect-text") {
        out.kind = Kind::ExpectText;
        if (argc < 2) return fail(error, "expected PATH TEXT");
        if (!validPath(arg(0))) return fail(error, "malformed path (empty name or bad [index])");
        out.path = std::string(arg(0));
        out.text = restAfter(line, words, 1);
        return true;
    }
    if (command == "expect-pref") {
        out.kind = Kind::ExpectPref;
        if (argc < 3) return fail(error, "expected KEY OP VALUE");
        static constexpr std::string_view kOps[] = {"==", "!=", "<", "<=", ">", ">="};
        if (std::find(std::begin(kOps), std::end(kOps), arg(1)) == std::end(kOps))
            return fail(error, "unknown comparison " + std::string(arg(1)) + " (== != < <= > >=)");
        out.key = std::string(arg(0));
        out.op = std::string(arg(1));
        out.text = restAfter(line, words, 2);
        return true;
    }
    if (command == "drag") {
        out.kind = Kind::Drag;
        if (argc != 4 && argc != 5) return fail(error, "expected X1 Y1 X2 Y2 [FRAMES]");
        for (size_t i = 0; i < 4; ++i) {
            auto v = number(arg(i), -ScriptParser::kMaxPixel, ScriptParser::kMaxPixel);
            if (!v) return fail(error, "expected X1 Y1 X2 Y2 [FRAMES]: pixels from -1e6 to 1e6");
            out.points.push_back(*v);
        }
        out.count = 10;
        if (argc == 5) {
            auto n = wholeNumber(arg(4), 1, ScriptParser::kMaxDragFrames);
            if (!n)
                return fail(error, "expected a frame count from 1 to " + std::to_string(ScriptParser::kMaxDragFrames));
            out.count = *n;
        }
        return true;
    }
    if (command == "call") {
        out.kind = Kind::Call;
        if (argc == 0) return fail(error, "expected an action");
        if (!knownAction(arg(0))) return fail(error, "unknown action " + std::string(arg(0)) + " (see --help)");
        for (size_t i = 0; i < argc; ++i) out.args.emplace_back(arg(i));
        return true;
    }
    return fail(error, "unknown command");
}

bool parseCommand(std::string_view line, ScriptCommand& out, std::string& error, bool nested) {
    const std::vector<Word> words = splitWords(line);
    if (words.empty()) return fail(error, nested ? "expected a count and a command" : "expected a command");
    return parseWords(line, words, out, error, nested);
}

}  // namespace

bool ScriptParser::SplitSegment(std::string_view segment, std::string& name, int& index) {
    index = 0;
    name = std::string(segment);
    if (segment.empty()) return false;
    if (segment.back() != ']') return true;
    const size_t open = segment.rfind('[');
    if (open == std::string_view::npos) return true;
    auto n = engine::text::parseInt(segment.substr(open + 1, segment.size() - open - 2));
    if (!n || *n < 0 || open == 0) return false;
    name = std::string(segment.substr(0, open));
    index = *n;
    return true;
}

std::optional<ScriptCommand> ScriptParser::ParseLine(std::string_view line, std::string& error) {
    error.clear();
    line = engine::text::trim(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    // Control bytes have no place in a command; they are the sign of a damaged or binary file.
    for (char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) {
            error = "a control character in the line";
            return std::nullopt;
        }
    ScriptCommand command;
    if (!parseCommand(line, command, error, false)) return std::nullopt;
    return command;
}

ScriptParser::Script ScriptParser::Parse(std::string_view text) {
    Script script;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        std::string error;
        std::optional<ScriptCommand> command = ParseLine(line, error);
        const std::string shown(engine::text::trim(line));
        if (command)
            script.lines.push_back({number, shown, std::move(*command)});
        else if (!error.empty())
            script.problems.push_back({number, shown, std::move(error)});
    }
    return script;
}
