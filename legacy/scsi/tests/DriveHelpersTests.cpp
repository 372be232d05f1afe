/*
 * Pins down the byte-level helpers of the drive code with small buffers of known contents:
 * big-endian fields, block moves, the small-transfer flag, the wave header and the data track
 * fields of a parameter page. The tests build their own input and share only the small-transfer
 * flag, which outlives a call and is put back to 0 by the test that sets it. The wave test goes
 * through a real temporary file and also needs python3 on the command path.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/scsi/DC_File.h"
#include "legacy/scsi/DriveHelpers.h"

namespace {

TEST(DriveHelpers, BigEndianFields) {
    const uint8_t a[] = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(readBigEndian32(a), 4294967294u);
    // The bytes 01 02 03 read as 1 * 65536 + 2 * 256 + 3 = 66051.
    const uint8_t b[] = {0x01, 0x02, 0x03};
    EXPECT_EQ(readBigEndian24(b), 66051u);
    EXPECT_EQ(readBigEndian16(b), 0x0102u);

    // The AAh fill shows how far a write reaches: 796 is 3 * 256 + 28, so only the first two bytes
    // may change, to 03h and 1Ch.
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    writeBigEndian16(out, 796);
    EXPECT_EQ(out[0], 0x03);
    EXPECT_EQ(out[1], 0x1C);
    EXPECT_EQ(out[2], 0xAA);
    // The top byte 01h does not fit into 24 bits and is dropped; 02 03 04 are stored.
    writeBigEndian24(out, 0x01020304);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{2, 3, 4, 0xAA}));
    writeBigEndian32(out, 0x01020304);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(DriveHelpers, MoveBytesHandlesOverlapBothWays) {
    std::vector<uint8_t> buffer(4700);
    std::iota(buffer.begin(), buffer.end(), 0);
    const std::vector<uint8_t> before = buffer;

    // Source and target lie 2328 bytes apart for a move of 2324, so the four bytes from 2324 on,
    // between the two, must stay.
    moveBytes(buffer.data(), buffer.data() + 2328, 2324);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 2324, before.begin() + 2328));
    EXPECT_TRUE(std::equal(buffer.begin() + 2324, buffer.begin() + 2328, before.begin() + 2324));

    buffer = before;
    // The target starts four bytes into the source; copying upwards byte by byte would repeat the
    // first four bytes all the way.
    moveBytes(buffer.data() + 4, buffer.data(), 2328);
    EXPECT_TRUE(std::equal(buffer.begin() + 4, buffer.begin() + 2332, before.begin()));
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 4, before.begin()));

    buffer = before;
    moveBytes(buffer.data(), buffer.data() + 10, 0);
    // A negative count moves nothing, just like zero.
    moveBytes(buffer.data(), buffer.data() + 10, -5);
    EXPECT_EQ(buffer, before);
}

TEST(DriveHelpers, SmallTransferFlagStaysUntilSetAgain) {
    EXPECT_FALSE(isSmallTransferAdapter());
    setSmallTransferAdapter(1);
    EXPECT_TRUE(isSmallTransferAdapter());
    setSmallTransferAdapter(0);
}

TEST(DriveHelpers, WaveHeaderWrittenThroughTheFile) {
    WaveHeader header;
    initWaveHeader(header, 2352);
    const auto path =
        std::filesystem::temp_directory_path() / ("tw-wave-" + std::to_string(::getpid()) + ".wav");
    {
        DC_File file;
        ASSERT_TRUE(file.open(path.string(), DC_File::openCreate));
        std::vector<uint8_t> audio(2352, 0x11);
        writeWaveHeader(file, header).write(audio.data(), 2352);
        ASSERT_TRUE(file.close());
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 2352);
    const auto le32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first eight bytes: 44 + 2352 - 8 = 2388.
    EXPECT_EQ(le32(4), 2388);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(16), 16);
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 2);
    EXPECT_EQ(le32(24), 44100);
    EXPECT_EQ(le32(28), 176400);
    EXPECT_EQ(bytes[32] | bytes[33] << 8, 4);
    EXPECT_EQ(bytes[34] | bytes[35] << 8, 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(le32(40), 2352);
    // Python's wave module reads it as 16-bit stereo at 44100 Hz with one frame per 4 bytes.
    const std::string check =
        "python3 -c \"import wave,sys; w=wave.open(sys.argv[1]); "
        "sys.exit(0 if (w.getnchannels(),w.getsampwidth(),w.getframerate(),"
        "w.getnframes())==(2,2,44100,588) else 1)\" ";
    // The file was removed once its bytes were read, so it is written again for Python; 2352 bytes
    // make 588 frames of 4.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    EXPECT_EQ(std::system((check + path.string()).c_str()), 0);
    std::filesystem::remove(path);
}

// Track mode, block type and session format of a data track; byte 8 starts at 55h to show
// where it is left alone.
TEST(DriveHelpers, DataTrackParametersByDataType) {
    struct Case {
        int dataType;
        bool xa;
        uint8_t mode, blockType, sessionFormat;
    };
    // Types 0 and 4 keep the 11h and 22h the page starts with, and type 3 without XA sets the mode
    // and block type but leaves byte 8.
    const Case cases[] = {
        {1, false, 0xC4, 0x08, 0x00}, {1, true, 0xC4, 0x08, 0x00},  {2, false, 0xC4, 0x0A, 0x20},
        {3, true, 0xC4, 0x0C, 0x20},  {3, false, 0xC4, 0x0C, 0x55}, {0, true, 0x11, 0x22, 0x55},
        {4, false, 0x11, 0x22, 0x55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataType << (c.xa ? " xa" : ""));
        uint8_t page[16] = {0x05, 0x32, 0x01, 0x11, 0x22, 0, 0, 0, 0x55};
        setDataTrackParameters(page, c.dataType, c.xa);
        EXPECT_EQ(page[3], c.mode);
        EXPECT_EQ(page[4], c.blockType);
        EXPECT_EQ(page[8], c.sessionFormat);
        EXPECT_EQ(page[2], 0x01);
    }
}

}  // namespace
