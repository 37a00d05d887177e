#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

class ScriptRunner;

// One checked line of a scenario script: the command and its arguments, already of the right kinds and in
// range, so running it never has to reject what it was given.
//
// The commands themselves are one table (ScriptCommand::Table): each entry carries the command's name, its
// argument usage and one-line description for --help, the check of its arguments the parser runs and the
// runner's handler. Adding a command is adding an entry.
struct ScriptCommand {
    enum class Kind {
        Frames,          // frames N
        Wait,            // wait SECONDS
        WaitFor,         // wait-for PATH SECONDS
        Clock,           // clock +S | clock -S
        Focus,           // focus lost | focus back
        Restart,         // restart [+S | -S]
        Repeat,          // repeat N COMMAND...
        Profile,         // profile FILE
        Quit,            // quit
        ExpectLog,       // expect-log TEXT
        ExpectNoLog,     // expect-no-log TEXT
        ExpectPref,      // expect-pref KEY OP VALUE
        ExpectActive,    // expect-active PATH
        ExpectInactive,  // expect-inactive PATH
        ExpectText,      // expect-text PATH TEXT
        Screenshot,      // screenshot FILE
        Click,           // click PATH
        Drag,            // drag X1 Y1 X2 Y2 [FRAMES]
        Key,             // key NAME
        Call,            // call ACTION ARGS...
        Ad,              // ad reward | close | fail | nofill
        Buy,             // buy ok | fail REASON | cancel | pending | deferred | crash
        Tap,             // tap PATH
    };

    // The words of a line after the command's name, as the check of its arguments sees them.
    struct Words {
        std::string_view line;               // the whole line, trimmed
        size_t nameEnd = 0;                  // just past the command's name in `line`
        std::vector<std::string_view> args;  // the words after the name
        std::vector<size_t> ends;            // just past each of `args` in `line`
        bool nested = false;                 // the command of a repeat

        size_t size() const { return args.size(); }
        std::string_view operator[](size_t i) const { return args[i]; }
        // What follows the first `k` arguments, trimmed: a text argument keeps its inner spaces.
        std::string rest(size_t k) const;
    };

    // A command of the script language: everything the parser, the runner and --help know of it.
    struct Entry {
        std::string_view name;
        std::string_view usage;        // its arguments, as --help shows them
        std::string_view description;  // one line, for --help
        Kind kind;
        // Checks the arguments and fills `out` (whose kind is already set); false with `error` when they are
        // wrong.
        bool (*parse)(const Words& words, ScriptCommand& out, std::string& error);
        // Runs a command that passed `parse`; false with `error` when the line fails.
        bool (ScriptRunner::*run)(const ScriptCommand& command, std::string& error);
    };

    // Every command, in the order --help lists them.
    static std::span<const Entry> Table();
    // The command named `name`, or null.
    static const Entry* Find(std::string_view name);
    // The table's entry of this command's kind.
    const Entry& entry() const;

    Kind kind = Kind::Quit;
    long count = 0;              // frames, repeat's times, drag's frames
    double seconds = 0;          // wait; clock and restart: signed
    bool lost = false;           // focus lost
    int outcome = 0;             // ad: the next outcome, as its place in reward, close, fail, nofill
    std::vector<double> points;  // drag: X1 Y1 X2 Y2
    // The single text argument: a path, a file, a key name, a log text, expect-text's TEXT, expect-pref's VALUE.
    std::string text;
    std::string path;                  // expect-text's PATH
    std::string key, op;               // expect-pref; buy: the outcome and, for fail, its reason in `text`
    std::vector<std::string> args;     // call: the action, then its arguments
    std::vector<ScriptCommand> inner;  // repeat: the repeated command
};
