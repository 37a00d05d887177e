#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace testing_support {

struct ProgramRun {
    int code = -1;       // the exit code; -1 when the program did not exit by itself
    std::string errors;  // everything it wrote to stderr
    // The non-empty lines of `errors`.
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        size_t start = 0;
        while (start < errors.size()) {
            size_t end = errors.find('\n', start);
            if (end == std::string::npos) end = errors.size();
            if (end > start) out.push_back(errors.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
};

// Runs the game with `args` (already quoted for the shell), its standard output dropped.
inline ProgramRun runProgram(const std::string& args) {
    const std::string cmd = std::string(STRATA_BINARY) + " " + args + " 2>&1 >/dev/null";
    ProgramRun run;
    FILE* out = ::popen(cmd.c_str(), "r");
    if (!out) return run;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) run.errors += buf.data();
    const int status = ::pclose(out);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// `s` in single quotes for the shell.
inline std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace testing_support
