#pragma once
// The folders that the built-in exclusions keep out of every backup on this system: the
// temporary folders, the installed system, the kernel's virtual file systems, the suite's own
// temporary folder and the caches, each under the rule kind that stands for it, and the
// user's profile (home) folder that per-user rules are made relative to.

#include <string>
#include <vector>

struct SBuiltInFolder {
    int kind = 0;
    // An absolute path with one trailing "/".
    std::string path;
};

struct SBuiltInFolders {
    // The user's home folder with one trailing "/"; empty when unknown.
    std::string profile;
    // In the order their rules are added.
    std::vector<SBuiltInFolder> folders;
};

// What the folder table is made of, so that it can be built for any machine.
struct SBuiltInFolderFacts {
    // $HOME, $TMPDIR as set (either may be empty).
    std::string home;
    std::string tmpDir;
    // The suite's own temporary folder; empty when there is none.
    std::string suiteTemporary;
    // The names of the folders at the root that begin with "lib" (lib, lib64, ...).
    std::vector<std::string> rootLibraryFolders;
};

// The table: kind 5 $TMPDIR, /tmp, /var/tmp; 6 /usr, /boot, /bin, /sbin and the root's lib
// folders; 7 /proc, /sys, /dev, /run; 8 the suite's temporary folder; 9 /var/cache; 10 and 13
// ~/.cache. Relative or empty paths are left out, and a
// folder is listed once per kind.
SBuiltInFolders makeBuiltInFolders(const SBuiltInFolderFacts& facts);

// The facts of this machine: the environment and the root folder's entries.
SBuiltInFolderFacts currentBuiltInFolderFacts(const std::string& suiteTemporary);

// The path with exactly one trailing "/" (the empty path stays empty).
std::string withOneTrailingSlash(std::string path);
