/*
 * Tests the El Torito boot catalog builder and the checker that validates and patches the boot
 * information table at bytes 8 to 63 of a boot image. The fixture installs a fresh engine manager
 * for each test, and the tests read refusals through two channels, the messages in its recording
 * sink and the thread's last error. Images are built in memory with a table that is valid or
 * broken in one chosen way, then go through CheckBootImage and, once accepted, MakePatchedImage. A
 * final test compares a patched image with the output of xorriso, if that is installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/BootCatalog.h"
#include "legacy/fs/BootImageChecker.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/tests/TestObjects.h"

namespace {

using vorxtest::Bytes;
using vorxtest::ReadAll;

// Each byte is widened before its shift, so a high byte of 0x80 or more cannot run into the sign
// bit of an int.
uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

void PutLE32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    PutLE32(b.data() + at, v);
}

// The wrapping sum of the little-endian words from byte 64 on (a short last word padded).
uint32_t WordSum(const std::vector<uint8_t>& b) {
    // The image must have at least 64 bytes, or the start of the range would lie past its end. The
    // bytes before 64 do not count, so tests can edit the table without making a stored sum stale.
    std::vector<uint8_t> padded(b.begin() + 64, b.end());
    padded.resize((padded.size() + 3) / 4 * 4, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < padded.size(); i += 4) {
        sum += LE32(padded, i);
    }
    return sum;
}

// An image of n bytes with varied content after the table.
std::vector<uint8_t> Image(size_t n) {
    std::vector<uint8_t> b(n, 0);
    // The table stays all zero, and an image of 64 bytes or fewer is zero throughout because the
    // loop never runs.
    for (size_t i = 64; i < n; ++i) {
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return b;
}

// The component's manager as the process's engine manager, for one test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // adopt takes over the reference that createManager hands out; manager_ then keeps the
        // object alive while the global pointer set on the next line refers to it.
        manager_ = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        SetLegacyManager(manager_.get());
        sink_ = vorx::recordingSinkOf(manager_.get());
        // The last error belongs to the thread and outlasts a test, so a leftover code would spoil
        // later checks for 0.
        SetLastErrorForThread(0, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while the
    // manager still exists.
    void TearDown() override { SetLegacyManager(nullptr); }

    std::vector<int32_t> ReportedIds() const {
        std::vector<int32_t> ids;
        for (const auto& m : sink_->messages()) {
            // EXPECT is needed here: the fatal ASSERT macros only compile in functions that return
            // void.
            EXPECT_EQ(m.kind, 34);
            EXPECT_EQ(m.level, 1);
            ids.push_back(m.id);
        }
        return ids;
    }

    vorx::Ref<vorx::IManager> manager_;
    vorx::Ref<vorx::CMessageSink> sink_;
};

// --- boot catalog ----------------------------------------------------------------------------

class BootInfo : public vorx::CInterface_Impl<vorx::IBootImageInformation, 20001> {
public:
    vorx::IString* GetIdString() override { return id ? vorx::makeNarrowText(id, -1) : nullptr; }
    uint8_t GetBootMediaType() override { return mediaType; }
    uint8_t GetPlatformId() override { return platform; }
    uint16_t GetLoadSegment() override { return segment; }
    uint16_t GetSectorCount() override { return sectors; }

    const char* id = nullptr;
    uint8_t mediaType = 0;
    uint8_t platform = 0;
    uint16_t segment = 0;
    uint16_t sectors = 4;
};

using BootCatalog = EngineTest;

TEST_F(BootCatalog, WritesTheValidationAndInitialEntries) {
    struct Case {
        const char* what;
        const char* id;
        uint8_t platform;
        std::string idField;  // the 24 bytes at 4
        uint8_t platformByte;
    };
    const Case cases[] = {
        {"no ID text", nullptr, 0, std::string("Quilmont") + std::string(16, '\0'), 0},
        {"a short ID text", "TW", 1, std::string("TW") + std::string(22, '\0'), 1},
        {"an ID text of 30 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 0,
         "ABCDEFGHIJKLMNOPQRSTUVWX", 0},
        {"an EFI platform", nullptr, 0xEF, std::string("Quilmont") + std::string(16, '\0'), 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = vorx::Ref<BootInfo>::adopt(new BootInfo);
        info->id = c.id;
        info->platform = c.platform;
        info->mediaType = 2;
        info->segment = 0x07C0;
        info->sectors = 0x1234;
        auto stream = vorx::Ref<vorx::IReadStream>::adopt(buildBootCatalog(info.get(), 0x01020304));
        ASSERT_TRUE(stream);
        const std::vector<uint8_t> s = ReadAll(stream.get());
        ASSERT_EQ(s.size(), 2048u);

        EXPECT_EQ(s[0], 1);
        EXPECT_EQ(s[1], c.platformByte);
        EXPECT_EQ(s[2], 0);
        EXPECT_EQ(s[3], 0);
        EXPECT_EQ(std::string(s.begin() + 4, s.begin() + 28), c.idField);
        EXPECT_EQ(s[30], 0x55);
        EXPECT_EQ(s[31], 0xAA);
        // The sixteen 16-bit words of the validation entry must add up to 0 modulo 65536. This
        // covers the checksum at bytes 28 and 29, which no other line looks at.
        uint16_t sum = 0;
        for (size_t i = 0; i < 32; i += 2) {
            sum = static_cast<uint16_t>(sum + (s[i] | (s[i + 1] << 8)));
        }
        EXPECT_EQ(sum, 0);

        const std::vector<uint8_t> entry(s.begin() + 32, s.begin() + 44);
        // Multi-byte fields are little-endian: segment 0x07C0 reads C0 07, sector count 0x1234
        // reads 34 12, and the image address 0x01020304 reads 4 3 2 1. Inputs with differing bytes
        // make a swapped order visible.
        EXPECT_EQ(entry, (std::vector<uint8_t>{0x88, 2, 0xC0, 0x07, 0, 0, 0x34, 0x12, 4, 3, 2, 1}));
        EXPECT_TRUE(std::all_of(s.begin() + 44, s.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(BootCatalog, NeedsAnEngineManager) {
    auto info = vorx::Ref<BootInfo>::adopt(new BootInfo);
    // Without a manager the builder returns null whether or not it is given boot information, so
    // the second call passes null as well.
    SetLegacyManager(nullptr);
    EXPECT_EQ(buildBootCatalog(info.get(), 20), nullptr);
    EXPECT_EQ(buildBootCatalog(nullptr, 20), nullptr);
}

// --- boot information table ------------------------------------------------------------------

using BootImageCheck = EngineTest;

TEST_F(BootImageCheck, AcceptsOrRefusesImages) {
    // Only the checksum at 20 is filled in; the length at 16 stays 0, which mode 3 accepts because
    // it takes the length from the image size.
    auto zeroTable = [] {
        std::vector<uint8_t> b = Image(5000);
        PutLE32(b, 20, WordSum(b));
        return b;
    };
    // All 14 words from 8 to 63 hold the marker, the checksum word included, so the image passes
    // in mode 3 only if its content happens to add up to 0xDEADBEEF.
    auto unfilled = [] {
        std::vector<uint8_t> b = Image(5000);
        for (size_t at = 8; at < 64; at += 4) {
            PutLE32(b, at, 0xDEADBEEF);
        }
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int32_t mode;
        bool ok;
        int32_t message;  // 0: none
        uint32_t length;
    };
    std::vector<Case> cases;
    // Mode 1 skips the table checks, but the image still has to be long enough to hold the 64
    // bytes up to the table's end. The 63 and 64 byte cases mark that limit.
    cases.push_back({"no detection, 63 bytes", Image(63), 1, false, -113, 0});
    cases.push_back({"no detection, 64 bytes", Image(64), 1, true, 0, 64});
    cases.push_back({"detection, 63 bytes", Image(63), 3, false, -113, 0});
    cases.push_back({"zero table with the right checksum", zeroTable(), 3, true, 0, 5000});
    {
        std::vector<uint8_t> b = zeroTable();
        // Flips the lowest bit of the last word's top byte, which changes the sum by 2^24.
        b[4999] ^= 1;
        cases.push_back({"zero table with a wrong checksum", b, 3, false, -114, 0});
    }
    cases.push_back({"never filled, words do not sum up", unfilled(), 3, false, -114, 0});
    {
        std::vector<uint8_t> b = unfilled();
        // Make the words from 64 on sum to the unfilled marker.
        PutLE32(b, 4996, 0);
        // The last word was zeroed first, so WordSum now returns the sum of all the others, and
        // the difference, wrapping modulo 2^32, is exactly what is missing. This works because
        // 5000 - 64 is a multiple of 4, which makes bytes 4996 to 4999 one whole word.
        PutLE32(b, 4996, 0xDEADBEEF - WordSum(b));
        cases.push_back({"never filled, words sum to the marker", b, 3, true, 0, 5000});
    }
    // Mode 2 needs a length from the table and the marker is none, hence a code of its own, -115,
    // instead of -114.
    cases.push_back({"never filled, length from the table", unfilled(), 2, false, -115, 0});
    {
        std::vector<uint8_t> b = zeroTable();
        PutLE32(b, 16, 4000);
        // The checksum has to cover just the 4000 bytes the table claims; the remaining 1000 are
        // not part of the accepted length.
        PutLE32(b, 20, WordSum(std::vector<uint8_t>(b.begin(), b.begin() + 4000)));
        cases.push_back({"length from the table", b, 2, true, 0, 4000});
    }
    {
        std::vector<uint8_t> b = zeroTable();
        // One byte more than the image has. The checksum stays right, so the refusal in mode 2
        // comes from the length alone, and mode 3 accepts the same bytes because it does not use
        // that field.
        PutLE32(b, 16, 5001);
        cases.push_back({"table length beyond the image", b, 2, false, -114, 0});
        cases.push_back({"table length beyond the image, length from size", b, 3, true, 0, 5000});
    }
    {
        std::vector<uint8_t> b = zeroTable();
        // A length of 10 would end before byte 64, where the summed content begins.
        PutLE32(b, 16, 10);
        cases.push_back({"table length inside the table", b, 2, false, -114, 0});
    }
    {
        std::vector<uint8_t> b = zeroTable();
        // Bytes 24 to 63 must be zero. The sum starts at 64, so the checksum still matches and
        // only this byte causes the refusal.
        b[40] = 1;
        cases.push_back({"reserved bytes in use", b, 3, false, -114, 0});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both channels are reset for each case, or the messages and the error of an earlier
        // refusal would be counted again.
        sink_->clear();
        SetLastErrorForThread(0, nullptr);
        CBootImageChecker checker(sink_.get());
        EXPECT_EQ(checker.CheckBootImage(Bytes(c.image).get(), c.mode), c.ok);
        EXPECT_EQ(checker.GetLength(), c.length);
        EXPECT_EQ(GetLastErrorForThread(), c.message);
        EXPECT_EQ(ReportedIds(),
                  c.message ? std::vector<int32_t>{c.message} : std::vector<int32_t>{});
    }
}

TEST_F(BootImageCheck, AFilteredRefusalIsStillTheLastError) {
    // The sink drops this message, yet the refusal must still reach callers through the last
    // error. Byte 30 lies in the reserved range and triggers it.
    sink_->setFiltered(-114, true);
    std::vector<uint8_t> b = Image(3000);
    b[30] = 9;
    CBootImageChecker checker(sink_.get());
    EXPECT_FALSE(checker.CheckBootImage(Bytes(b).get(), 3));
    EXPECT_TRUE(sink_->messages().empty());
    EXPECT_EQ(GetLastErrorForThread(), -114);
}

TEST_F(BootImageCheck, AnImageThatCannotRewindIsRefusedSilently) {
    CBootImageChecker checker(sink_.get());
    auto image = vorxtest::ByteReadStream::make(Image(3000));  // cannot go back to its start
    // A stream failure is no verdict on the image, so neither channel reports it; false is the
    // only sign. The checker then has no accepted image, and patching returns null.
    image->refuseRewind();
    EXPECT_FALSE(checker.CheckBootImage(image.get(), 3));
    EXPECT_TRUE(sink_->messages().empty());
    EXPECT_EQ(GetLastErrorForThread(), 0);
    EXPECT_EQ(checker.MakePatchedImage(nullptr, nullptr), nullptr);
}

TEST(BootImageSumWords, AddsWordsAndPadsTheLastOne) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint64_t count;
        uint32_t start, sum;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 2, 0, 0, 0}, 8, 0, 3},
        {{1, 0, 0, 0, 2, 0, 0, 0}, 5, 0, 3},
        {{1, 0, 0, 0, 2, 0, 0, 0}, 4, 0, 1},
        {{1, 0, 0, 0, 2, 0, 0, 0}, 100, 10, 13},
        {{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}, 8, 0, 1},
        {{1, 2, 3}, 3, 0, 0x030201},
    };
    for (const Case& c : cases) {
        uint32_t sum = c.start;
        EXPECT_TRUE(CBootImageChecker::SumWords(Bytes(c.bytes).get(), c.count, &sum));
        EXPECT_EQ(sum, c.sum) << c.count;
    }
    // Across several read units.
    std::vector<uint8_t> big = Image(64 + 3 * 2048 + 6);
    uint32_t sum = 0;
    auto stream = Bytes(big);
    ASSERT_TRUE(stream->Skip(64));
    EXPECT_TRUE(CBootImageChecker::SumWords(stream.get(), big.size() - 64, &sum));
    EXPECT_EQ(sum, WordSum(big));
}

TEST_F(BootImageCheck, PatchesTheTableOfACopy) {
    std::vector<uint8_t> original = Image(2052);
    PutLE32(original, 20, WordSum(original));
    PutLE32(original, 16, 2052);
    auto image = Bytes(original);
    CBootImageChecker checker(sink_.get());
    ASSERT_TRUE(checker.CheckBootImage(image.get(), 3));

    // Both pointers lead into the patched copy: bootFile to the field at 12, descriptor to the one
    // at 8. They are filled in after the copy is made but before it is read, since the positions
    // on the disc may be known only later. The checker itself sets length and checksum.
    uint8_t* bootFile = nullptr;
    uint8_t* descriptor = nullptr;
    auto patched =
        vorx::Ref<vorx::IReadStream>::adopt(checker.MakePatchedImage(&bootFile, &descriptor));
    ASSERT_TRUE(patched);
    ASSERT_NE(bootFile, nullptr);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(patched->GetSize(), 2052u);
    PutLE32(bootFile, 300);
    PutLE32(descriptor, 16 + 32);

    const std::vector<uint8_t> bytes = ReadAll(patched.get());
    ASSERT_EQ(bytes.size(), 2052u);
    EXPECT_EQ(LE32(bytes, 8), 48u);
    EXPECT_EQ(LE32(bytes, 12), 300u);
    EXPECT_EQ(LE32(bytes, 16), 2052u);
    EXPECT_EQ(LE32(bytes, 20), WordSum(original));  // the sum of the 497 words from 64
    EXPECT_TRUE(std::all_of(bytes.begin() + 24, bytes.begin() + 64, [](uint8_t b) { return !b; }));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 8, original.begin()));
    EXPECT_TRUE(std::equal(bytes.begin() + 64, bytes.end(), original.begin() + 64));
    // The original stays as it was.
    EXPECT_EQ(ReadAll(image.get()), original);
}

TEST_F(BootImageCheck, APatchNeedsAnAcceptedImageAndAManager) {
    CBootImageChecker checker(sink_.get());
    EXPECT_EQ(checker.MakePatchedImage(nullptr, nullptr), nullptr);
    // The image is accepted here, so the null below can only come from the missing manager, while
    // the null above comes from the missing check.
    ASSERT_TRUE(checker.CheckBootImage(Bytes(Image(100)).get(), 1));
    SetLegacyManager(nullptr);
    EXPECT_EQ(checker.MakePatchedImage(nullptr, nullptr), nullptr);
}

// --- against the mkisofs-style tool ----------------------------------------------------------

TEST_F(BootImageCheck, PatchedIsolinuxMatchesWhatXorrisoWrites) {
    const std::filesystem::path isolinux = "/usr/lib/ISOLINUX/isolinux.bin";
    if (!std::filesystem::exists(isolinux) || !tooltest::haveTools({"xorriso"})) {
        GTEST_SKIP() << "xorriso or isolinux.bin is not installed";
    }
    std::vector<uint8_t> expected;
    {
        tooltest::TempDir dir("eltorito");
        std::filesystem::create_directory(dir.path / "root");
        std::filesystem::copy_file(isolinux, dir.path / "root" / "isolinux.bin");
        // The first run writes an image with a boot information table, the second extracts the
        // boot file from it, now carrying the table the tool filled in. The cd lets all relative
        // names land in the temporary folder.
        ASSERT_EQ(tooltest::run("cd " + tooltest::quote(dir.path) +
                                " && xorriso -as mkisofs -quiet -o image.iso -b isolinux.bin "
                                "-c boot.cat -no-emul-boot -boot-load-size 4 -boot-info-table "
                                "root && xorriso -indev image.iso -osirrox on "
                                "-extract /isolinux.bin patched.bin"),
                  0);
        expected = tooltest::readFile(dir.path / "patched.bin");
    }

    const std::vector<uint8_t> plain = tooltest::readFile(isolinux);
    ASSERT_EQ(expected.size(), plain.size());
    CBootImageChecker checker(sink_.get());
    ASSERT_TRUE(checker.CheckBootImage(Bytes(plain).get(), 3));
    uint8_t* bootFile = nullptr;
    uint8_t* descriptor = nullptr;
    auto patched =
        vorx::Ref<vorx::IReadStream>::adopt(checker.MakePatchedImage(&bootFile, &descriptor));
    ASSERT_TRUE(patched);
    // The same placement: the boot file where the tool put it, the descriptor at 16.
    PutLE32(bootFile, LE32(expected, 12));
    PutLE32(descriptor, 16);
    const std::vector<uint8_t> bytes = ReadAll(patched.get());
    // The table is compared on its own first, so that a wrong field shows up in a short message
    // before the whole file is compared.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 64),
              std::vector<uint8_t>(expected.begin() + 8, expected.begin() + 64));
    EXPECT_EQ(bytes, expected);
}

}  // namespace
