#pragma once
// The check of a Blu-ray Video folder (the folder that holds BDMV and CERTIFICATE) against the
// layout players expect, and the disc layout written from it with the chosen repairs: names in
// the expected letter case, missing backup copies made from what they mirror.
//
// Paths are relative to the chosen folder, "/"-separated, without a trailing "/". On a file
// system that tells letter cases apart an item exists when an entry matches it ignoring case;
// its exact spelling decides whether it has the wrong case; of two entries that differ only in
// case the exact one wins.

#include <filesystem>
#include <string>
#include <vector>

namespace bdmv {

struct SBackupItem {
    bool folder = false;
    // The missing backup copy and the item it copies.
    std::string path;
    std::string source;
    friend bool operator==(const SBackupItem&, const SBackupItem&) = default;
};

struct SFolderCheck {
    bool folderExists = false;
    std::vector<std::string> missingFolders;
    std::vector<std::string> missingFiles;
    std::vector<std::string> caseFolders;
    std::vector<std::string> caseFiles;
    std::vector<SBackupItem> missingBackups;

    bool hasProblems() const;
    // Nothing of the layout's nine folders and two files is there: no Blu-ray Video folder.
    bool layoutAbsent() const;
};

// Checks the folder: the layout's items, then the backup mirrors.
SFolderCheck checkFolder(const std::filesystem::path& folder);

// One entry of the disc: its path on the disc and, for a file, the local file it is read from.
struct SDiscEntry {
    std::string path;
    bool folder = false;
    std::filesystem::path source;
    friend bool operator==(const SDiscEntry&, const SDiscEntry&) = default;
};

// The disc's BDMV and CERTIFICATE trees as found in the folder, parents before children in
// the folders' name order; with fixCase the items of check's case lists get their expected
// spelling, with createBackups the missing backup items are added from their sources. False
// (why in error) when a backup cannot be placed because a file stands where its folder goes.
bool discLayout(const std::filesystem::path& folder, const SFolderCheck& check, bool fixCase,
                bool createBackups, std::vector<SDiscEntry>& entries, std::string& error);

}  // namespace bdmv
