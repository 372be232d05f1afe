// The copy task by clicks: a data CD made from a genisoimage image is read by the read page
// and written to a blank CD-R in the other drive, which then holds the source's blocks byte for
// byte.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/status/ReadStatusPage.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsVariants.h"
#include "kelvad/taskpages/InsertForCopy.h"

namespace {

using namespace statusflowtest;

constexpr int kReadStatusText = 1077;
constexpr int kStatusLog = 1018;

class CopyFlow : public ::testing::Test, public CStatusFlow {};

TEST_F(CopyFlow, TheCdRCopyOfADataCdHoldsTheSourcesBlocks) {
    const stdfs::path iso = insertDataCd(kEmptyDrive, 500 * 1024, 11);

    ASSERT_TRUE(start(kCmdCopy, kTypeCopy));
    ASSERT_EQ(chooseDrive(kEmptyDrive), kStateAccepted);
    auto* const source = current<CInsertForCopy>();
    ASSERT_NE(source, nullptr);
    if (source->GetOnTheFlyBox()->IsShown()) {
        check(*source->GetOnTheFlyBox(), false);
    }
    ASSERT_NE(nextUntil<CReadStatusPage>(), nullptr) << allMessages();
    ASSERT_TRUE(waitUpTo(
        60000,
        [&] {
            return textOf(kReadStatusText).Find("Reading completed successfully!") != wxNOT_FOUND;
        }))
        << textOf(kReadStatusText).ToStdString() << allMessages();
    EXPECT_TRUE(isEnabled(wizard::kNext));

    ASSERT_NE(nextUntil<CInsertAndOptionsForCopy>(), nullptr) << allMessages();
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CWriteStatusDlg>(), nullptr);
    ASSERT_GE(waitForMessage("recorded successfully", 120000, before), 0)
        << allMessages() << textOf(kStatusLog).ToStdString();

    const stdfs::path copy = folder / "copy.img";
    ASSERT_TRUE(drives.saveMedium(kBlankCdR, copy));
    EXPECT_TRUE(startsWith(copy, iso));
}

}  // namespace
