#include "vorx/video/MpegPack.h"

namespace vorx::video {
namespace {

constexpr uint8_t kPackStart = 0xBA;
constexpr uint8_t kSystemHeader = 0xBB;
constexpr uint8_t kProgramEnd = 0xB9;

bool startCodeAt(const uint8_t* data, size_t size, size_t at) {
    return at + 4 <= size && data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1;
}

// The offset of the pack's first video or audio packet (its start code) and what it is.
MpegPackContent firstPacket(const uint8_t* pack, size_t size, size_t& packet) {
    if (!startCodeAt(pack, size, 0) || pack[3] != kPackStart || size < 12) {
        return MpegPackContent::kNoPack;
    }
    // An MPEG-2 pack header is 14 bytes and its stuffing (marker bits 01 at the top of byte
    // 4); an MPEG-1 header is 12 bytes (marker bits 0010).
    size_t at = 12;
    if ((pack[4] & 0xC0) == 0x40) {
        if (size < 14) {
            return MpegPackContent::kNoPack;
        }
        at = 14 + (pack[13] & 0x07);
    } else if ((pack[4] & 0xF0) != 0x20) {
        return MpegPackContent::kNoPack;
    }
    while (startCodeAt(pack, size, at)) {
        const uint8_t id = pack[at + 3];
        packet = at;
        if (id >= 0xE0 && id <= 0xEF) {
            return MpegPackContent::kVideo;
        }
        if (id >= 0xC0 && id <= 0xDF) {
            return MpegPackContent::kAudio;
        }
        if (id == kProgramEnd || at + 6 > size) {
            break;
        }
        // The system header or another packet: its length follows the start code.
        const size_t length = (static_cast<size_t>(pack[at + 4]) << 8) | pack[at + 5];
        if (id != kSystemHeader && id < 0xBC) {
            break;
        }
        at += 6 + length;
    }
    return MpegPackContent::kOther;
}

// A 33-bit time stamp of five bytes with its marker bits.
int64_t timeStampAt(const uint8_t* p) {
    return (static_cast<int64_t>(p[0] >> 1) & 0x07) << 30 | static_cast<int64_t>(p[1]) << 22 |
           static_cast<int64_t>(p[2] >> 1) << 15 | static_cast<int64_t>(p[3]) << 7 | (p[4] >> 1);
}

}  // namespace

MpegPackContent classifyMpegPack(const uint8_t* pack, size_t size) {
    size_t packet = 0;
    return firstPacket(pack, size, packet);
}

int64_t mpegPackVideoTime(const uint8_t* pack, size_t size) {
    size_t at = 0;
    if (firstPacket(pack, size, at) != MpegPackContent::kVideo || at + 14 > size) {
        return -1;
    }
    const uint8_t* p = pack + at + 6;
    const uint8_t* end = pack + size;
    if ((p[0] & 0xC0) == 0x80) {
        // An MPEG-2 packet header: the flags say whether the time stamp follows.
        return (p[1] & 0x80) != 0 && p + 8 <= end ? timeStampAt(p + 3) : -1;
    }
    // MPEG-1: stuffing, the buffer size, then the time stamp (0010 or 0011 in front).
    while (p < end && *p == 0xFF) {
        ++p;
    }
    if (p + 2 <= end && (p[0] & 0xC0) == 0x40) {
        p += 2;
    }
    return p + 5 <= end && ((p[0] & 0xF0) == 0x20 || (p[0] & 0xF0) == 0x30) ? timeStampAt(p) : -1;
}

int64_t mpegPackClock(const uint8_t* pack, size_t size) {
    if (classifyMpegPack(pack, size) == MpegPackContent::kNoPack) {
        return -1;
    }
    const auto b = [pack](int i) { return static_cast<int64_t>(pack[i]); };
    if ((pack[4] & 0xC0) == 0x40) {
        // MPEG-2: base bits 32-30, 29-15 and 14-0 around marker bits.
        return ((b(4) >> 3) & 0x07) << 30 | (b(4) & 0x03) << 28 | b(5) << 20 |
               ((b(6) >> 3) & 0x1F) << 15 | (b(6) & 0x03) << 13 | b(7) << 5 | (b(8) >> 3);
    }
    // MPEG-1: bits 32-30, 29-15 and 14-0 each followed by a marker bit.
    return ((b(4) >> 1) & 0x07) << 30 | b(5) << 22 | (b(6) >> 1) << 15 | b(7) << 7 | (b(8) >> 1);
}

bool mpegPackStartsGroup(const uint8_t* pack, size_t size) {
    if (classifyMpegPack(pack, size) != MpegPackContent::kVideo) {
        return false;
    }
    for (size_t at = 0; at + 4 <= size; ++at) {
        if (pack[at] == 0 && pack[at + 1] == 0 && pack[at + 2] == 1 &&
            (pack[at + 3] == 0xB3 || pack[at + 3] == 0xB8)) {
            return true;
        }
    }
    return false;
}

}  // namespace vorx::video
