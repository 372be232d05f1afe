/*
 * Checks how erase clears each kind of rewritable disc. CD-RW and DVD-RW are blanked, DVD+RW is
 * formatted, and DVD-RAM and BD-RE get an empty file system, after a format if the erase is full.
 * Each test opens a fake disc with known content, erases it through the context's medium, then
 * looks at the commands sent, the blocks left and the progress reported.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/writer/Erasing.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

// Disc type numbers, used to pick the medium that erase works on; the profile of the fake disc has
// to match.
constexpr int kCdR = 1;
constexpr int kCdRw = 2;
constexpr int kDvdRam = 4;
constexpr int kDvdMinusRw = 7;
constexpr int kDvdPlusRw = 8;
constexpr int kBdRe = 16;

class ErasingTest : public ContextFixture {
protected:
    // Erases with progress recorded; the drive takes ten minutes for a full blank or format.
    bool eraseRecorded(int index, bool quick) {
        m_fake.setBlankTime(std::chrono::minutes(10));
        m_fake.setCommandTime(std::chrono::milliseconds(50));
        // Some tests erase more than once, and each run should be judged by its own values.
        m_progress.clear();
        return erase(medium(index), quick, [this](double p) { m_progress.push_back(p); });
    }
    std::vector<double> m_progress;
};

TEST_F(ErasingTest, BlanksRewritableCdAndDvdQuicklyOrFully) {
    struct Case {
        const char* name;
        Profile profile;
        const DriverDescriptor* driver;
        int medium;
        bool quick;
        // Byte 1 of the BLANK command. Bit 4 lets the command return while the drive goes on
        // working; the low bits choose the extent, 0 for the whole disc and 1 for a minimal blank.
        // Quick is thus 0x11 and full 0x10.
        uint8_t blankByte1;
    };
    const Case cases[] = {
        {"CD-RW quick", Profile::cdRw, &kMmcWriterDriver, kCdRw, true, 0x11},
        {"CD-RW full", Profile::cdRw, &kMmcWriterDriver, kCdRw, false, 0x10},
        {"CD-RW full, CW driver", Profile::cdRw, &kCwDriver, kCdRw, false, 0x10},
        {"DVD-RW quick", Profile::dvdRwSequential, &kMmcDvdDriver, kDvdMinusRw, true, 0x11},
        {"DVD-RW full", Profile::dvdRwSequential, &kMmcDvdDriver, kDvdMinusRw, false, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(FakeDisc::recorded(c.profile, 5000), *c.driver);
        // A pattern in block 0 shows afterwards whether the data area was cleared or merely given
        // up.
        m_fake.writeBlocks(0, std::vector<uint8_t>(2048, 0xAB));
        ASSERT_TRUE(eraseRecorded(c.medium, c.quick));
        const auto blanks = commandsWith(0xA1);
        ASSERT_EQ(blanks.size(), 1u);
        EXPECT_EQ(blanks[0][1], c.blankByte1);
        EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
        EXPECT_TRUE(m_fake.disc().tracks.empty());
        EXPECT_EQ(m_fake.readBlocks(0, 1)[0], c.quick ? 0xAB : 0x00)
            << "a minimal blank leaves the data area";
        ASSERT_FALSE(m_progress.empty()) << "progress while the drive blanks";
        for (const double p : m_progress) {
            EXPECT_TRUE(p >= 0 && p <= 100) << p;
        }
    }
}

TEST_F(ErasingTest, ErasingACdRIsRefused) {
    open(FakeDisc::recorded(Profile::cdR, 5000), kMmcWriterDriver);
    // An empty progress function is accepted.
    EXPECT_FALSE(erase(medium(kCdR), true, {}));
    EXPECT_TRUE(posted("SCSI_ERROR from")) << "the drive's refusal in words";
    // Sense key, ASC and ASCQ of the refusal, in hexadecimal.
    EXPECT_TRUE(posted("(5:30/05)"));
    // The recorded track is still there, so the refused erase changed nothing.
    EXPECT_EQ(m_fake.disc().tracks.size(), 1u);
}

TEST_F(ErasingTest, DvdRwAnsweringNotReadyIsStillWaitedFor) {
    open(FakeDisc::recorded(Profile::dvdRwSequential, 5000));
    // The drive answers BLANK with NOT READY, then carries it out.
    m_fake.addFault({0xA1, 1, 1, FakeFault::sense, 0x02, 0x04, 0x07});
    EXPECT_TRUE(eraseRecorded(kDvdMinusRw, true));
    m_fake.addFault({0xA1, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    EXPECT_FALSE(eraseRecorded(kDvdMinusRw, true)) << "an illegal request ends at once";
}

TEST_F(ErasingTest, DvdPlusRwIsFormatted) {
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick);
        open(FakeDisc::recorded(Profile::dvdPlusRw, 5000));
        m_fake.writeBlocks(16, std::vector<uint8_t>(2048, 0xAB));
        // Counted before and after, so that only formats sent by the erase itself enter the
        // comparison.
        const int formatsBefore = calls(0x04);
        // The medium offers only its quick (basic) format: used for a full erase as well.
        ASSERT_TRUE(eraseRecorded(kDvdPlusRw, quick));
        ASSERT_EQ(calls(0x04) - formatsBefore, 1);
        // The format type sits in the upper six bits of this byte: type 0x26, the DVD+RW basic
        // format, shifted left by two gives 0x98.
        EXPECT_EQ(m_fake.lastFormatDescriptor()[4], 0x98);
        // Unlike a minimal blank, even the quick erase leaves the old pattern unreadable here.
        EXPECT_EQ(m_fake.readBlocks(16, 1)[0], 0);
        ASSERT_FALSE(m_progress.empty());
        EXPECT_LE(m_progress.back(), 100);
    }
}

TEST_F(ErasingTest, DvdRamAndBdReGetAnEmptyFileSystem) {
    struct Case {
        const char* name;
        Profile profile;
        int medium;
        bool quick;
        // Number of format commands expected: a quick erase writes the file system alone, a full
        // one formats once before that.
        int formats;
    };
    const Case cases[] = {
        {"BD-RE quick", Profile::bdRe, kBdRe, true, 0},
        {"BD-RE full", Profile::bdRe, kBdRe, false, 1},
        {"DVD-RAM full", Profile::dvdRam, kDvdRam, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(FakeDisc::recorded(c.profile, 5000));
        m_fake.writeBlocks(16, std::vector<uint8_t>(2048, 0xAB));
        m_fake.writeBlocks(4000, std::vector<uint8_t>(2048, 0xCD));
        const int formatsBefore = calls(0x04);
        ASSERT_TRUE(eraseRecorded(c.medium, c.quick));
        EXPECT_EQ(calls(0x04) - formatsBefore, c.formats);
        // Block 16 holds the first ISO 9660 volume descriptor, with its identifier "CD001" in
        // bytes 1 to 5. The 0xAB pattern written there before must have been replaced.
        const auto descriptor = m_fake.readBlocks(16, 1);
        EXPECT_EQ(std::string(descriptor.begin() + 1, descriptor.begin() + 6), "CD001")
            << "an empty volume at the start";
        ASSERT_FALSE(m_progress.empty());
        // Formatting and writing share one progress scale, so the step from one to the other must
        // not go backwards.
        EXPECT_TRUE(std::is_sorted(m_progress.begin(), m_progress.end()));
        EXPECT_LE(m_progress.back(), 100);
        if (!c.quick) {
            EXPECT_GT(m_progress.back(), 90) << "the file system after the format's 90 %";
        }
    }
}

TEST_F(ErasingTest, BlankBdReNeedsNoWriting) {
    FakeDisc disc = FakeDisc::blank(Profile::bdRe);
    disc.status = DiscStatus::blank;
    open(disc);
    // Opening the disc sends commands of its own; dropping them makes the checks below speak for
    // the erase alone.
    m_fake.clearTrace();
    EXPECT_TRUE(erase(medium(kBdRe), true, {}));
    // Neither WRITE (10) nor FORMAT UNIT may be sent: erase reports success for a disc that is
    // already blank and leaves it untouched.
    EXPECT_TRUE(commandsWith(0x2A).empty());
    EXPECT_TRUE(commandsWith(0x04).empty());
}

}  // namespace
