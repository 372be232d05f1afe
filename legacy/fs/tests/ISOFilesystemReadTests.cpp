// Reading the volume descriptor set and the path tables of a medium.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "vorx/tests/TestObjects.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A medium of sectors, each filled by a lambda or left zero.
struct Medium {
    Bytes data;
    explicit Medium(size_t sectors) : data(sectors * 2048, 0) {}
    // The pointer goes into data and is not range-checked, so i must be below the sector count
    // given to the constructor.
    unsigned char* sector(size_t i) { return data.data() + i * 2048; }
    void descriptor(size_t i, unsigned char type, const char* ident = "CD001") {
        sector(i)[0] = type;
        // Copies exactly five bytes without the terminating null, so ident needs at least five
        // characters. Byte 0 is the type and byte 6 the version.
        std::memcpy(sector(i) + 1, ident, 5);
        sector(i)[6] = 1;
    }
};

TEST(ISODescriptorSetTest, ReadsUpToTheTerminatorAndKeepsStandardDescriptors) {
    // The terminator is not counted in the list, but the stream moves past it. With types 1 and
    // 255 at sectors 16 and 17, one descriptor is kept and the stream stands at 18. A second
    // terminator is passed as well, while the data sector behind it stays unread.
    struct Case {
        const char* name;
        std::vector<int> types;  // -1: a sector without "CD001"
        size_t expectedDescriptors;
        uint64_t expectedPositionSector;  // sector the stream stands at afterwards
    };
    const Case cases[] = {
        {"primary, terminator", {1, 255}, 1, 18},
        {"primary, supplementary, primary, terminator", {1, 2, 1, 255}, 3, 20},
        {"two terminators then data", {1, 255, 255, -2}, 1, 19},
        {"foreign sector between", {1, -1, 2, 255}, 2, 20},
    };
    for (const Case& c : cases) {
        Medium m(40);
        for (size_t i = 0; i < c.types.size(); ++i) {
            if (c.types[i] == -1) {
                m.sector(16 + i)[0] = 1;  // no standard identifier
            } else if (c.types[i] == -2) {
                // Type -2 stands for ordinary data after the set. Its first byte is not zero, so
                // the sector differs from the empty rest of the medium.
                m.sector(16 + i)[0] = 0x55;
            } else {
                m.descriptor(16 + i, static_cast<unsigned char>(c.types[i]));
            }
        }
        auto stream = vorxtest::Bytes(m.data);
        ASSERT_TRUE(CISOFilesystem::SkipTo(stream.get(), 16)) << c.name;
        CISOFilesystem::DescriptorList list;
        ASSERT_TRUE(CISOFilesystem::ReadDescriptorSet(stream.get(), list)) << c.name;
        EXPECT_EQ(list.size(), c.expectedDescriptors) << c.name;
        EXPECT_EQ(stream->GetPosition(), c.expectedPositionSector * 2048) << c.name;
    }
}

TEST(ISODescriptorSetTest, KeepsTheDescriptorsInDiscOrder) {
    Medium m(24);
    m.descriptor(16, 1);
    m.descriptor(17, 2);
    // Byte 40 marks the second and third descriptors, so that the two of type 1 cannot be mistaken
    // for each other.
    m.sector(17)[40] = 'J';
    m.descriptor(18, 1);
    m.sector(18)[40] = 'P';
    m.descriptor(19, 255);
    auto stream = vorxtest::Bytes(m.data);
    ASSERT_TRUE(CISOFilesystem::SkipTo(stream.get(), 16));
    CISOFilesystem::DescriptorList list;
    ASSERT_TRUE(CISOFilesystem::ReadDescriptorSet(stream.get(), list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ((*list[1])[40], 'J');
    EXPECT_EQ((*list[2])[40], 'P');
}

TEST(ISODescriptorSetTest, FailsWithoutTerminator) {
    // 100 sectors from 16 on without a terminator.
    Medium hundred(16 + 100 + 4);
    for (size_t i = 0; i < 100; ++i) {
        hundred.descriptor(16 + i, 1);
    }
    // Counting from sector 16, the hundredth sector is 115, so this terminator is the 101st and
    // lies outside the search.
    hundred.descriptor(116, 255);  // too late
    // The stream ends before any terminator.
    Medium shortMedium(18);
    shortMedium.descriptor(16, 1);
    shortMedium.descriptor(17, 1);
    // 99 foreign sectors and the terminator as the 100th sector is still found.
    Medium ninetyNine(16 + 100);
    ninetyNine.descriptor(16 + 99, 255);
    struct Case {
        const char* name;
        Medium* medium;
        bool ok;
    };
    const Case cases[] = {{"hundred without terminator", &hundred, false},
                          {"end of stream", &shortMedium, false},
                          {"terminator as the hundredth sector", &ninetyNine, true}};
    for (const Case& c : cases) {
        auto stream = vorxtest::Bytes(c.medium->data);
        ASSERT_TRUE(CISOFilesystem::SkipTo(stream.get(), 16));
        CISOFilesystem::DescriptorList list;
        EXPECT_EQ(CISOFilesystem::ReadDescriptorSet(stream.get(), list), c.ok) << c.name;
    }
}

TEST(ISOSkipToTest, MovesForwardAndBackwardAndRefusesToPassTheEnd) {
    Medium m(20);
    for (size_t i = 0; i < 20; ++i) {
        // Each sector starts with its own number, so the one byte read after a move tells where
        // the stream landed.
        m.sector(i)[0] = static_cast<unsigned char>(i);
    }
    auto stream = vorxtest::Bytes(m.data);
    unsigned char b = 0;
    ASSERT_TRUE(CISOFilesystem::SkipTo(stream.get(), 12));
    ASSERT_TRUE(stream->ReadExact(&b, 1));
    EXPECT_EQ(b, 12);
    // The byte just read left the stream one past the start of sector 12, so this move goes back
    // from a position inside a sector.
    ASSERT_TRUE(CISOFilesystem::SkipTo(stream.get(), 3));
    ASSERT_TRUE(stream->ReadExact(&b, 1));
    EXPECT_EQ(b, 3);
    EXPECT_TRUE(CISOFilesystem::SkipTo(stream.get(), 20));  // the end itself
    EXPECT_FALSE(CISOFilesystem::SkipTo(stream.get(), 21));
    // This sector number is 2^54 - 1; times 2048 it no longer fits in 64 bits, so a wrapped byte
    // offset must not be taken for a valid one.
    EXPECT_FALSE(CISOFilesystem::SkipTo(stream.get(), UINT64_MAX / 1024));
}

Bytes pathRecord(const std::string& ident, uint32_t extent, uint16_t parent) {
    // Builds a little-endian record: identifier length, a zero byte, four bytes of extent, two of
    // parent number, then the identifier.
    Bytes r{static_cast<unsigned char>(ident.size()), 0,
            static_cast<unsigned char>(extent),       static_cast<unsigned char>(extent >> 8),
            static_cast<unsigned char>(extent >> 16), static_cast<unsigned char>(extent >> 24),
            static_cast<unsigned char>(parent),       static_cast<unsigned char>(parent >> 8)};
    r.insert(r.end(), ident.begin(), ident.end());
    // Records have an even length, so an odd identifier gets a zero byte: "ABC" takes 8 + 3 + 1 =
    // 12 bytes, and "DOCS" takes 12 without one.
    if (ident.size() % 2) {
        r.push_back(0);
    }
    return r;
}

TEST(ISOPathTableReadTest, SplitsRecordsAndChecksTheirBounds) {
    // The root's identifier is a single zero byte, which needs the counted constructor; a plain
    // literal would end before it.
    Bytes root = pathRecord(std::string(1, '\0'), 20, 1);
    Bytes dir = pathRecord("DOCS", 21, 1);
    Bytes odd = pathRecord("ABC", 22, 1);
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) {
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    };
    struct Case {
        const char* name;
        Bytes table;
        uint64_t size;  // the size field of the descriptor
        bool ok;
        size_t records;
    };
    // A zero where the next identifier length belongs ends the table, so the record behind these
    // four bytes is not listed and the read still succeeds.
    Bytes zeroInside = join({root, Bytes(4, 0), dir});
    const Case cases[] = {
        {"root only", root, root.size(), true, 1},
        {"three records with padding", join({root, dir, odd}), 10 + 12 + 12, true, 3},
        {"last record past the size", join({root, dir}), 10 + 11, false, 0},
        {"zero byte ends early", zeroInside, zeroInside.size(), true, 1},
        {"size beyond the stream", root, 5000, false, 0},
        {"size of 4 GiB", root, 0xFFFFFFFFull, false, 0},
        {"empty table", root, 0, true, 0},
    };
    for (const Case& c : cases) {
        Bytes data = c.table;
        // Filling up to one sector keeps the stream longer than the short tables. The size of 10 +
        // 11 therefore fails on the size field, one byte short of the second record, and 5000
        // fails on the stream.
        data.resize(2048, 0);
        auto stream = vorxtest::Bytes(data);
        CISOFilesystem::RecordList list;
        EXPECT_EQ(CISOFilesystem::ReadPathTable(stream.get(), c.size, list), c.ok) << c.name;
        // After a failed read the contents of the list are left unchecked.
        if (c.ok) {
            EXPECT_EQ(list.size(), c.records) << c.name;
        }
    }
}

TEST(ISOPathTableReadTest, CopiesEachRecordWhole) {
    Bytes table = pathRecord(std::string(1, '\0'), 20, 1);
    Bytes odd = pathRecord("ABC", 22, 1);
    table.insert(table.end(), odd.begin(), odd.end());
    auto stream = vorxtest::Bytes(table);
    CISOFilesystem::RecordList list;
    ASSERT_TRUE(CISOFilesystem::ReadPathTable(stream.get(), table.size(), list));
    ASSERT_EQ(list.size(), 2u);
    // The comparison includes the padding byte, so the stored record has 12 bytes and not just the
    // 11 in use.
    EXPECT_EQ(list[1], odd);
}

}  // namespace
