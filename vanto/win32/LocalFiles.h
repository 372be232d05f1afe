#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// What the local file objects and cursors know of one directory entry: a snapshot taken when
// the entry is read, not refreshed when the file changes.
struct LocalFileEntry {
    String name;
    bool folder = false;
    // The mode bits of the entry (symbolic links followed).
    mode_t mode = 0;
    std::int64_t size = 0;
    // Microseconds since 1 January 1900 UTC.
    std::int64_t createdMicros = 0;
    std::int64_t accessMicros = 0;
    std::int64_t modifiedMicros = 0;

    // Hidden: the name begins with "."; read-only: no write permission bit is set.
    std::uint32_t attributes() const;
};

// Microseconds between 1 January 1900 and 1 January 1970.
inline constexpr std::int64_t kUnixEpochMicros = 2208988800000000;

// The microseconds since 1900 of a POSIX time (seconds and nanoseconds since 1970), the
// nanoseconds truncated.
inline constexpr std::int64_t microsOfUnixTime(std::int64_t seconds, std::uint32_t nanoseconds) {
    return kUnixEpochMicros + seconds * 1000000 + nanoseconds / 1000;
}

// Reads the entry at a path, following symbolic links (a dangling link is read as itself);
// the name is the given one. The creation time is the birth time where the file system keeps
// one, else the time of the last status change. False with errno set when there is no entry.
bool readLocalFileEntry(const std::string& path, const String& name, LocalFileEntry& entry);

// As readLocalFileEntry for the entry of that name in an open folder: the name alone is looked
// up in the folder, no path walked from the root.
bool readLocalFileEntryAt(int folder, const std::string& entryName, const String& name,
                          LocalFileEntry& entry);

// As readLocalFileEntry for a file already open: one question on the descriptor, no path
// walked again. False with errno set when the system cannot answer.
bool readOpenFileEntry(int fd, const String& name, LocalFileEntry& entry);

// The native path of a "file" URI (or one without a scheme); the null text for a URI of
// another scheme.
String localPathOf(const IURI& uri);

// Whether entries can be created in the folder of a "file" URI: it exists, is a folder, and
// this process may write into it and enter it. Creates nothing.
bool isLocalFolderWritable(const IURI& folder);
// Whether the folder of a "file" URI can be listed: it exists, is a folder, and this process
// may read and enter it.
bool isLocalFolderReadable(const IURI& folder);

// Sets the read-only state of the item from bit 1 of the framework's attribute word: set
// takes every write permission away, clear gives the owner write permission back when no one
// had it. Hidden (bit 0) is the name's leading dot and stays as it is. Returns the new mode.
// Errors of the system: CFileNotFoundError naming the URI for a missing item, else CError.
mode_t setLocalFileAttributes(const IURI& uri, std::uint32_t attributes);

// The system keeps a file's creation time itself and offers no way to set it: the time stays
// as it is. A missing item raises CFileNotFoundError naming the URI.
void setLocalFileCreatedTime(const IURI& uri, std::int64_t micros);

}  // namespace vanto::win32
