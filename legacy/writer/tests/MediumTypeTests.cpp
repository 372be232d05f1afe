/*
 * Checks how a loaded disc gets its medium index, name, class and rewritable flag. Detection draws
 * on three sources: the current profile from GET CONFIGURATION, the book type from the disc
 * structure when the profile says DVD-ROM, and the disc information when there is no
 * configuration. The tests use real fake discs, handlers that pretend a profile and book type, and
 * faults that silence a command. The book type mapping and the BD identification block are also
 * tested on their own.
 */
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/writer/MediumType.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "platform/scsi/fake/FakeAnswer.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

class MediumTypeTest : public ContextFixture {
protected:
    // Fills a fresh record as the detection expects it: the disc information goes in first, since
    // the detection may need it. If that read fails or is skipped, the field stays empty and the
    // detection still has to succeed.
    MediumInfoRecord detect(bool withDiscInformation = true) {
        MediumInfoRecord record;
        if (withDiscInformation) {
            std::array<uint8_t, kDiscInformationSize> info{};
            if (readDiscInformation(*m_ctx, info, true, false)) {
                record.discInformation.assign(info.begin(), info.end());
            }
        }
        EXPECT_TRUE(detectMediumType(*m_ctx, record));
        return record;
    }
    // A drive that names the profile as current and answers the DVD Read feature (current or
    // not) and the physical format with the book type byte.
    void pretend(uint16_t profile, bool dvdRead, uint8_t bookByte) {
        // Captured by value, as the handler outlives this call. Each new call replaces both
        // handlers, so a test can change the drive's story without opening the disc again.
        m_fake.setVendorHandler(0x46, [=](const ScsiRequest& request, ScsiResult& result) {
            std::vector<uint8_t> answer(8, 0);
            // The current profile stands in the last two bytes of the 8-byte header, high byte
            // first.
            answer[6] = static_cast<uint8_t>(profile >> 8);
            answer[7] = static_cast<uint8_t>(profile);
            // Bytes 2 and 3 of the command name the feature asked for. Any feature but the two
            // below gets the bare header, which means the drive does not offer it.
            const uint16_t feature = static_cast<uint16_t>(request.cdb[2] << 8 | request.cdb[3]);
            if (feature == 0x0001) {
                answer.insert(answer.end(), {0x00, 0x01, 0x07, 0x08, 0, 0, 0, 2, 1, 0, 0, 0});
            } else if (feature == 0x001F) {
                answer.insert(answer.end(),
                              {0x00, 0x1F, static_cast<uint8_t>(dvdRead ? 1 : 0), 4, 0, 0, 0, 0});
            }
            // The length leaves out its own four bytes: 4 for the bare header, 16 with the 12
            // bytes of feature 0001h.
            platform::scsi::fake::putBE32(answer, 0, static_cast<uint32_t>(answer.size() - 4));
            return platform::scsi::fake::reply(request, result, answer, request.data.size());
        });
        m_fake.setVendorHandler(0xAD, [=](const ScsiRequest& request, ScsiResult& result) {
            std::vector<uint8_t> answer(4 + 2048, 0);
            // 2050 is the 2048 bytes of the structure plus the two header bytes after the length
            // field.
            platform::scsi::fake::putBE16(answer, 0, 2050);
            // The book type is the upper half of this byte: 0x91 is book 9, 0xA1 is book 10.
            answer[4] = bookByte;
            return platform::scsi::fake::reply(request, result, answer, request.data.size());
        });
    }
};

TEST_F(MediumTypeTest, EveryMediumOfTheDriveIsNamed) {
    const struct {
        Profile profile;
        int32_t index;
        const char* name;
        const char* className;
        bool rewritable;
    } cases[] = {
        {Profile::cdRom, 0, "CD-ROM", "CD", false},
        {Profile::cdR, 1, "CD-R", "CD", false},
        {Profile::cdRw, 2, "CD-RW", "CD", true},
        {Profile::dvdRom, 3, "DVD-ROM", "DVD", false},
        {Profile::dvdRam, 4, "DVD-RAM", "DVD", true},
        {Profile::dvdR, 5, "DVD-R", "DVD", false},
        {Profile::dvdPlusR, 6, "DVD+R", "DVD", false},
        {Profile::dvdRwSequential, 7, "DVD-RW", "DVD", true},
        {Profile::dvdPlusRw, 8, "DVD+RW", "DVD", true},
        {Profile::dvdPlusRDualLayer, 9, "DVD+R DL", "DVD", false},
        {Profile::dvdRwRestricted, 10, "DVD-RW (RO)", "DVD", true},
        {Profile::dvdRDualLayer, 11, "DVD-R DL", "DVD", false},
        {Profile::bdRom, 13, "BD-ROM", "BD", false},
        {Profile::bdR, 14, "BD-R", "BD", false},
        {Profile::bdRe, 16, "BD-RE", "BD", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.reset();
        // Pressed media cannot be blank, so these three are loaded as recorded discs.
        const bool pressed = c.profile == Profile::cdRom || c.profile == Profile::dvdRom ||
                             c.profile == Profile::bdRom;
        open(pressed ? FakeDisc::recorded(c.profile, 500) : FakeDisc::blank(c.profile));
        const MediumInfoRecord record = detect();
        EXPECT_EQ(record.mediumIndex, c.index);
        EXPECT_EQ(record.mediumName, c.name);
        EXPECT_EQ(record.mediumClassName, c.className);
        // The class follows from the index: 0 to 2 are CD, 3 to 12 DVD, and higher ones BD.
        EXPECT_EQ(record.mediumClass, c.index <= 2 ? 0 : c.index <= 12 ? 1 : 2);
        EXPECT_EQ(record.rewritable, c.rewritable);
    }
}

TEST_F(MediumTypeTest, DrivesThatSayDvdRomAreAskedForTheBookType) {
    const struct {
        uint8_t book;
        int32_t index;
        const char* name;
        bool rewritable;
    } cases[] = {{0x91, 8, "DVD+RW", true},       {0xA1, 6, "DVD+R", false},
                 {0x31, 10, "DVD-RW (RO)", true}, {0x01, 3, "DVD-ROM", false},
                 {0xB0, -1, "UNKNOWN", false},    {0x51, -1, "UNKNOWN", false}};
    // The disc stays a DVD+RW throughout, so the other names can come only from the pretended
    // answers.
    open(FakeDisc::blank(Profile::dvdPlusRw));
    for (const auto& c : cases) {
        // Profile 0010h is DVD-ROM, which drives also report for written discs of other kinds. The
        // book byte decides then; an unknown book leaves index -1 but keeps the class name "DVD".
        pretend(0x0010, true, c.book);
        const MediumInfoRecord record = detect(false);
        EXPECT_EQ(record.mediumIndex, c.index) << int(c.book);
        EXPECT_EQ(record.mediumName, c.name) << int(c.book);
        EXPECT_EQ(record.mediumClassName, "DVD");
        EXPECT_EQ(record.rewritable, c.rewritable) << int(c.book);
    }
    // Without a current profile the book is not consulted: book 0 would give DVD-ROM, yet index,
    // class and both names must stay unknown.
    pretend(0x0000, true, 0);
    MediumInfoRecord unknown = detect(false);
    EXPECT_EQ(unknown.mediumIndex, -1);
    EXPECT_EQ(unknown.mediumName, "UNKNOWN");
    EXPECT_EQ(unknown.mediumClass, -1);
    EXPECT_EQ(unknown.mediumClassName, "UNKNOWN");
    // Profile 0015h names the dual-layer disc by itself, and book 0 must not turn it into a
    // DVD-ROM.
    pretend(0x0015, true, 0);
    const MediumInfoRecord dual = detect(false);
    EXPECT_EQ(dual.mediumName, "DVD-R DL");
    EXPECT_EQ(dual.mediumClassName, "DVD");
    EXPECT_FALSE(dual.rewritable);
}

TEST_F(MediumTypeTest, WithoutConfigurationTheDiscInformationNamesTheCd) {
    const struct {
        FakeDisc disc;
        const char* name;
    } cases[] = {{FakeDisc::blank(Profile::cdR), "CD-R"},
                 {FakeDisc::recorded(Profile::cdRom, 300), "CD-ROM"},
                 {FakeDisc::blank(Profile::cdRw), "CD-RW"}};
    for (const auto& c : cases) {
        m_ctx.reset();
        open(c.disc);
        // Added after opening, which needs the configuration itself. A hundred failures outlast
        // the queries of one detection, and 5/20h is the answer of a drive that does not know the
        // command.
        m_fake.addFault(FakeFault{.opcode = 0x46, .times = 100, .key = 5, .asc = 0x20});
        const MediumInfoRecord record = detect();
        EXPECT_EQ(record.mediumName, c.name);
        EXPECT_EQ(record.mediumClassName, "CD");
    }
    // Without disc information either: a CD-ROM.
    m_fake.addFault(FakeFault{.opcode = 0x46, .times = 100, .key = 5, .asc = 0x20});
    EXPECT_EQ(detect(false).mediumName, "CD-ROM");
}

TEST_F(MediumTypeTest, BookTypes) {
    // Book 3 maps to 7 here, while the detection above names the 0x31 disc as index 10. Both
    // results are expected, so one cannot stand in for the other. Unassigned books give -1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 3},  {1, 4},  {2, 5},  {3, 7},  {9, 8},
                                                 {10, 6}, {14, 9}, {4, -1}, {11, -1}};
    for (const auto& [book, index] : cases) {
        EXPECT_EQ(bookTypeToMediumIndex(book), index) << book;
    }
}

TEST_F(MediumTypeTest, IdentificationBlockOfBdMedia) {
    open(FakeDisc::blank(Profile::bdR));
    MediumIdentificationBlock block{};
    ASSERT_TRUE(readDiscStructure(medium(14), block));
    int32_t index = 0;
    // The block starts with the medium index as a 4-byte integer. The drive's answer follows with
    // its own 4-byte header, so the disc information begins at 8 and its type text, "BDR", at 16.
    std::memcpy(&index, block.data(), 4);
    EXPECT_EQ(index, 14);
    EXPECT_EQ(std::string(block.begin() + 4 + 4, block.begin() + 4 + 6), "DI");
    EXPECT_EQ(std::string(block.begin() + 4 + 12, block.begin() + 4 + 15), "BDR");

    m_ctx.reset();
    open(FakeDisc::blank(Profile::cdR));
    // Filled with ones so that the check below proves a failed read clears the block and leaves no
    // old bytes in it.
    block.fill(0xFF);
    EXPECT_FALSE(readDiscStructure(medium(1), block));
    EXPECT_EQ(block, MediumIdentificationBlock{});
}

}  // namespace
