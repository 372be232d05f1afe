#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The entries of a skin package (".twskin", a zip archive) as read from its central directory.
struct SSkinPackageEntry {
    // The stored name; "\" separators are accepted as "/".
    std::string name;
    bool folder = false;
    // A symbolic link (Unix mode bits of the entry).
    bool link = false;
};

// Reads the directory of the package; false when the file is no zip archive.
bool listSkinPackage(const std::string& package, std::vector<SSkinPackageEntry>& entries);
// The content of the named entry; false when it cannot be read.
bool readSkinPackageEntry(const std::string& package, const std::string& name,
                          std::string& content);
// Whether the entry name stays inside the folder it is extracted to: relative, without a
// drive letter, without ".." and without empty or "." parts; "\" counts as "/".
bool isSafeSkinPackageName(const std::string& name);
// The name with "\" turned into "/".
std::string normalisedSkinPackageName(const std::string& name);
// Writes every file below the folder (ending with "/") into a new zip archive at target, each
// under its path relative to the folder with "/" separators, in name order. The archive is
// written beside the target and renamed over it when complete: a failure leaves an earlier
// target as it was. Links are not followed.
bool writeSkinPackageFile(const std::string& folder, const std::string& target);

// A new package folder "userskin_" + eight hexadecimal digits below the folder (ending with
// "/"); the new folder's path with "/", or empty when none could be made.
std::string newSkinPackageFolder(const std::string& root);
// Whether the setting General/"QuilmontSkin" is on (skins of the maker may be made and exported).
bool makerSkinsAllowed();
