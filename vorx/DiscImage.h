#pragma once
// A disc image as the component writes it: sessions of tracks, each track a block stream. A
// project builds one for a target (a disc or an image file); the writer writes its last session
// to a drive and the multi-URL serializer writes all of it to image files.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

namespace vorx {

// The sessioned view is the component's id 85; tracks, sessions and the building of an image
// for a target are the suite's own ids.
inline constexpr int32_t kIdSessionedDiscImage = 85;
inline constexpr int32_t kIdDiscImageTrack = 20300;
inline constexpr int32_t kIdDiscImageSession = 20301;
inline constexpr int32_t kIdDiscImageSource = 20302;

// Track kinds (the writer's drive layer uses the same numbers).
enum DiscTrackKind : int32_t {
    kTrackMode1 = 1,  // CD-ROM mode 1 / DVD / BD data, 2048-byte user blocks
    kTrackMode2 = 2,  // mode 2 (formless or XA), its sector type in dataMode
    kTrackAudio = 3,  // CD-DA, 2352-byte frames of 16-bit 44.1 kHz stereo PCM
};

struct DiscTrackInfo {
    int32_t kind = kTrackMode1;
    // Sector type of a mode 2 track (9 formless, 11, 13 or 14 XA); 0 otherwise.
    int32_t dataMode = 0;
    // Blocks before the track's first block (index 0), 0 for none.
    int32_t pregap = 0;
    // The track's blocks, pregap not included.
    int64_t blocks = 0;
    // Q sub-channel control nibble: 4 data, 0 audio (2 copy permitted, 1 pre-emphasis).
    uint8_t control = 4;
};

// One track: its layout and a fresh stream of its blocks (the block size is the user-data size
// of the kind: 2048 mode 1, 2336 mode 2, 2352 audio).
class IDiscImageTrack : public IInterface {
public:
    virtual DiscTrackInfo GetInfo() = 0;
    // A new stream over the track's blocks, one reference for the caller; none on failure (the
    // detail goes to the manager's message sink).
    virtual IBlockReadStream* CreateStream() = 0;
};

// One session: where it starts on the disc and its tracks in order.
class IDiscImageSession : public IInterface {
public:
    // First block of the session's data on the disc (0 for the first session).
    virtual int64_t GetStartBlock() = 0;
    // True for a session already on the disc (it is read back, never written again).
    virtual bool IsRecorded() = 0;
    virtual int32_t GetTrackCount() = 0;
    // The track at index with a reference, none outside the range.
    virtual IDiscImageTrack* GetTrack(int32_t index) = 0;
};

// The sessions of a disc image (interface id 85), the last one the session to write.
class ISessionedDiscImage : public IInterface {
public:
    virtual int32_t GetSessionCount() = 0;
    // The session at index with a reference, none outside the range.
    virtual IDiscImageSession* GetSession(int32_t index) = 0;
    // The disc type the image was built for (-1 for any).
    virtual int32_t GetDiscType() = 0;
    // True when no session may follow this image's last one.
    virtual bool IsClosed() = 0;
};

// Where a project's disc image goes.
struct DiscImageTarget {
    // The target disc type, -1 for an image file of any type.
    int32_t discType = -1;
    // The first writable block (a multisession disc's next writable address), 0 on a blank
    // disc or an image file.
    int64_t startBlock = 0;
    // Blocks the target holds, 0 for no limit.
    int64_t capacityBlocks = 0;
    // The disc's last recorded session for a project that continues it; borrowed, may be none.
    ISession* lastSession = nullptr;
    // No further session may follow the one built now.
    bool closeDisc = true;
    // The disc's last session is open: tracks were written into it and it was never closed.
    bool openSession = false;
};

// A project that builds disc images (interface id 20302).
class IDiscImageSource : public IInterface {
public:
    // The disc image for target, one reference for the caller; none on failure (the detail
    // goes to the manager's message sink).
    virtual ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) = 0;
};

}  // namespace vorx
