#pragma once

#include <string>
#include <vector>

// One checked line of a scenario script: the command and its arguments, already of the right kinds and in
// range, so running it never has to reject what it was given.
struct ScriptCommand {
    enum class Kind {
        Frames,          // frames N
        Wait,            // wait SECONDS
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
    };

    Kind kind = Kind::Quit;
    long count = 0;           // frames, repeat's times, drag's frames
    double seconds = 0;       // wait; clock and restart: signed
    bool lost = false;        // focus lost
    std::vector<double> points;  // drag: X1 Y1 X2 Y2
    // The single text argument: a path, a file, a key name, a log text, expect-text's TEXT, expect-pref's VALUE.
    std::string text;
    std::string path;             // expect-text's PATH
    std::string key, op;          // expect-pref
    std::vector<std::string> args;  // call: the action, then its arguments
    std::vector<ScriptCommand> inner;  // repeat: the repeated command
};
