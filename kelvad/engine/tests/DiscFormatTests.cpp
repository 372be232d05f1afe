/*
 * Checks the helpers that take apart paths, block addresses, descriptor tags and times, mostly
 * with tables of inputs and expected results. The descriptor tests build their own valid tag and
 * then damage one part at a time, so that each row can fail for one reason only. The time tests
 * compare local fields with fixed second counts and therefore switch the process to UTC while they
 * run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "kelvad/engine/DiscFormat.h"

namespace {

TEST(SplitPath, DriveDirectoryNameAndExtension) {
    struct Case {
        std::u16string path, drive, directory, name, extension;
    };
    // Both slashes separate directories, and only the last dot after the last separator starts the
    // extension: the dot in data.old belongs to the directory. A name that is nothing but a dot
    // and letters is all extension. The drive, directory, name and extension joined together give
    // the path again.
    const Case cases[] = {
        {u"C:\\data\\file.txt", u"C:", u"\\data\\", u"file", u".txt"},
        {u"data.old\\file", u"", u"data.old\\", u"file", u""},
        {u"/a/b.tar.gz", u"", u"/a/", u"b.tar", u".gz"},
        {u"name.", u"", u"", u"name", u"."},
        {u"D:x", u"D:", u"", u"x", u""},
        {u"", u"", u"", u"", u""},
        {u".hidden", u"", u"", u"", u".hidden"},
    };
    for (const Case& c : cases) {
        // The question marks show that a missing part is written as an empty text and not left as
        // it was.
        std::u16string drive = u"?", dir = u"?", name = u"?", ext = u"?";
        SplitPath(c.path, &drive, &dir, &name, &ext);
        EXPECT_EQ(drive, c.drive);
        EXPECT_EQ(dir, c.directory);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.extension);
    }
    std::u16string ext;
    // Parts the caller does not want may be null.
    SplitPath(u"a/b.c", nullptr, nullptr, nullptr, &ext);
    EXPECT_EQ(ext, u".c");
}

TEST(DiscFormat, BigEndianAndFrames) {
    const unsigned char b[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(ReadBigEndian32(b), 0x12345678u);
    EXPECT_EQ(BlockToFrame(0), 0);  // 00:02:00
    EXPECT_EQ(BlockToFrame(1), 1);
    EXPECT_EQ(BlockToFrame(74), 74);
    EXPECT_EQ(BlockToFrame(75), 0);
    // The block has to be reduced in 64 bits: 2^33 gives frame 17, while its low 32 bits are all
    // zero and would give frame 0.
    EXPECT_EQ(BlockToFrame(int64_t{1} << 33),
              static_cast<int32_t>(((int64_t{1} << 33) + 150) % 75));
    EXPECT_EQ(BlockToFrame(-150), 0);
    // One block before the offset of 150 leaves -1, whose remainder in C++ is -1. The result must
    // still lie in 0 to 74, so it becomes 74.
    EXPECT_EQ(BlockToFrame(-151), 74);
}

// A tag with a valid checksum and CRC over body.
std::vector<unsigned char> descriptor(const std::vector<unsigned char>& body) {
    // The tag takes the first 16 bytes and the body follows. Numbers of two bytes are stored low
    // byte first, and the length at 10 and 11 can describe a body of at most 65535 bytes.
    std::vector<unsigned char> d(16 + body.size());
    d[0] = 2;  // tag identifier
    d[2] = 3;  // version
    d[10] = static_cast<unsigned char>(body.size());
    d[11] = static_cast<unsigned char>(body.size() >> 8);
    std::copy(body.begin(), body.end(), d.begin() + 16);
    uint16_t crc = 0;
    for (const unsigned char byte : body) {
        crc ^= static_cast<uint16_t>(byte << 8);
        for (int k = 0; k < 8; ++k) {
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    d[8] = static_cast<unsigned char>(crc);
    d[9] = static_cast<unsigned char>(crc >> 8);
    unsigned sum = 0;
    // The checksum comes last because it covers the CRC bytes 8 and 9 as well. It leaves out its
    // own place, byte 4, and keeps the low 8 bits of the sum.
    for (int i = 0; i < 16; ++i) {
        if (i != 4) {
            sum += d[i];
        }
    }
    d[4] = static_cast<unsigned char>(sum);
    return d;
}

TEST(DiscFormat, DescriptorTagChecksumCrcAndAvailableLength) {
    // The CRC of the bytes "123456789" with this polynomial and start is 0x31C3.
    const std::vector<unsigned char> digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    auto good = descriptor(digits);
    EXPECT_EQ(good[8] | (good[9] << 8), 0x31C3);
    EXPECT_TRUE(CheckDescriptorTag(good.data(), good.size()));

    // Byte 20 lies in the body, which the checksum does not cover, so only the CRC can notice the
    // change. Byte 4 is outside the CRC, so there only the checksum can.
    auto badCrc = good;
    badCrc[20] ^= 1;
    auto badSum = good;
    badSum[4] ^= 1;
    auto emptyBody = descriptor({});
    struct Case {
        const char* what;
        const std::vector<unsigned char>* d;
        size_t available;
        bool ok;
    };
    // The good descriptor has 16 + 9 = 25 bytes, so 24 available bytes do not hold all that the
    // CRC covers. With an empty body the CRC is 0 over no bytes, and the 16 bytes of the tag are
    // enough.
    const Case cases[] = {
        {"wrong crc", &badCrc, badCrc.size(), false},
        {"wrong checksum", &badSum, badSum.size(), false},
        {"one byte short of the crc length", &good, good.size() - 1, false},
        {"shorter than the tag", &good, 15, false},
        {"no body", &emptyBody, 16, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckDescriptorTag(c.d->data(), c.available), c.ok) << c.what;
    }
    // Only the given bytes are read: a tag alone at the end of its buffer whose CRC length
    // points beyond it.
    std::vector<unsigned char> cut(good.begin(), good.begin() + 16);
    EXPECT_FALSE(CheckDescriptorTag(cut.data(), cut.size()));
    EXPECT_FALSE(CheckDescriptorTag(nullptr, 100));
}

TEST(TimeValue, LocalFieldsAndTexts) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const TimeValue t = TimeValue::FromFields(2001, 2, 3, 4, 5, 6);
    EXPECT_EQ(t.seconds, 981173106);
    EXPECT_EQ(t.DayOfMonth(), 3);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.ToTimeText(), "04:05:06");
    // Years from 1900 on are calendar years, smaller numbers count from 1900.
    struct Year {
        int32_t year;
        int64_t seconds;
    };
    const Year years[] = {
        {10, -1893456000},    // 1910-01-01
        {1910, -1893456000},  //
        {1900, -2208988800},  //
        {1970, 0},            //
        {2038, 2145916800},   //
        {2039, 2177452800},   // not 3939
        {2100, 4102444800},   //
        {139, 2177452800},    // 2039 counted from 1900
    };
    for (const Year& y : years) {
        EXPECT_EQ(TimeValue::FromFields(y.year, 1, 1, 0, 0, 0).seconds, y.seconds) << y.year;
    }
    // A time too large to be split into calendar fields gives a placeholder text and zeros, which
    // are no valid day or month.
    const TimeValue bad{std::numeric_limits<int64_t>::max()};
    EXPECT_EQ(bad.ToTimeText(), "??:??:??");
    EXPECT_EQ(bad.DayOfMonth(), 0);
    EXPECT_EQ(bad.Month(), 0);
    EXPECT_EQ(TimeValue::FromSeconds(86400).seconds, 86400);
    const int64_t now = TimeValue::Now().seconds;
    // Zero seconds stand for the current time, not for 1970. The 5 seconds allow for the time
    // between the two clock reads.
    EXPECT_NEAR(static_cast<double>(TimeValue::FromSeconds(0).seconds), static_cast<double>(now),
                5);
    const TimeValue midnight = TimeValue::StartOfToday();
    EXPECT_EQ(midnight.ToTimeText(), "00:00:00");
    EXPECT_LE(midnight.seconds, now);
    // In UTC no day is lengthened or shortened by a clock change, so midnight is less than 86400
    // seconds back.
    EXPECT_GT(midnight.seconds, now - 86400);
    ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
