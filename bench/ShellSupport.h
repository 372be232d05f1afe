#pragma once
// Running the peer tools of a benchmark through the shell.

#include <cstdlib>
#include <string>

namespace benchshell {

// The text as one single-quoted shell word.
inline std::string quote(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// True when the command exits with 0.
inline bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

}  // namespace benchshell
