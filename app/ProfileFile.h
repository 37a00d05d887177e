#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"

// A prepared player's saved keys, one a line: "KEY int|float|string VALUE" ('#' starts a comment; a string value
// is the rest of the line, inner spaces kept). Scenarios and benchmarks start games from such files.
class ProfileFile {
public:
    using Values = std::vector<std::pair<std::string, engine::Prefs::Value>>;

    // Every line of the file at `path`, checked whole: on the first bad line (or an unreadable file) `error` names
    // the file and line and the result is false, so a caller writes nothing of a bad profile.
    static bool Read(const std::string& path, Values& values, std::string& error);
};
