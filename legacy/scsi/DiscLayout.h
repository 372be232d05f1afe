#pragma once
// The disc layout the drive classes and the writer engine exchange: one record per track with
// its times, the disc's type, sessions and title.

#include <array>
#include <cstdint>

// Minute, second, frame (75 frames a second). A time read from a disc is absolute (block x is
// x + 150 frames); a layout the writer builds for disc-at-once holds the block address itself
// as frames. Each drive class converts where it needs the other.
struct Msf {
    uint8_t m = 0, s = 0, f = 0;
    bool operator==(const Msf&) const = default;
};

int32_t MsfToFrames(const Msf& msf);
// Frames - 150.
int32_t MsfToAddress(const Msf& msf);
Msf FramesToMsf(int32_t frames);
// The absolute time of the address (address + 150 frames).
Msf AddressToMsf(int32_t address);
void SetMsf(Msf& msf, uint8_t m, uint8_t s, uint8_t f);

// Track modes.
enum : uint16_t {
    kTrackModeUnset = 0,
    kTrackMode1 = 1,
    kTrackMode2 = 2,
    kTrackModeXa = 3,  // mode 2 with CD-ROM XA sub-headers
    kTrackModeAudio = 15,
};

// One track (184 bytes as the engine lays it out).
struct TrackRecord {
    uint16_t number = 0;
    uint16_t mode = kTrackModeUnset;
    Msf start{0, 2, 0};
    // Blocks of the track itself.
    Msf length;
    // From the track's start to the next track's start (or the session's lead-out) as read
    // from a disc; 2 blocks less for data tracks.
    Msf extent;
    Msf pregap;
    Msf postgap;
    uint8_t zero = 0;
    uint16_t session = 1;
    char name[80] = {};
    char title[80] = {};
    // 4 for data tracks, 0 for audio.
    uint16_t control = 0;

    // Empty: start 00:02:00, name "Track00".
    TrackRecord();
    // From a TOC entry: absolute start, length and pregap in blocks; the extent is length +
    // 150 frames.
    TrackRecord(uint16_t number, uint16_t mode, const Msf& start, int32_t lengthBlocks,
                int32_t pregapBlocks);
    TrackRecord(uint16_t number, uint16_t mode, const Msf& start, const Msf& length,
                const Msf& pregap, const Msf& postgap, const Msf& extent);

    bool isAudio() const { return mode == kTrackModeAudio; }
    static uint16_t controlOf(uint16_t mode);
};
static_assert(sizeof(TrackRecord) == 184);

// Disc types.
enum : uint16_t {
    kDiscAudio = 0,
    kDiscData = 1,
    kDiscDataThenAudio = 2,
    kDiscXa = 3,
    kDiscCdi = 4,
};

// The tracks of a disc (at most 100) with its type, session count and title. A plain value:
// copies hold everything.
class DiscLayout {
public:
    static constexpr int kMaxTracks = 100;

    // The record at the index, or the last slot (99) for an index outside 0 .. count - 1.
    TrackRecord& GetTrack(int index);
    const TrackRecord& GetTrack(int index) const;
    // Types 3 and 4 make every mode-1 track a mode-2 data track. Returns the type.
    uint16_t SetDiscType(uint16_t type);
    uint16_t GetDiscType() const { return discType_; }
    // Null empties the title; the text is cut to 99 characters.
    void SetDiscTitle(const char* text);
    const char* GetDiscTitle() const { return title_; }
    // The sum of the track lengths plus the pregaps of all tracks but the first.
    Msf GetTotalLength() const;
    // Each track must end where the next one's pregap begins; traces every comparison.
    bool CheckConsistency() const;

    int trackCount() const { return trackCount_; }
    void setTrackCount(int count);
    uint16_t sessionCount() const { return sessionCount_; }
    void setSessionCount(uint16_t count) { sessionCount_ = count; }
    bool isAppendable() const { return appendable_ != 0; }
    void setAppendable(bool appendable) { appendable_ = appendable ? 1 : 0; }

private:
    uint8_t header_[20] = {};
    uint16_t trackCount_ = 0;
    std::array<TrackRecord, kMaxTracks> tracks_{};
    uint16_t discType_ = kDiscAudio;
    uint16_t sessionCount_ = 1;
    uint8_t appendable_ = 0;
    char title_[100] = {};
    char text2_[100] = {};
};
