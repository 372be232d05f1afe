/*
 * Builds a table of folders and rule kinds from a small set of facts about the machine. Gathering
 * the facts is separate from building, so makeBuiltInFolders depends on its argument alone, while
 * currentBuiltInFolderFacts reads the environment and the root folder. Paths enter the table
 * through addFolder, which normalises them and drops relative, empty or repeated ones.
 */
#include "kelvad/backup/BuiltInFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

void addFolder(SBuiltInFolders& table, int kind, const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return;
    }
    SBuiltInFolder folder{kind, withOneTrailingSlash(path)};
    // Compared after normalising: a TMPDIR of "/tmp/" and the fixed "/tmp" both become "/tmp/"
    // under kind 5 and give one entry, while ~/.cache stays under both 10 and 13.
    const bool listed = std::ranges::any_of(table.folders, [&](const SBuiltInFolder& other) {
        return other.kind == kind && other.path == folder.path;
    });
    if (!listed) {
        table.folders.push_back(std::move(folder));
    }
}

std::string environmentValue(const char* name) {
    const char* const value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string withOneTrailingSlash(std::string path) {
    if (path.empty()) {
        return path;
    }
    // Keeps the last character, so "//" ends as "/", while "/usr//" shrinks to "/usr" and gets its
    // single slash back below.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    if (path != "/") {
        path += '/';
    }
    return path;
}

SBuiltInFolders makeBuiltInFolders(const SBuiltInFolderFacts& facts) {
    SBuiltInFolders table;
    if (!facts.home.empty() && facts.home.front() == '/') {
        table.profile = withOneTrailingSlash(facts.home);
    }
    addFolder(table, 5, facts.tmpDir);
    addFolder(table, 5, "/tmp");
    addFolder(table, 5, "/var/tmp");
    for (const char* path : {"/usr", "/boot", "/bin", "/sbin"}) {
        addFolder(table, 6, path);
    }
    std::vector<std::string> libraries = facts.rootLibraryFolders;
    // Directory iteration has no fixed order; sorting keeps the table the same from run to run.
    std::ranges::sort(libraries);
    for (const std::string& name : libraries) {
        if (name.starts_with("lib") && name.find('/') == std::string::npos) {
            addFolder(table, 6, "/" + name);
        }
    }
    for (const char* path : {"/proc", "/sys", "/dev", "/run"}) {
        addFolder(table, 7, path);
    }
    addFolder(table, 8, facts.suiteTemporary);
    addFolder(table, 9, "/var/cache");
    if (!table.profile.empty()) {
        addFolder(table, 10, table.profile + ".cache");
        addFolder(table, 13, table.profile + ".cache");
    }
    return table;
}

SBuiltInFolderFacts currentBuiltInFolderFacts(const std::string& suiteTemporary) {
    SBuiltInFolderFacts facts;
    facts.home = environmentValue("HOME");
    facts.tmpDir = environmentValue("TMPDIR");
    facts.suiteTemporary = suiteTemporary;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/", error)) {
        const std::string name = entry.path().filename().string();
        std::error_code kindError;
        // is_directory follows symbolic links, so a root "lib" that links to a folder is listed
        // too.
        if (name.starts_with("lib") && entry.is_directory(kindError)) {
            facts.rootLibraryFolders.push_back(name);
        }
    }
    return facts;
}
