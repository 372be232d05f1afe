/*
 * Checks the low-level pieces of ISO 9660 directories: record and path table sizes, identifier
 * splitting and ordering, sector layout, descriptor text, and records filled from nodes or read
 * back from a medium. Expected bytes and sizes are written out as literals, so a change of layout
 * shows at a known offset. Two fixtures carry state. One holds a CD-XA tree on a test volume; the
 * other holds an image in memory, into which a test puts hand-made records before it wraps the
 * image in a stream and reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISONameConverters.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/tests/TestVolume.h"
#include "vorx/Component.h"
#include "vorx/tests/TestObjects.h"

namespace {

using namespace fs::iso;
using vorx::Ref;

// A record takes 33 fixed bytes plus the identifier, and one padding byte when the identifier's
// length is even, so the total stays even: 7 characters give 40, 10 give 44. The total must fit
// the one-byte length field, which makes 221 characters (254 bytes) the longest usable identifier.
std::vector<uint8_t> makeRecord(const std::string& id, uint32_t extent, uint32_t size,
                                bool directory, uint8_t gap = 0) {
    const size_t length = 33 + id.size() + (id.size() % 2 == 0 ? 1 : 0);
    std::vector<uint8_t> r(length, 0);
    r[kRecLength] = static_cast<uint8_t>(length);
    SetRecordExtent(r.data(), extent, size, directory);
    r[kRecInterleaveGap] = gap;
    r[kRecIdLength] = static_cast<uint8_t>(id.size());
    std::copy(id.begin(), id.end(), r.begin() + kRecIdentifier);
    return r;
}

TEST(ISOSizes, EstimatesFollowTheFlags) {
    struct Case {
        int64_t n;
        int32_t flags;
        int64_t entry;
    };
    // The sizes add up by flag. With 0x1 a name counts for at most 12 characters plus 34, so 255
    // gives 46, and 0x20 adds 14 to make 60. With 0x8 a name costs 33 plus two bytes per
    // character, so 10 gives 53; 255 counts as 64 there, and 46 + 161 = 207.
    const Case cases[] = {
        {255, 0x1, 46}, {255, 0x21, 60}, {255, 0x9, 207}, {10, 0x8, 53}, {255, 0x200, 296},
        {2, 0x200, 44}, {5, 0x2, 38},    {300, 0x4, 288}, {5, 0x0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryRecordsSize(c.n, c.flags), c.entry) << c.n << " " << c.flags;
    }
    EXPECT_EQ(DirectorySize(255, 0x1), 132);
    // Three characters need 8 + 3 + 1 = 12 bytes in the ISO table and 8 + 6 = 14 in the Joliet
    // one, where a character has two bytes.
    EXPECT_EQ(PathTableRecordsSize(3, 0x9), 12 + 14);
    EXPECT_EQ(PathTableRecordSize(1), 10);
    EXPECT_EQ(PathTableRecordSize(2), 10);
    EXPECT_EQ(PathTableRecordSize(8), 16);
}

TEST(ISOIdentifiers, SplitIntoBaseExtensionAndVersion) {
    struct Case {
        std::string id, base, ext, version;
    };
    // The extension starts at the last dot, and a semicolon counts as the version mark only behind
    // it: in "X;1.Y" the ";1" stays in the base name.
    const Case cases[] = {
        {"README.TXT;1", "README", ".TXT", ";1"},
        {"A;1", "A", "", ";1"},
        {"A.B.C", "A.B", ".C", ""},
        {"X;1.Y", "X;1", ".Y", ""},
        {"PLAIN", "PLAIN", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseName(c.id), c.base) << c.id;
        EXPECT_EQ(Extension(c.id), c.ext) << c.id;
        EXPECT_EQ(Version(c.id), c.version) << c.id;
    }
    EXPECT_TRUE(IsDCharacter('Q'));
    EXPECT_TRUE(IsDCharacter('_'));
    EXPECT_FALSE(IsDCharacter('a'));
    EXPECT_FALSE(IsDCharacter('.'));
    uint8_t wide[6];
    // The result counts characters, not the six bytes written. The character outside ASCII becomes
    // an underscore.
    EXPECT_EQ(WidenToUcs2BigEndian("AB\xE9", wide, 3), 3u);
    EXPECT_EQ(std::vector<uint8_t>(wide, wide + 6), (std::vector<uint8_t>{0, 'A', 0, 'B', 0, '_'}));
}

TEST(ISOIdentifiers, SortOrder) {
    std::vector<std::string> iso = {"B.TXT;1", "A.TXT;1", "A.DAT;1", "AB.TXT;1", "A.TXT;2", "A;1"};
    std::sort(iso.begin(), iso.end(), [](const std::string& a, const std::string& b) {
        return CompareIsoIdentifiers(a, b) < 0;
    });
    // The base name decides first, then the extension, with a missing one in front; of two
    // versions the higher comes first, so ";2" precedes ";1".
    EXPECT_EQ(iso, (std::vector<std::string>{"A;1", "A.DAT;1", "A.TXT;2", "A.TXT;1", "AB.TXT;1",
                                             "B.TXT;1"}));
    // The lengths are given because the texts begin with a zero byte, at which the plain
    // constructor would stop.
    const std::string a("\0a\0b", 4), ab("\0a\0b\0c", 6), b("\0b", 2);
    EXPECT_LT(CompareJolietIdentifiers(a, ab), 0);
    EXPECT_LT(CompareJolietIdentifiers(ab, b), 0);
    EXPECT_EQ(CompareJolietIdentifiers(a, a), 0);
}

TEST(ISODirectoryLayout, RecordsNeverStraddleASector) {
    struct Case {
        size_t firstLength;  // bytes already in the sector
        size_t nextLength;
        size_t expectedStart;
    };
    const Case cases[] = {
        {2048 - 40, 40, 2048 - 40},  // ends exactly at the boundary
        {2048 - 40, 41, 2048},       // one byte too long
        {0, 34, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> dir(c.firstLength, 0x11);
        std::vector<uint8_t> record(c.nextLength, 0x22);
        AppendRecord(dir, record.data(), record.size());
        ASSERT_EQ(dir.size(), c.expectedStart + c.nextLength);
        EXPECT_EQ(dir[c.expectedStart], 0x22);
        // The skipped rest of the sector must be zeros: 40 bytes in the second case. In the other
        // two the range is empty and the check passes trivially.
        EXPECT_TRUE(std::all_of(dir.begin() + static_cast<ptrdiff_t>(c.firstLength),
                                dir.begin() + static_cast<ptrdiff_t>(c.expectedStart),
                                [](uint8_t b) { return b == 0; }));
        FinishDirectory(dir);
        EXPECT_EQ(dir.size() % 2048, 0u);
    }
}

TEST(ISOPathTable, RootOnlyTable) {
    const uint8_t root = 0;
    for (bool big : {false, true}) {
        std::vector<uint8_t> table;
        AppendPathTableRecord(table, &root, 1, 20, 1, big);
        // Identifier length, a zero byte, the extent (20) in four bytes, the parent number (1) in
        // two, the identifier and its padding byte. Only the two numbers change with the byte
        // order.
        const std::vector<uint8_t> expected =
            big ? std::vector<uint8_t>{1, 0, 0, 0, 0, 20, 0, 1, 0, 0}
                : std::vector<uint8_t>{1, 0, 20, 0, 0, 0, 1, 0, 0, 0};
        EXPECT_EQ(table, expected);
        FinishDirectory(table);
        EXPECT_EQ(table.size(), 2048u);
    }
}

TEST(ISODescriptorText, NarrowAndJolietFields) {
    uint8_t narrow[8];
    WriteDescriptorText(narrow, 8, "DISC", false);
    EXPECT_EQ(std::string(narrow, narrow + 8), "DISC    ");
    uint8_t wide[7];
    WriteDescriptorText(wide, 7, "AB", true);
    // An odd field holds three two-byte characters, and the byte left over is a single space.
    EXPECT_EQ(std::vector<uint8_t>(wide, wide + 7),
              (std::vector<uint8_t>{0, 'A', 0, 'B', 0, ' ', ' '}));
}

class ISONodeRecords : public ::testing::Test {
protected:
    // The declaration order matters: the volume takes the engine and the root takes the volume,
    // and they are destroyed in reverse.
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    testing_fs::TreeVolume volume{engine.get(), 0x21};
    Ref<CXADirectory> root = Ref<CXADirectory>::adopt(new CXADirectory(&volume));
};

TEST_F(ISONodeRecords, RecordLengthAndFilling) {
    auto conv =
        Ref<vorx::INameConverter>::adopt(new CISOFilesystem::CISOLevel1NameConverter(engine.get()));
    auto file = Ref<vorx::IFile>::adopt(
        root->AddXAFile(vorxtest::Text("a").get(), vorxtest::Bytes({1, 2, 3}).get(), 0x102, 7));
    // "A.;1": an even identifier gets a padding byte.
    EXPECT_EQ(RecordLength(file.get(), conv.get(), 0), 38);
    EXPECT_EQ(RecordLength(file.get(), conv.get(), 14), 52);

    ASSERT_TRUE(file->SetDate(1, 3600LL * 1000000000LL, 0));
    // The filler 0xEE makes stray writes visible: byte 52, just behind the record, must still hold
    // it at the end.
    std::vector<uint8_t> buffer(60, 0xEE);
    EXPECT_EQ(FillRecord(buffer.data(), 51, file.get(), conv.get(), 1, 14), -1);
    ASSERT_EQ(FillRecord(buffer.data(), buffer.size(), file.get(), conv.get(), 1, 14), 52);
    EXPECT_EQ(buffer[0], 52);
    EXPECT_EQ(buffer[32], 4);
    EXPECT_EQ(std::string(buffer.begin() + 33, buffer.begin() + 37), "A.;1");
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 28, buffer.begin() + 32),
              (std::vector<uint8_t>{1, 0, 0, 1}));
    EXPECT_EQ(buffer[24], 4);  // one hour east in 15-minute steps
    EXPECT_EQ(buffer[52], 0xEE);

    ASSERT_TRUE(FillXaField(buffer.data(), 52, file.get()));
    // The 14 bytes of the XA field close the record, from 52 - 14 = 38 on. The file number 7 given
    // to AddXAFile stands in the byte after the "XA" mark.
    const std::vector<uint8_t> xa(buffer.begin() + 38, buffer.begin() + 52);
    EXPECT_EQ(xa, (std::vector<uint8_t>{0, 0, 0, 0, 0x15, 0x55, 'X', 'A', 7, 0, 0, 0, 0, 0}));
    // A limit of 40 bytes cannot hold a record whose own length byte says 52.
    EXPECT_FALSE(FillXaField(buffer.data(), 40, file.get()));

    // A one-byte identifier needs no padding, so the record is 34 + 14 = 48 bytes and its XA field
    // starts at 34.
    std::vector<uint8_t> dot(48, 0xEE);
    ASSERT_EQ(FillDotRecord(dot.data(), dot.size(), static_cast<vorx::IXADirectory*>(root.get()),
                            kDotDotId, 0, 14),
              48);
    EXPECT_TRUE(IsDotDotRecord(dot.data()));
    EXPECT_FALSE(IsDotRecord(dot.data()));
    EXPECT_EQ(dot[kRecFlags], kFlagDirectory);
    ASSERT_TRUE(FillXaField(dot.data(), dot.size(), static_cast<vorx::IXADirectory*>(root.get())));
    EXPECT_EQ(dot[34 + 4], 0x8D);
    EXPECT_EQ(dot[34 + 5], 0x55);
}

// An image of 2048-byte sectors with a directory at sector 20.
class ISODirectoryReading : public ::testing::Test {
protected:
    // The image does not grow, so the record must end within its 24 sectors.
    void put(size_t offset, const std::vector<uint8_t>& record) {
        std::copy(record.begin(), record.end(), image.begin() + static_cast<ptrdiff_t>(offset));
    }
    Ref<vorx::IManager> engine = Ref<vorx::IManager>::adopt(vorx::createManager());
    std::vector<uint8_t> image = std::vector<uint8_t>(24 * 2048, 0);
};

TEST_F(ISODirectoryReading, WalksSectorsAndStopsAtBadRecords) {
    const size_t dir = 20 * 2048;
    put(dir, makeRecord(std::string(1, '\0'), 20, 4096, true));
    put(dir + 34, makeRecord(std::string(1, '\1'), 20, 4096, true));
    put(dir + 68, makeRecord("A.TXT;1", 22, 10, false));
    // Long records up to byte 2040 of the sector.
    size_t at = dir + 108;
    // The first three records take 34 + 34 + 40 = 108 bytes. Seven of 254 lead to 1886, and one of
    // 154 ends at 2040, which leaves 8 bytes in the sector.
    for (int i = 0; i < 7; ++i, at += 254) {
        put(at, makeRecord(std::string(221, 'X'), 22, 10, false));
    }
    put(at, makeRecord(std::string(121, 'Y'), 22, 10, false));
    ASSERT_EQ(at + 154, dir + 2040);
    // A record whose length byte runs past the end of its sector ends that sector.
    auto overlong = makeRecord("B.TXT;1", 22, 10, false);
    put(dir + 2040, std::vector<uint8_t>(overlong.begin(), overlong.begin() + 8));
    // Second sector: one good record, then a length below 34.
    put(dir + 2048, makeRecord("C.TXT;1", 22, 10, false));
    // The length 20 would lead from byte 40 to byte 60, exactly where D.TXT stands; its absence
    // from the list shows that reading stopped here.
    image[dir + 2048 + 40] = 20;
    put(dir + 2048 + 60, makeRecord("D.TXT;1", 22, 10, false));

    auto medium = vorxtest::Bytes(image);
    auto rootRecord = makeRecord(std::string(1, '\0'), 20, 4096, true);
    std::vector<std::vector<uint8_t>> list;
    ASSERT_TRUE(ReadDirectoryRecords(engine.get(), medium.get(), 0, rootRecord.data(), list));
    std::vector<std::string> ids;
    for (const auto& r : list) {
        ids.emplace_back(reinterpret_cast<const char*>(r.data()) + 33, r[32]);
    }
    // Two dot records, A.TXT, seven X records, the Y record and C.TXT.
    ASSERT_EQ(ids.size(), 12u);
    EXPECT_EQ(ids[0], std::string(1, '\0'));
    EXPECT_EQ(ids[1], std::string(1, '\1'));
    EXPECT_EQ(ids[2], "A.TXT;1");
    EXPECT_EQ(ids[10], std::string(121, 'Y'));
    EXPECT_EQ(ids[11], "C.TXT;1");
}

TEST_F(ISODirectoryReading, RefusesWhatTheMediumCannotHold) {
    auto medium = vorxtest::Bytes(image);
    std::vector<std::vector<uint8_t>> list;
    struct Case {
        std::vector<uint8_t> record;
        int64_t start;
    };
    const Case cases[] = {
        {makeRecord("F", 20, 2048, false), 0},          // not a directory
        {makeRecord("D", 20, 2048, true, 1), 0},        // interleaved
        {makeRecord("D", 23, 4096, true), 0},           // runs past the medium
        {makeRecord("D", 0xFFFFFFF0u, 2048, true), 0},  // far past the medium
        {makeRecord("D", 5, 2048, true), 10},           // before the session start
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(
            ReadDirectoryRecords(engine.get(), medium.get(), c.start, c.record.data(), list));
    }
    EXPECT_TRUE(list.empty());

    auto file = makeRecord("F", 21, 100, false);
    auto part = Ref<vorx::IReadStream>::adopt(
        OpenRecordStream(engine.get(), medium.get(), 1, file.data(), true));
    ASSERT_TRUE(part);
    // The record says 100 bytes, but with the last argument true the stream covers the whole
    // sector.
    EXPECT_EQ(part->GetSize(), 2048u);
}

}  // namespace
