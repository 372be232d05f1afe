/*
 * Checks the disc layout records and the raw sector arithmetic beneath them. The layout tests
 * cover time conversion, track lookup, copying and the check that neighbouring tracks meet. The
 * checksum tests hold the sector code against independent ones: crcmod for the EDC, the image
 * encoder for whole sectors and bchunk for a complete image. Two of them run outside programs
 * through the shell, so python3 with crcmod and bchunk have to be installed.
 */
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/CDSector.h"
#include "legacy/scsi/DiscLayout.h"
#include "legacy/scsi/SectorChecksums.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes in every
// run and a failure can be repeated.
std::vector<uint8_t> randomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Empties what an earlier run may have left under the same name. The caller removes the folder
// when done.
std::filesystem::path scratch(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("tw-layout-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(DiscLayout, TimesAndRecords) {
    const TrackRecord empty;
    // Address 0 lies 150 frames into the disc, hence 00:02:00 for a fresh record.
    EXPECT_EQ(empty.start, (Msf{0, 2, 0}));
    EXPECT_EQ(MsfToAddress(empty.start), 0);
    EXPECT_STREQ(empty.name, "Track00");
    EXPECT_EQ(empty.session, 1);
    // 359849 + 150 = 359999 frames, which is 79 * 4500 + 59 * 75 + 74, the last frame before
    // minute 80.
    EXPECT_EQ(AddressToMsf(359849), (Msf{79, 59, 74}));
    EXPECT_EQ(MsfToFrames(FramesToMsf(123456)), 123456);

    const TrackRecord toc(7, kTrackMode1, AddressToMsf(1000), 300, 150);
    EXPECT_STREQ(toc.name, "Track07");
    EXPECT_EQ(toc.control, 4);
    EXPECT_EQ(MsfToFrames(toc.length), 300);
    // The extent is pregap plus length: 150 + 300.
    EXPECT_EQ(MsfToFrames(toc.extent), 450);
    EXPECT_EQ(MsfToFrames(toc.pregap), 150);
    EXPECT_EQ(MsfToFrames(toc.postgap), 0);
    EXPECT_EQ(TrackRecord(2, kTrackModeAudio, Msf{}, 1, 0).control, 0);

    DiscLayout layout;
    EXPECT_EQ(layout.sessionCount(), 1);
    layout.setTrackCount(3);
    // With three tracks the valid indexes are 0 to 2. Those outside, negative ones included, share
    // one spare record, so a write through index 99 is seen through 100, -1 and 3, and it is
    // copied with the layout.
    layout.GetTrack(99).number = 42;
    EXPECT_EQ(layout.GetTrack(100).number, 42);
    EXPECT_EQ(layout.GetTrack(-1).number, 42);
    EXPECT_EQ(&layout.GetTrack(3), &layout.GetTrack(99));
    layout.SetDiscTitle("Summer");
    const DiscLayout copy = layout;
    // A null title clears the text to an empty string; the copy made before keeps its own title.
    layout.SetDiscTitle(nullptr);
    EXPECT_STREQ(copy.GetDiscTitle(), "Summer");
    EXPECT_STREQ(layout.GetDiscTitle(), "");
    EXPECT_EQ(copy.GetTrack(99).number, 42);
}

TEST(DiscLayout, TypeTotalLengthAndConsistency) {
    std::vector<std::string> trace;
    const auto former = setTraceHandler([&](const std::string& line) { trace.push_back(line); });
    DiscLayout layout;
    layout.setTrackCount(2);
    layout.GetTrack(0) = TrackRecord(1, kTrackModeAudio, AddressToMsf(0), 1000, 0);
    // The start here is the address after the pregap: 1150 - 150 = 1000, just where track 1 ends.
    // The total length is 1150 + 500 = 1650.
    layout.GetTrack(1) = TrackRecord(2, kTrackModeAudio, AddressToMsf(1150), 500, 150);
    EXPECT_TRUE(layout.CheckConsistency());
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], "TestKonsistenz; ende Track(0): 1000, start Track(1): 1000\n");
    EXPECT_EQ(MsfToFrames(layout.GetTotalLength()), 1650);
    // One frame earlier the pregap would begin at 999, inside the first track, and the check
    // fails.
    layout.GetTrack(1).start = AddressToMsf(1149);
    EXPECT_FALSE(layout.CheckConsistency());
    setTraceHandler(former);

    layout.GetTrack(0).mode = kTrackMode1;
    layout.GetTrack(0).control = 4;
    // Setting the XA type changes the mode of the data track and leaves the audio track as it was.
    EXPECT_EQ(layout.SetDiscType(kDiscXa), kDiscXa);
    EXPECT_EQ(layout.GetTrack(0).mode, kTrackMode2);
    EXPECT_EQ(layout.GetTrack(1).mode, kTrackModeAudio);
    EXPECT_EQ(layout.GetTrack(1).control, 0);
    DiscLayout one;
    one.setTrackCount(1);
    // A single track has no neighbour to disagree with.
    EXPECT_TRUE(one.CheckConsistency());
}

// The EDC agrees with crcmod's CRC of the same polynomial, bit-reversed, from 0.
TEST(SectorChecksums, EdcAgreesWithCrcmod) {
    EXPECT_EQ(ComputeEdc(nullptr, 0), 0u);
    const auto folder = scratch("edc");
    const auto data = randomBytes(2336, 7);
    std::ofstream(folder / "data", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
    // Prints one checksum per prefix length, in the same order as the loop below reads them. 2064
    // bytes are what a mode 1 sector's EDC covers (16 + 2048), 2056 those of XA form 1 (8 + 2048)
    // and 2332 those of form 2 (8 + 2324).
    const std::string command =
        "/usr/bin/python3 -c \"import crcmod,sys; "
        "f=crcmod.mkCrcFun(0x18001801B, initCrc=0, rev=True, xorOut=0); "
        "d=open(sys.argv[1],'rb').read(); "
        "print(*(f(d[:n]) for n in (1, 2064, 2056, 2332)))\" " +
        (folder / "data").string() + " > " + (folder / "out").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << "python3-crcmod missing?";
    std::ifstream out(folder / "out");
    for (const int n : {1, 2064, 2056, 2332}) {
        uint32_t expected = 0;
        out >> expected;
        EXPECT_EQ(ComputeEdc(data.data(), n), expected) << n << " bytes";
    }
    std::filesystem::remove_all(folder);
}

// Raw sectors from our primitives agree byte for byte with the disc image builder's encoder.
TEST(SectorChecksums, RawSectorsAgreeWithTheImageEncoder) {
    const std::array<uint8_t, 24> zeros{};
    EXPECT_EQ(ComputeParity(zeros.data(), 24, 0, 24, 1), 0);
    EXPECT_NE(ComputeParityWrapped(randomBytes(2236, 3).data(), 2236, 2235, 43, 88), 0);

    struct Case {
        uint16_t mode;
        uint8_t submode;  // sub-header byte 18
        void (*encode)(uint8_t*);
    };
    const Case cases[] = {{kTrackMode1, 0, encodeMode1},
                          {kTrackModeXa, 0x08, encodeMode2Form1},
                          {kTrackModeXa, 0x20, encodeMode2Form2}};
    for (const auto& c : cases) {
        // With the 150 added, 4499 becomes 01:01:74, the last frame before the second carries, and
        // 250000 becomes 55:35:25, which has two-digit values in every field of the header.
        for (const int32_t lba : {0, 4499, 250000}) {
            auto ours = randomBytes(kRawSectorSize, static_cast<unsigned>(lba + c.mode));
            // A mode 1 sector's EDC starts at 2064. In XA form 1 the user data runs on to 2072, so
            // its last 8 bytes are zero as well.
            std::memset(ours.data() + 2064, 0, kRawSectorSize - 2064);
            if (c.mode == kTrackModeXa) {
                // The sub-header is stored twice, at 16 and at 20, so both copies of the submode
                // must agree. Its bit 20h marks form 2.
                ours[18] = ours[22] = c.submode;
            }
            // Copied before either side builds anything. The first 16 bytes are still random, so
            // both have to write sync and header themselves.
            auto theirs = ours;
            const TrackRecord track(1, c.mode, AddressToMsf(lba), 1, 0);
            BuildRawSector(track, lba, ours.data());
            // The header must go in before encoding, because the mode 1 EDC covers it.
            writeSectorHeader(theirs.data(), lba, c.mode == kTrackMode1 ? 1 : 2);
            c.encode(theirs.data());
            EXPECT_EQ(ours, theirs)
                << "mode " << c.mode << " submode " << int(c.submode) << " at " << lba;
            // Here ours is already a built sector; building it again must give the same bytes, now
            // scrambled.
            EncodeSector(track, lba, ours.data());
            scrambleSector(theirs.data());
            EXPECT_EQ(ours, theirs) << "scrambled";
        }
    }
    auto audio = randomBytes(kRawSectorSize, 9);
    const auto before = audio;
    // Audio has no header, checksum or scrambling, so the samples must come back untouched.
    EncodeSector(TrackRecord(1, kTrackModeAudio, Msf{}, 1, 0), 0, audio.data());
    EXPECT_EQ(audio, before);
}

// A small image made raw, with its cue file, comes back unchanged through bchunk.
TEST(SectorChecksums, RawImageReadsBackThroughBchunk) {
    const auto folder = scratch("bchunk");
    constexpr int kBlocks = 40;
    const auto image = randomBytes(kBlocks * 2048, 11);
    const TrackRecord track(1, kTrackMode1, AddressToMsf(0), kBlocks, 0);
    {
        // The stream closes with this block, so the whole image is on disk before bchunk reads it.
        std::ofstream bin(folder / "disc.bin", std::ios::binary);
        std::vector<uint8_t> sector(kRawSectorSize);
        for (int lba = 0; lba < kBlocks; ++lba) {
            std::fill(sector.begin(), sector.end(), 0);
            // User data of a mode 1 sector starts after 12 sync and 4 header bytes.
            std::memcpy(sector.data() + 16, image.data() + lba * 2048, 2048);
            BuildRawSector(track, lba, sector.data());
            bin.write(reinterpret_cast<const char*>(sector.data()), kRawSectorSize);
        }
        std::ofstream(folder / "disc.cue")
            << "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n";
    }
    const std::string command =
        "cd " + folder.string() + " && bchunk disc.bin disc.cue back > bchunk.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "bchunk missing?";
    // bchunk adds the track number to the given name. It keeps only the 2048 user bytes of each
    // sector, so the result can be compared with the image as a whole.
    std::ifstream back(folder / "back01.iso", std::ios::binary);
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(back)), {});
    EXPECT_EQ(read, image);
    std::filesystem::remove_all(folder);
}

}  // namespace
