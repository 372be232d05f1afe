/*
 * Sends command blocks to the simulated MMC drive and compares its answers with those expected for
 * a disc of a given profile. One test walks a table of blank and recorded discs, with a fresh
 * clock and drive for each row, and runs the same chain of commands on it. The order of that chain
 * matters, since its later commands change the disc that the earlier ones describe. The other test
 * reads the profile list before and after a disc goes in and checks how an answer is cut to the
 * allocation length.
 */
#include <gtest/gtest.h>

#include "FakeDriveSupport.h"
#include "platform/scsi/fake/VirtualClock.h"

namespace platform::scsi::fake {
namespace {

using namespace testing;

// What a drive with a disc of the profile answers: GET CONFIGURATION's current profile, READ
// DISC INFORMATION's disc status and erasable bit, and the outcome of READ TOC, WRITE(10) at
// block 0, BLANK (minimal) and CLOSE SESSION.
TEST(FakeMmcDrive, AnswersByProfileAndDiscState) {
    struct Case {
        Profile profile;
        bool recorded;
        int discStatus;
        bool erasable;
        const char* toc;
        const char* write;
        const char* blank;
        const char* closeSession;
    };
    // Outcomes are "ok" or sense key, additional code and qualifier in hex. The recorded flag
    // picks how the disc is made, not the status it reports: dvdRam with the flag false still
    // expects status 2 and a readable TOC, while cdR expects 0 and 05/24/00.
    const Case cases[] = {
        {Profile::cdRom, true, 2, false, "ok", "05/30/05", "05/30/05", "05/30/05"},
        {Profile::cdR, false, 0, false, "05/24/00", "ok", "05/30/05", "ok"},
        {Profile::cdR, true, 2, false, "ok", "05/21/02", "05/30/05", "05/2C/00"},
        {Profile::cdRw, false, 0, true, "05/24/00", "ok", "ok", "ok"},
        {Profile::cdRw, true, 2, true, "ok", "05/21/02", "ok", "05/2C/00"},
        {Profile::dvdRom, true, 2, false, "ok", "05/30/05", "05/30/05", "05/30/05"},
        {Profile::dvdR, false, 0, false, "05/24/00", "ok", "05/30/05", "ok"},
        {Profile::dvdRDualLayer, false, 0, false, "05/24/00", "ok", "05/30/05", "ok"},
        {Profile::dvdPlusR, false, 0, false, "05/24/00", "ok", "05/30/05", "ok"},
        {Profile::dvdPlusRDualLayer, false, 0, false, "05/24/00", "ok", "05/30/05", "ok"},
        {Profile::dvdRwSequential, false, 0, true, "05/24/00", "ok", "ok", "ok"},
        {Profile::dvdRwRestricted, false, 2, true, "ok", "ok", "ok", "ok"},
        {Profile::dvdPlusRw, false, 2, true, "ok", "ok", "05/20/00", "ok"},
        {Profile::dvdRam, false, 2, true, "ok", "ok", "05/20/00", "ok"},
        {Profile::bdRom, true, 2, false, "ok", "05/30/05", "05/30/05", "05/30/05"},
        {Profile::bdR, false, 0, false, "05/24/00", "ok", "05/30/05", "ok"},
        {Profile::bdRe, false, 2, true, "ok", "ok", "05/20/00", "ok"},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::string(traitsOf(c.profile).name) + (c.recorded ? " recorded" : " blank");
        CVirtualClock clock;
        CFakeMmcDrive drive(clock);
        drive.insertDisc(c.recorded ? FakeDisc::recorded(c.profile, 300)
                                    : FakeDisc::blank(c.profile));
        // The first command after the insert must report the medium change. It uses up that
        // notice, so the commands below are judged by their own outcome.
        EXPECT_EQ(outcome(drive, ScsiRequest::make({op::kTestUnitReady, 0, 0, 0, 0, 0})),
                  "06/28/00")
            << name;

        const auto config =
            ask(drive, ScsiRequest::make({op::kGetConfiguration, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0}),
                256);
        ASSERT_GE(config.size(), 8u) << name;
        EXPECT_EQ(config[6] << 8 | config[7], static_cast<int>(c.profile)) << name;

        const auto info = ask(
            drive, ScsiRequest::make({op::kReadDiscInformation, 0, 0, 0, 0, 0, 0, 0, 34, 0}), 34);
        ASSERT_EQ(info.size(), 34u) << name;
        EXPECT_EQ(info[2] & 0x03, c.discStatus) << name;
        EXPECT_EQ((info[2] & 0x10) != 0, c.erasable) << name;

        // The allocation length 0x0324 is 804 bytes: a 4-byte header and 100 descriptors of 8,
        // enough for 99 tracks and the lead-out.
        EXPECT_EQ(
            outcome(drive, ScsiRequest::make({op::kReadToc, 0, 0, 0, 0, 0, 1, 0x03, 0x24, 0})),
            c.toc)
            << name;
        auto data = pattern(16, 1);
        EXPECT_EQ(outcome(drive, cdb10(op::kWrite10, 0, 16, ScsiDirection::toDevice, data)),
                  c.write)
            << name;
        // Closing needs the write before it: on a blank cdR the 16 new blocks belong to the
        // session being closed, while a recorded cdR refused the write and answers 05/2C/00.
        EXPECT_EQ(outcome(drive, ScsiRequest::make(
                                     {op::kCloseTrackSession, 0, 0x02, 0, 0, 0, 0, 0, 0, 0})),
                  c.closeSession)
            << name;
        // Blanking comes last because it erases: done earlier, it would let a recorded cdRw take
        // the write that has to fail with 05/21/02.
        EXPECT_EQ(
            outcome(drive, ScsiRequest::make({op::kBlank, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})),
            c.blank)
            << name;
    }
}

TEST(FakeMmcDrive, ProfileListMarksOnlyTheDiscsProfileCurrent) {
    CFakeMmcDrive drive;
    auto request = ScsiRequest::make({op::kGetConfiguration, 0x02, 0, 0, 0, 0, 0, 0x01, 0, 0});
    auto config = ask(drive, request, 256);
    ASSERT_GE(config.size(), 12u);
    EXPECT_EQ(config[6] << 8 | config[7], 0) << "no disc: no current profile";
    drive.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    config = ask(drive, request, 256);
    // Byte 11 holds the length of the list that starts at byte 12, behind the 8-byte header and 4
    // bytes of feature descriptor. An entry has 4 bytes: the profile number, then the current flag
    // in bit 0 of the third.
    const std::size_t listLength = config[11];
    ASSERT_EQ(listLength, 4 * std::size(kAllProfiles));
    int current = 0;
    for (std::size_t at = 12; at < 12 + listLength; at += 4) {
        if (config[at + 2] & 1) {
            ++current;
            EXPECT_EQ(config[at] << 8 | config[at + 1], 0x1B);
        }
    }
    EXPECT_EQ(current, 1);
    // The allocation length bounds the answer, the header still tells the full length.
    const auto header =
        ask(drive, ScsiRequest::make({op::kGetConfiguration, 0, 0, 0, 0, 0, 0, 0, 8, 0}), 256);
    ASSERT_EQ(header.size(), 8u);
    EXPECT_GT(be32(header, 0), 8u);
}

}  // namespace
}  // namespace platform::scsi::fake
