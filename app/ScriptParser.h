#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

// Reads scenario scripts: one command per line, '#' at the start of a line begins a comment. Every line of a
// script is checked before the first frame runs, so a typo far down a long scenario fails at once; the
// runner runs only lines that passed here. The commands and the checks of their arguments are the entries of
// ScriptCommand::Table. Runs no game and touches no file.
class ScriptParser {
public:
    // Bounds of the numbers a line may carry: far beyond any scenario, and small enough that frame counts and
    // clock offsets stay exact.
    static constexpr long kMaxFrames = 100'000'000;
    static constexpr double kMaxWaitSeconds = 10'000'000.0;
    static constexpr double kMaxClockSeconds = 10'000'000'000.0;
    static constexpr long kMaxRepeat = 1'000'000;
    static constexpr long kMaxDragFrames = 100'000;
    static constexpr double kMaxPixel = 1'000'000.0;

    struct Line {
        int number = 0;    // from 1
        std::string text;  // trimmed, as written
        ScriptCommand command;
    };
    struct Problem {
        int number = 0;
        std::string text;
        std::string error;  // never empty
    };
    struct Script {
        std::vector<Line> lines;
        std::vector<Problem> problems;
    };

    // Every command line of `text`, and every line that is not one, with what is wrong with it.
    static Script Parse(std::string_view text);
    // One line. Blank and comment lines give nothing and leave `error` empty; a malformed line gives
    // nothing and says why in `error`.
    static std::optional<ScriptCommand> ParseLine(std::string_view line, std::string& error);

    // One command (blank and comment lines are not commands): its name picks the table's entry, whose check
    // of the arguments fills `out`. `nested`: the command a repeat repeats.
    static bool ParseCommand(std::string_view line, ScriptCommand& out, std::string& error, bool nested);

    // A path segment "name" or "name[i]" (the i-th, from 0, of the same-named siblings). False for an empty
    // segment or a malformed index.
    static bool SplitSegment(std::string_view segment, std::string& name, int& index);
};
