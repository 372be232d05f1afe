// MPEG packs read by their headers: what they carry, their clock and where decoding can start.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vorx/video/MpegPack.h"

namespace {

using vorx::video::MpegPackContent;

// A pack header with the clock scr (33 bits): MPEG-1 (12 bytes) or MPEG-2 (14 bytes and
// stuffing bytes), as ISO 11172-1 and 13818-1 lay out their marker bits.
std::vector<uint8_t> packHeader(bool mpeg2, uint64_t scr, int stuffing = 0) {
    std::vector<uint8_t> h = {0, 0, 1, 0xBA};
    if (!mpeg2) {
        // 0x21 holds the MPEG-1 mark 0010 and a marker bit; clock bits 32-30 go to bits 3-1
        // between them. For the clock 0x123456789 those bits are 100, so the byte is 0x29, and
        // mpegPackClock gets 4 << 30 back from it.
        h.push_back(static_cast<uint8_t>(0x21 | ((scr >> 29) & 0x0E)));
        h.push_back(static_cast<uint8_t>(scr >> 22));
        h.push_back(static_cast<uint8_t>(((scr >> 14) & 0xFE) | 1));
        h.push_back(static_cast<uint8_t>(scr >> 7));
        h.push_back(static_cast<uint8_t>(((scr << 1) & 0xFE) | 1));
        // These fill the header up to its 12 bytes; the reader does not look at their values.
        h.insert(h.end(), {0x80, 0x1B, 0x91});
        return h;
    }
    // 0x44 holds the MPEG-2 mark 01 and a marker bit, with clock bits 32-30 above that marker and
    // bits 29-28 below it. The clock 0x123456789 gives 0x44 | 0x20 | 0x02 = 0x66.
    h.push_back(static_cast<uint8_t>(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 0x03)));
    h.push_back(static_cast<uint8_t>(scr >> 20));
    h.push_back(static_cast<uint8_t>(0x04 | ((scr >> 12) & 0xF8) | ((scr >> 13) & 0x03)));
    h.push_back(static_cast<uint8_t>(scr >> 5));
    h.push_back(static_cast<uint8_t>(0x04 | ((scr << 3) & 0xF8)));
    // The low three bits of the last byte are the stuffing count, so stuffing must be 0 to 7. With
    // 3 the byte is 0xFB and the first packet starts at 14 + 3 = 17.
    h.insert(h.end(), {0x01, 0x01, 0x89, 0xC3, static_cast<uint8_t>(0xF8 | stuffing)});
    h.insert(h.end(), static_cast<size_t>(stuffing), 0xFF);
    return h;
}

// The length is written high byte first and counts the payload only: 20 bytes give 0, 20, and the
// next start code comes 6 + 20 bytes after this one. A payload must stay below 65536 bytes to fit.
void packet(std::vector<uint8_t>& pack, uint8_t id, const std::vector<uint8_t>& payload) {
    pack.insert(pack.end(), {0, 0, 1, id, static_cast<uint8_t>(payload.size() >> 8),
                             static_cast<uint8_t>(payload.size())});
    pack.insert(pack.end(), payload.begin(), payload.end());
}

// Each id gets a packet with the same payload. MPEG-2 packs have three stuffing bytes, so a reader
// that overlooked them would miss the first packet.
std::vector<uint8_t> pack(bool mpeg2, uint64_t scr, std::vector<uint8_t> ids,
                          std::vector<uint8_t> payload = std::vector<uint8_t>(20, 0x55)) {
    std::vector<uint8_t> p = packHeader(mpeg2, scr, mpeg2 ? 3 : 0);
    for (const uint8_t id : ids) {
        packet(p, id, payload);
    }
    // The zeros after the last packet form no start code, which ends the reader's walk. Tests that
    // pass 2324 as the size rely on this length.
    p.resize(2324, 0);
    return p;
}

TEST(MpegPack, TellsWhatAPackCarriesAndReadsItsClock) {
    // Needs all 33 bits, so a reader that dropped bit 32 would return another value.
    const uint64_t clock = 0x1'2345'6789;
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        MpegPackContent content;
        int64_t clock;
    };
    const std::vector<uint8_t> video = {0, 0, 1, 0xB3, 1, 2, 3};
    // A pack of other content still has a clock; only data without a pack header gives -1. The
    // cases with a system header make the reader step over it by its length.
    const Case cases[] = {
        {"MPEG-1 video", pack(false, clock, {0xE0}), MpegPackContent::kVideo, clock},
        {"MPEG-2 audio after stuffing", pack(true, clock, {0xC0}), MpegPackContent::kAudio, clock},
        {"system header, then video", pack(false, 90000, {0xBB, 0xE0}), MpegPackContent::kVideo,
         90000},
        {"system header and padding", pack(true, 0, {0xBB, 0xBE}), MpegPackContent::kOther, 0},
        {"private stream", pack(true, 45, {0xBD}), MpegPackContent::kOther, 45},
        {"no pack header", std::vector<uint8_t>(2324, 0), MpegPackContent::kNoPack, -1},
        {"an elementary stream", std::vector<uint8_t>(video.begin(), video.end()),
         MpegPackContent::kNoPack, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vorx::video::classifyMpegPack(c.data.data(), c.data.size()), c.content);
        EXPECT_EQ(vorx::video::mpegPackClock(c.data.data(), c.data.size()), c.clock);
    }
}

TEST(MpegPack, ReadsTheTimeStampOfTheVideoPacket) {
    // Bit 32 is set here too, and the set bits are spread over the fields of the stamp.
    const uint64_t pts = 0x1'0203'0405;
    const auto stamp = [pts](uint8_t prefix) {
        return std::vector<uint8_t>{
            static_cast<uint8_t>(prefix | ((pts >> 29) & 0x0E) | 1),
            static_cast<uint8_t>(pts >> 22), static_cast<uint8_t>(((pts >> 14) & 0xFE) | 1),
            static_cast<uint8_t>(pts >> 7), static_cast<uint8_t>(((pts << 1) & 0xFE) | 1)};
    };
    // MPEG-1: stuffing and the buffer size before the stamp.
    std::vector<uint8_t> mpeg1 = {0xFF, 0xFF, 0x60, 0x2E};
    // The reader skips the two 0xFF bytes, then the two bytes from 0x60 (top bits 01), and finds
    // the stamp at 0x29, whose upper half 0010 marks a stamp that stands alone.
    const auto s1 = stamp(0x20);
    mpeg1.insert(mpeg1.end(), s1.begin(), s1.end());
    mpeg1.resize(40, 0x55);
    EXPECT_EQ(vorx::video::mpegPackVideoTime(pack(false, 0, {0xE0}, mpeg1).data(), 2324),
              static_cast<int64_t>(pts));
    // MPEG-2: the packet header's flags announce the stamp.
    std::vector<uint8_t> mpeg2 = {0x81, 0x80, 0x05};
    // The second payload byte, 0x80, has the flag for a stamp set, and the stamp starts at the
    // fourth byte.
    const auto s2 = stamp(0x20);
    mpeg2.insert(mpeg2.end(), s2.begin(), s2.end());
    mpeg2.resize(40, 0x55);
    EXPECT_EQ(vorx::video::mpegPackVideoTime(pack(true, 0, {0xE0}, mpeg2).data(), 2324),
              static_cast<int64_t>(pts));
    // No stamp, or no video packet.
    std::vector<uint8_t> none = {0x81, 0x00, 0x00};
    none.resize(40, 0x55);
    EXPECT_EQ(vorx::video::mpegPackVideoTime(pack(true, 0, {0xE0}, none).data(), 2324), -1);
    // This packet has a valid stamp, but its id is that of a sound stream, so the reader must
    // refuse it.
    EXPECT_EQ(vorx::video::mpegPackVideoTime(pack(true, 0, {0xC0}, mpeg2).data(), 2324), -1);
}

TEST(MpegPack, FindsTheSequenceAndGroupStartsOfVideoPacks) {
    const std::vector<uint8_t> sequence = {0, 0, 1, 0xB3, 0x16, 0x01, 0x20};
    const std::vector<uint8_t> group = {0, 0, 1, 0xB8, 0x00, 0x08, 0x00};
    // A picture start code (00h) has the same prefix but is neither a sequence (B3h) nor a group
    // start (B8h), so it must not count.
    const std::vector<uint8_t> picture = {0, 0, 1, 0x00, 0x00, 0x0F, 0xFF};
    EXPECT_TRUE(vorx::video::mpegPackStartsGroup(pack(false, 0, {0xE0}, sequence).data(), 2324));
    EXPECT_TRUE(vorx::video::mpegPackStartsGroup(pack(true, 0, {0xE0}, group).data(), 2324));
    EXPECT_FALSE(vorx::video::mpegPackStartsGroup(pack(true, 0, {0xE0}, picture).data(), 2324));
    // The same bytes in a sound packet start nothing.
    EXPECT_FALSE(vorx::video::mpegPackStartsGroup(pack(false, 0, {0xC0}, sequence).data(), 2324));
}

}  // namespace
