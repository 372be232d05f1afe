#pragma once
// Test helpers around desktop entries: running a program with a changed environment and
// reading its output, checking an entry with desktop-file-validate and reading it back the way
// the desktop does (read_entry.py beside this file).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace desktoptest {

struct SRun {
    // The exit status, or -1 when the program did not end normally.
    int status = -1;
    // Standard output and error together.
    std::string output;
};

// Runs the program (argv[0] is its path) without a shell, with the environment of the test
// and the given "NAME=value" settings on top.
inline SRun run(const std::vector<std::string>& argv,
                const std::vector<std::string>& settings = {}) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text(*variable);
        bool replaced = false;
        for (const std::string& setting : settings) {
            replaced = replaced || text.compare(0, setting.find('=') + 1, setting, 0,
                                                setting.find('=') + 1) == 0;
        }
        if (!replaced) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& variable : environment) {
        env.push_back(variable.data());
    }
    env.push_back(nullptr);

    SRun result;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
            result.output.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeEnds[0]);
    return result;
}

// desktop-file-validate's verdict: its exit status and what it said.
inline SRun validate(const std::string& file) {
    return run({"/usr/bin/desktop-file-validate", file});
}

// The records read_entry.py prints: the name; the Exec words; the icon; the window class;
// NoDisplay; the MIME types; then per action its id, name and Exec words.
inline std::vector<std::vector<std::string>> readEntry(const std::string& script,
                                                       const std::string& file) {
    const SRun read = run({"/usr/bin/python3", script, file});
    std::vector<std::vector<std::string>> records;
    if (read.status != 0) {
        records.push_back({"read_entry.py failed: " + read.output});
        return records;
    }
    records.emplace_back();
    std::string field;
    for (const char c : read.output) {
        if (c == '\x1e' || c == '\x1f') {
            records.back().push_back(field);
            field.clear();
            if (c == '\x1e') {
                records.emplace_back();
            }
        } else {
            field += c;
        }
    }
    records.back().push_back(field);
    return records;
}

}  // namespace desktoptest
