#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Ptr.h"

namespace vanto::archive::zip {
class CZipReader;
class CZipFileObject;
}  // namespace vanto::archive::zip

// The entries of a skin package (".twskin", a zip archive) as read from its central directory.
struct SSkinPackageEntry {
    // The stored name; "\" separators are accepted as "/".
    std::string name;
    bool folder = false;
    // A symbolic link (Unix mode bits of the entry).
    bool link = false;
    // The entry's place in the directory.
    std::size_t index = 0;
};

// A skin package opened once: its directory is read through the framework's zip reader,
// which indexes the entries, so reading every entry reads the directory once; each entry's
// data is checked against the size and CRC-32 its directory record gives. One thread at a
// time.
class CSkinPackageReader {
public:
    CSkinPackageReader();
    ~CSkinPackageReader();
    CSkinPackageReader(const CSkinPackageReader&) = delete;
    CSkinPackageReader& operator=(const CSkinPackageReader&) = delete;

    // Reads the directory of the package; false when the file cannot be read or is no zip
    // archive (a damaged directory included).
    bool open(const std::string& package);
    // The entries in directory order.
    const std::vector<SSkinPackageEntry>& entries() const { return m_entries; }
    // The whole content of the entry; false when it cannot be read, its data is damaged, or it
    // is longer or shorter than its directory record says.
    bool read(const SSkinPackageEntry& entry, std::string& content);

private:
    vanto::P<vanto::archive::zip::CZipReader> m_reader;
    std::vector<vanto::P<vanto::archive::zip::CZipFileObject>> m_objects;
    std::vector<SSkinPackageEntry> m_entries;
};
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
