// The burn-image task by clicks: an ISO image made by genisoimage chosen on the select-image
// page (a path that names no file keeps the page), a blank DVD+R chosen on the options page, the
// write page writing it; the disc then holds the image byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/status/SelectImagePage.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"

namespace {

using namespace statusflowtest;

constexpr int kImagePath = 1102;
constexpr int kStatusLog = 1018;
constexpr int kNextStepBox = 1089;

class BurnImageFlow : public ::testing::Test, public CStatusFlow {
protected:
    stdfs::path makeImage() {
        writeTree(folder / "tree", {{"readme.txt", "burnt from an image\n"},
                                    {"docs/notes.txt", "a second file in a folder\n"}});
        writePatternFile(folder / "tree" / "data" / "pattern.bin", 700 * 1024, 7);
        return makeIso(folder / "tree", folder / "disc.iso");
    }
    // The image chosen on the select page, the blank DVD+R on the options page with the
    // verification as given; Next clicked: the write page, and the count of messages before it.
    CWriteStatusDlg* writeImage(const stdfs::path& iso, bool verify) {
        type(kImagePath, wxString::FromUTF8(iso.string()));
        if (!nextUntil<CInsertAndOptionsPage>()) {
            ADD_FAILURE() << "no options page " << allMessages();
            return nullptr;
        }
        EXPECT_EQ(chooseDrive(kBlankDvdR), kStateAccepted);
        EXPECT_TRUE(toggleOption(writeoptions::kOptionVerify, verify));
        EXPECT_NE(caption(wizard::kNext).Find("Write"), wxNOT_FOUND)
            << caption(wizard::kNext).ToStdString();
        before = app->shown.size();
        EXPECT_TRUE(next());
        return waitForPage<CWriteStatusDlg>();
    }
    std::string log() { return textOf(kStatusLog).utf8_string(); }

    std::size_t before = 0;
};

TEST_F(BurnImageFlow, TheDvdPlusRHoldsTheImageByteForByte) {
    const stdfs::path iso = makeImage();
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    ASSERT_TRUE(start(kCmdBurnImage, kTypeBurnImage));
    ASSERT_NE(current<CSelectImagePage>(), nullptr) << "the task starts on its select page";

    // A path that names no file keeps the page.
    type(kImagePath, wxString::FromUTF8((folder / "missing.iso").string()));
    next();
    EXPECT_GE(waitForMessage("does not exist", 3000), 0) << allMessages();
    EXPECT_NE(current<CSelectImagePage>(), nullptr);

    ASSERT_NE(writeImage(iso, false), nullptr);

    ASSERT_GE(waitForMessage("recorded successfully", 120000, before), 0)
        << allMessages() << textOf(kStatusLog).ToStdString();
    // No failure was told on the way.
    EXPECT_EQ(app->shown.size(), before + 1) << allMessages();

    const stdfs::path medium = folder / "medium.img";
    ASSERT_TRUE(drives.saveMedium(kBlankDvdR, medium));
    EXPECT_TRUE(startsWith(medium, iso));
    EXPECT_NE(drives.drive(kBlankDvdR).disc().status, DiscStatus::blank);

    EXPECT_TRUE(waitUpTo(3000, [&] { return isShown(kNextStepBox); }));
    EXPECT_EQ(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "Exit is Exit again";
    EXPECT_TRUE(isEnabled(wizard::kBack));
    shoot("write-done");
}

TEST_F(BurnImageFlow, AVerifiedDvdPlusRPassesItsVerificationAndHoldsTheImage) {
    const stdfs::path iso = makeImage();
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    ASSERT_TRUE(start(kCmdBurnImage, kTypeBurnImage));
    const CReinsertDialogWatch reinsert;
    auto* const page = writeImage(iso, true);
    ASSERT_NE(page, nullptr);

    // The written disc stays in the drive for the verification: no request to insert it.
    EXPECT_TRUE(waitUpTo(120000, [&] { return page->IsIdle() || !reinsert.seen.empty(); }));
    ASSERT_TRUE(reinsert.seen.empty()) << reinsert.seen.front();
    ASSERT_GE(waitForMessage("recorded and verified successfully", 120000, before), 0)
        << allMessages() << log();
    EXPECT_EQ(app->shown.size(), before + 1) << allMessages();
    EXPECT_NE(log().find("Verification successful."), std::string::npos) << log();
    EXPECT_TRUE(waitUpTo(5000, [&] { return page->IsIdle(); }));
    EXPECT_TRUE(page->HasSucceeded());
    EXPECT_TRUE(page->IsVerified());

    const stdfs::path medium = folder / "medium.img";
    ASSERT_TRUE(drives.saveMedium(kBlankDvdR, medium));
    EXPECT_TRUE(startsWith(medium, iso));
    EXPECT_TRUE(waitUpTo(3000, [&] { return isShown(kNextStepBox); }));
}

}  // namespace
