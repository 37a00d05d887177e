/*
 * Turns script text into checked commands: Parse cuts it into lines, ParseLine drops blanks and
 * comments, and ParseCommand splits words and runs the check from the command table. A bad line is
 * recorded and parsing goes on, so one pass gathers the problems of the whole script.
 */
#include "app/ScriptParser.h"

#include "engine/text/Text.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ScriptParser::ParseCommand(std::string_view line, ScriptCommand& out, std::string& error, bool nested) {
    ScriptCommand::Words words;
    words.line = line;
    words.nested = nested;
    std::string_view name;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Only blanks were left at the end of the line; without this an empty word would be added.
        if (i == start) continue;
        if (name.empty()) {
            name = line.substr(start, i - start);
            words.nameEnd = i;
        } else {
            words.args.push_back(line.substr(start, i - start));
            words.ends.push_back(i);
        }
    }
    if (name.empty()) {
        error = nested ? "expected a count and a command" : "expected a command";
        return false;
    }
    const ScriptCommand::Entry* entry = ScriptCommand::Find(name);
    if (!entry) {
        error = "unknown command";
        return false;
    }
    // Has to come before the check, as the one shared by clock and restart reads the kind.
    out.kind = entry->kind;
    return entry->parse(words, out, error);
}

// Splits `Item[2]` into `Item` and 2; without a closing bracket at the end the whole segment is
// the name and the index is 0. `[2]` fails for want of a name, and so does a negative index.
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
    // An empty result with an empty error means a line to skip, so text left from an earlier call
    // would turn a comment into a problem.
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
    if (!ParseCommand(line, command, error, false)) return std::nullopt;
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
        // Steps over the newline; on the last line this passes the end and stops the loop.
        start = end + 1;
        // Skipped lines count as well, so reported numbers match the script.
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
