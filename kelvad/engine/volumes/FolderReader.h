#pragma once
// Reading local folders for the directory populator: the items of a folder with their kind
// and dates, for folder paths of any length, and the identity that tells folders apart.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Seconds and nanoseconds since 1970-01-01 00:00 UTC.
struct SFileStamp {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
};

// A folder's identity: two paths with the same identity reach the same folder.
struct SFolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend auto operator<=>(const SFolderIdentity&, const SFolderIdentity&) = default;
};

enum class ItemKind {
    File,
    Folder,
    // Devices, pipes, sockets and links that lead nowhere: nothing a disc can hold.
    Other,
};

// One item of a folder; symbolic links are seen as what they lead to.
struct SFolderItem {
    std::string name;
    ItemKind kind = ItemKind::Other;
    SFolderIdentity identity;
    SFileStamp written;
    // The birth time where the file system keeps one, else the last write.
    SFileStamp created;
    SFileStamp accessed;
};

// Folder access by path. A path of any length is opened one component at a time when the
// system refuses it whole. Stateless; every call may run on any thread. Raises nothing:
// failures answer false with errno set.
namespace FolderReader {

// The items of folder (an absolute path ending in '/') in the order the system lists them,
// "." and ".." left out. False when the folder cannot be opened.
bool list(const std::string& folder, std::vector<SFolderItem>& items);

// The item that path names (following links).
bool describe(const std::string& path, SFolderItem& item);

}  // namespace FolderReader
