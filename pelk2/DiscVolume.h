#pragma once
// Reading what a disc in a drive holds: its last data session, the file system there (the
// Joliet tree where there is one, else the ISO 9660 tree) and the entries of one of its folders.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vorx/Drive.h"
#include "vorx/FileSystem.h"
#include "vorx/Manager.h"

namespace pelk2 {

// One entry of a folder listing.
struct ListedEntry {
    std::u16string name;
    bool folder = false;
    int64_t size = 0;
    // Times in 10-ns ticks since 1 January 1900 UTC; 0 when unknown.
    int64_t accessed = 0;
    int64_t modified = 0;
    int64_t created = 0;
    // The text of the URI from which the engine streams the entry's content; empty for none.
    std::u16string source;
};

// A time of the engine's file systems (nanoseconds since 1601 UTC) in 10-ns ticks since 1900
// UTC; 0 for an unknown time or one before 1900.
int64_t ticksSince1900(const vorx::SNodeTime& time);

// Lists a folder of one disc: the path of the folder as the cursor takes it; false (error set)
// for a missing folder. Keeps what it lists from alive, so that it outlives its disc handle.
using FolderLister = std::function<bool(const std::u16string& path, std::vector<ListedEntry>&)>;

// Blocks [start, end) of a disc's last session that holds a data track.
struct DataSession {
    int64_t start = 0;
    int64_t end = 0;
};
std::optional<DataSession> lastDataSession(vorx::IDiscInfo* info);
// Whether any track of the disc is an audio track.
bool hasAudioTrack(vorx::IDiscInfo* info);

// The file system of session on the disc in drive, opened for reading (none when it holds no
// ISO 9660 tree), and the size its primary volume descriptor gives in blocks (0 when absent).
struct DiscVolume {
    vorx::Ref<vorx::IVolume> volume;
    int64_t volumeBlocks = 0;
};
DiscVolume openDiscVolume(vorx::IManager* manager, vorx::IDrive* drive, int32_t discType,
                          const DataSession& session);

// The entries of the folder at path ("" or "/" the root, names separated by "/") in the order
// the file system keeps them; false when a name on the path is missing or not a folder.
bool listFolder(vorx::IVolume* volume, const std::u16string& path,
                std::vector<ListedEntry>& entries);

// The names of a path on a disc: separated by "/", a leading or trailing "/" ignored. False
// for an empty name between two separators and for "." and "..".
bool splitDiscPath(const std::u16string& path, std::vector<std::u16string>& names);

}  // namespace pelk2
