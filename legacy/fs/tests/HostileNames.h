#pragma once
// Names that a Linux folder may hold and the disc forms treat specially ('\\', ':', a leading
// "c:", the other characters Joliet forbids, a changed name that meets a valid one, trailing
// dots, no extension, dotless names at and past the Joliet length, level-2 names that collide at
// 31 characters, characters outside the basic plane), and a tree of files of those names, each
// with bytes of its own: the image tests and the compilation page's tests build it.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"

namespace hostilenames {

// The source tree, relative UTF-8 paths. Every file's bytes are its own.
inline std::vector<std::string> treeNames() {
    const std::string smile = "\xF0\x9F\x98\x80";
    std::vector<std::string> names = {
        "d\\e.txt",
        "e.txt",
        "c:x.txt",
        "x.txt",
        "c:\\dir\\y.txt",
        "c:report",
        "name.",
        "name",
        "two..",
        "limits",
        "Makefile",
        std::string(64, 'n'),
        std::string(65, 'm'),
        "smile" + smile + ".txt",
        smile + smile,
        "c:/inner.txt",
        "c:/c:inner.txt",
        "dir./in.txt",
        "dir./" + std::string(63, 'q') + smile,
        // Joliet replaces these characters; the changed name takes the counter, never the
        // name that was valid already.
        "a*b",
        "a_b",
        "star*.txt",
        "star_.txt",
        "colon:name",
        "back\\slash",
        "q?.txt",
        "semi;colon.txt",
        "x:y/in.txt",
        "x:y/x*y",
    };
    for (int i = 0; i < 12; ++i) {
        char name[64];
        // Level 2 keeps 27 characters of the base and ".TXT": all twelve collide there.
        std::snprintf(name, sizeof name, "level_two_identifier_collide_%02d.txt", i);
        names.push_back(name);
        // 31 characters without extension: level 2 keeps 30 and a dot.
        std::snprintf(name, sizeof name, "level_two_dotless_identifier_%02d", i);
        names.push_back(name);
    }
    return names;
}

inline std::map<std::string, std::string> makeTree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    int k = 0;
    for (const std::string& name : treeNames()) {
        std::string bytes;
        for (int i = 0; i <= k % 5; ++i) {
            bytes += "bytes of " + name + "\n";
        }
        bytes += std::string(static_cast<size_t>(k * 97 % 3000), static_cast<char>('a' + k % 26));
        tooltest::writeFile(root / name, bytes);
        files[name] = bytes;
        ++k;
    }
    return files;
}

}  // namespace hostilenames
