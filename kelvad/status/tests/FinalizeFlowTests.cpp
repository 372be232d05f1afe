// The finalize task by clicks: an open CD-R, DVD-R, DVD+R or CD-RW holding a session chosen on
// the finalize insert page, the write page closing it (a rewritable is never erased first); the
// disc is complete afterwards, its session's data unchanged and still what a reader of its last
// session finds, the page tells so and offers the next steps.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuItem.h"
#include "kelvad/taskpages/InsertForFinalize.h"

namespace {

using namespace statusflowtest;

constexpr int kStatusLog = 1018;
constexpr int kNextStepBox = 1089;
constexpr int kCmdVerify = 32801;
constexpr int kCmdMainMenu = 1016;

std::multiset<int> commandsOf(const CMenuDescriptor& menu) {
    std::multiset<int> commands;
    for (const auto& item : menu.GetItems()) {
        commands.insert(item->GetCommand());
    }
    return commands;
}

struct SFinalizeCase {
    const char* name;
    FakeSlot slot;
    Profile profile;
};

class FinalizeFlow : public ::testing::TestWithParam<SFinalizeCase>, public CStatusFlow {
protected:
    // An open disc of the profile in the drive of the slot: one closed session holding a
    // genisoimage image, room for more; the image.
    stdfs::path insertOpenDisc(FakeSlot slot, Profile profile) {
        writeTree(folder / "tree", {{"readme.txt", "the first session of an open disc\n"}});
        writePatternFile(folder / "tree" / "pattern.bin", 200 * 1024, 11);
        const stdfs::path iso = makeIso(folder / "tree", folder / "session.iso");
        stdfs::copy_file(iso, folder / "medium.store", stdfs::copy_options::overwrite_existing);
        FakeDisc disc = recordedFrom(profile, iso);
        disc.status = DiscStatus::appendable;
        drives.drive(slot).insertDisc(disc, std::make_unique<platform::scsi::fake::CFileStore>(
                                                (folder / "medium.store").string()));
        return iso;
    }
};

class FinalizeOpenAudioCdR : public ::testing::Test, public CStatusFlow {};

TEST_P(FinalizeFlow, TheOpenDiscIsClosedAndTheNextStepsShow) {
    const SFinalizeCase& c = GetParam();
    const stdfs::path iso = insertOpenDisc(c.slot, c.profile);
    ASSERT_TRUE(start(kCmdFinalize, kTypeFinalize));
    ASSERT_NE(current<CInsertForFinalize>(), nullptr) << "the task starts on its insert page";
    ASSERT_EQ(chooseDrive(c.slot), kStateAccepted) << allMessages();
    EXPECT_NE(caption(wizard::kNext).Find("Finalize"), wxNOT_FOUND)
        << caption(wizard::kNext).ToStdString();
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CWriteStatusDlg>(), nullptr) << allMessages();

    ASSERT_GE(waitForMessage("recorded successfully", 60000, before), 0)
        << allMessages() << textOf(kStatusLog).ToStdString();
    EXPECT_EQ(app->shown.size(), before + 1) << allMessages();
    EXPECT_EQ(drives.drive(c.slot).disc().status, DiscStatus::complete);
    constexpr std::uint8_t kOpBlank = 0xA1;
    EXPECT_EQ(drives.drive(c.slot).callCount(kOpBlank), 0) << "nothing was erased";
    // The session that was there is still there as it was, and the disc's last session, the
    // one a reader mounts, still holds its files.
    EXPECT_TRUE(startsWith(folder / "medium.store", iso));
    const FakeDisc closed = drives.drive(c.slot).disc();
    ASSERT_FALSE(closed.tracks.empty());
    const std::string lastSession = " -T " + std::to_string(closed.tracks.back().start) + " -i " +
                                    quoted(folder / "medium.store");
    const SCommandResult pattern = runCommand("isoinfo -x '/PATTERN.BIN;1'" + lastSession + " > " +
                                              quoted(folder / "read.bin"));
    EXPECT_EQ(pattern.status, 0) << pattern.output;
    EXPECT_TRUE(sameFile(folder / "read.bin", folder / "tree" / "pattern.bin"))
        << runCommand("isoinfo -f" + lastSession).output;
    auto* const page = current<CWriteStatusDlg>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HasSucceeded());
    EXPECT_NE(page->GetStatusLine()->GetLabel().Find("recorded successfully!"), wxNOT_FOUND)
        << page->GetStatusLine()->GetLabel();
    EXPECT_TRUE(waitUpTo(3000, [&] { return isShown(kNextStepBox); }));
    // A closed disc is not verified; the way back to the main menu is always there.
    EXPECT_EQ(commandsOf(*page->GetActionMenu()).count(kCmdVerify), 0u);
    EXPECT_EQ(commandsOf(*page->GetGeneralMenu()).count(kCmdMainMenu), 1u);
    EXPECT_EQ(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit is Exit again";
    EXPECT_TRUE(isEnabled(wizard::kBack));
    shoot(std::string("finalize-done-") + c.name);
}

// An audio CD-R written track at once and left open: finalizing closes its session and adds
// nothing, no track and no block; its tracks stay as they were.
TEST_F(FinalizeOpenAudioCdR, IsClosedWithNothingAdded) {
    const FakeDisc open = FakeDisc::openAudioCdR({3000, 2250});
    drives.drive(kBlankCdR).insertDisc(open);
    ASSERT_TRUE(start(kCmdFinalize, kTypeFinalize));
    ASSERT_NE(current<CInsertForFinalize>(), nullptr);
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted) << allMessages();
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CWriteStatusDlg>(), nullptr) << allMessages();
    ASSERT_GE(waitForMessage("recorded successfully", 60000, before), 0)
        << allMessages() << textOf(kStatusLog).ToStdString();
    const FakeDisc closed = drives.drive(kBlankCdR).disc();
    EXPECT_EQ(closed.status, DiscStatus::complete);
    EXPECT_EQ(closed.sessions, 1);
    ASSERT_EQ(closed.tracks.size(), open.tracks.size()) << "no track was added";
    for (std::size_t i = 0; i < closed.tracks.size(); ++i) {
        EXPECT_EQ(closed.tracks[i].start, open.tracks[i].start);
        EXPECT_EQ(closed.tracks[i].length, open.tracks[i].length);
        EXPECT_TRUE(closed.tracks[i].audio);
    }
    constexpr std::uint8_t kOpWrite10 = 0x2A;
    EXPECT_EQ(drives.drive(kBlankCdR).callCount(kOpWrite10), 0) << "no block was written";
    auto* const page = current<CWriteStatusDlg>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HasSucceeded());
    shoot("finalize-done-OpenAudioCdR");
}

INSTANTIATE_TEST_SUITE_P(Discs, FinalizeFlow,
                         ::testing::Values(SFinalizeCase{"CdR", kBlankCdR, Profile::cdR},
                                           SFinalizeCase{"DvdR", kBlankDvdR, Profile::dvdR},
                                           SFinalizeCase{"DvdPlusR", kBlankDvdR, Profile::dvdPlusR},
                                           SFinalizeCase{"CdRw", kBlankCdR, Profile::cdRw}),
                         [](const ::testing::TestParamInfo<SFinalizeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

struct SRefusedCase {
    const char* name;
    FakeDisc disc;
};

class FinalizeRefuses : public ::testing::TestWithParam<SRefusedCase>, public CStatusFlow {};

// Only a disc that is still open can be finalized: the insert page refuses a closed and a
// blank disc, and the task cannot go on to the write page.
TEST_P(FinalizeRefuses, ADiscThatIsNotOpen) {
    drives.drive(kBlankCdR).insertDisc(GetParam().disc);
    ASSERT_TRUE(start(kCmdFinalize, kTypeFinalize));
    ASSERT_NE(current<CInsertForFinalize>(), nullptr);
    EXPECT_EQ(chooseDrive(kBlankCdR, kStateRejected), kStateRejected) << allMessages();
    EXPECT_FALSE(next() && waitForPage<CWriteStatusDlg>(2000) != nullptr);
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, GetParam().disc.status);
}

INSTANTIATE_TEST_SUITE_P(Discs, FinalizeRefuses,
                         ::testing::Values(SRefusedCase{"Closed",
                                                        FakeDisc::recorded(Profile::cdR, 2000)},
                                           SRefusedCase{"Blank", FakeDisc::blank(Profile::cdR)}),
                         [](const ::testing::TestParamInfo<SRefusedCase>& info) {
                             return std::string(info.param.name);
                         });
