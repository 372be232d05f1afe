// The save-image task by clicks: a data CD made from a genisoimage image in a drive, the path
// chosen on the options page, the dump page saving it; the ISO file equals the medium byte for
// byte.
// A dump stopped on a slowed drive leaves no image at its path and keeps the older file.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "kelvad/status/DumpImageOptionsPage.h"
#include "kelvad/status/DumpStatusPage.h"
#include "kelvad/status/tests/StatusFlowSupport.h"

namespace {

using namespace statusflowtest;
using std::chrono::milliseconds;

constexpr int kImagePath = 1102;
constexpr int kStatusLine = 1088;
constexpr int kNextStepBox = 1089;

std::string contentsOf(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DumpFlow : public ::testing::Test, public CStatusFlow {
protected:
    // The task up to its options page, the source CD chosen.
    CDumpImageOptionsPage* reachOptions() {
        EXPECT_TRUE(start(kCmdSaveImage, kTypeSaveImage));
        EXPECT_EQ(chooseDrive(kEmptyDrive), kStateAccepted);
        return nextUntil<CDumpImageOptionsPage>();
    }
    bool saved() {
        return waitUpTo(60000,
                        [&] {
                            return textOf(kStatusLine).Find("Saving completed successfully!") !=
                                       wxNOT_FOUND ||
                                   shownMessage("Saving not completed");
                        }) &&
               textOf(kStatusLine).Find("Saving completed successfully!") != wxNOT_FOUND;
    }
};

TEST_F(DumpFlow, TheIsoFileEqualsTheMedium) {
    const stdfs::path iso = insertDataCd(kEmptyDrive, 300 * 1024, 3);
    ASSERT_NE(reachOptions(), nullptr);
    const stdfs::path target = folder / "out" / "saved.iso";
    type(kImagePath, wxString::FromUTF8(target.string()));
    ASSERT_NE(nextUntil<CDumpStatusPage>(), nullptr) << allMessages();
    ASSERT_TRUE(saved()) << allMessages() << textOf(kStatusLine).ToStdString();
    EXPECT_TRUE(sameFile(target, iso));
    EXPECT_TRUE(sameFile(target, folder / "medium.store"));
    EXPECT_TRUE(waitUpTo(2000, [&] { return isShown(kNextStepBox); }));
    // Nothing but the image is left in its folder.
    std::size_t files = 0;
    for (const auto& entry : stdfs::directory_iterator(target.parent_path())) {
        static_cast<void>(entry);
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(DumpFlow, AStoppedDumpLeavesNoImageAndKeepsTheOlderFile) {
    insertDataCd(kEmptyDrive, 6 * 1024 * 1024, 9);
    drives.drive(kEmptyDrive).setRealReadTime(milliseconds(100));
    const stdfs::path target = folder / "out" / "saved.iso";
    writeTree(folder / "out", {{"saved.iso", "the older image of that name"}});

    ASSERT_TRUE(start(kCmdSaveImage, kTypeSaveImage));
    ASSERT_EQ(chooseDrive(kEmptyDrive), kStateAccepted);
    ASSERT_NE(nextUntil<CDumpImageOptionsPage>(), nullptr) << allMessages();
    type(kImagePath, wxString::FromUTF8(target.string()));
    ASSERT_NE(nextUntil<CDumpStatusPage>(), nullptr) << allMessages();
    EXPECT_TRUE(shownMessage("already exists")) << allMessages();
    const std::size_t before = app->shown.size();
    // The dump runs for a moment, then Stop.
    waitUpTo(1500, [] { return false; });
    ASSERT_NE(caption(wizard::kExit).Find("top"), wxNOT_FOUND) << "the dump still runs";
    ASSERT_TRUE(exit());
    ASSERT_GE(waitForMessage("Saving not completed.", 60000, before), 0) << allMessages();
    EXPECT_EQ(contentsOf(target), "the older image of that name");
    std::size_t files = 0;
    for (const auto& entry : stdfs::directory_iterator(target.parent_path())) {
        static_cast<void>(entry);
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no part of the stopped image is left";
}

}  // namespace
