#pragma once
// Disc images read from image files: the layout a format's reader found, offered as the
// component's sessioned disc image whose track streams read the files.

#include <cstdint>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/Manager.h"

namespace vorx::engine {

// User-data bytes of one block of a track kind: 2048 mode 1, 2336 mode 2, 2352 audio; 0 for
// an unknown kind.
uint32_t userBlockSize(int32_t kind);

// Where one track's blocks lie in a file: block i is storedSize bytes at offset + i *
// storedSize, its user data userBlockSize(kind) bytes from userOffset in it.
struct FileTrackLayout {
    DiscTrackInfo info;
    std::string path;
    int64_t offset = 0;
    uint32_t storedSize = 0;
    uint32_t userOffset = 0;
};

struct FileSessionLayout {
    int64_t startBlock = 0;
    bool recorded = false;
    std::vector<FileTrackLayout> tracks;
};

struct FileDiscLayout {
    int32_t discType = -1;
    bool closed = true;
    std::vector<FileSessionLayout> sessions;
};

// A disc image over layout with one reference for the caller. Each track stream opens its
// file on creation; a file that cannot be opened gives no stream, a file that ends early ends
// the stream as failed; both are reported to sink (kept referenced, may be none).
ISessionedDiscImage* makeFileDiscImage(FileDiscLayout layout, IMessageSink* sink);

}  // namespace vorx::engine
