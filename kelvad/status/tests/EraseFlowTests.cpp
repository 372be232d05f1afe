// The erase task by clicks: a rewritable disc with data chosen on the insert page, quick or
// full, the question answered, the disc blank afterwards with the blanking type the user chose
// and the next steps offered; a declined question erases nothing; a drive that refuses the
// erase ends with the engine's reason after the page's own words.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kelvad/status/EraseStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertForErase.h"

namespace {

using namespace statusflowtest;

constexpr int kStatusLine = 1088;
constexpr int kNextStepBox = 1089;
constexpr std::uint8_t kOpBlank = 0xA1;

// The BLANK commands the drive saw, as their second byte (immediate bit and blanking type).
std::vector<std::uint8_t> blankings(platform::scsi::fake::CFakeMmcDrive& drive) {
    std::vector<std::uint8_t> seen;
    for (const auto& entry : drive.trace()) {
        if (entry.cdb.at(0) == kOpBlank) {
            seen.push_back(entry.cdb.at(1));
        }
    }
    return seen;
}

class EraseFlowBase : public CStatusFlow {
protected:
    // The erase task up to the erase page, the CD-RW with data in the CD writer.
    CEraseStatusDlg* reachErasePage(bool quick, int ms = 10000) {
        drives.drive(kBlankCdR).insertDisc(cdRwWithData());
        EXPECT_TRUE(start(kCmdErase, kTypeErase));
        EXPECT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
        auto* const insert = current<CInsertForErase>();
        if (!insert) {
            ADD_FAILURE() << "the erase task shows no erase insert page";
            return nullptr;
        }
        check(*insert->GetQuickEraseBox(), quick);
        EXPECT_NE(caption(wizard::kNext).Find("Erase"), wxNOT_FOUND)
            << caption(wizard::kNext).ToStdString();
        drives.drive(kBlankCdR).clearTrace();
        // The erase page is entered inside the click: its question is answered and its worker
        // started before any event runs, so its buttons are those of the running erase.
        insertpagestest::click(*button(wizard::kNext));
        stopWhileErasing = isEnabled(wizard::kExit) || isEnabled(wizard::kBack);
        return waitForPage<CEraseStatusDlg>(ms);
    }
    // Whether Exit (Stop) or Back could be clicked while the erase ran.
    bool stopWhileErasing = true;

    bool finished(const char* part) {
        return waitUpTo(60000, [&] { return textOf(kStatusLine).Find(part) != wxNOT_FOUND; });
    }
};

struct SEraseCase {
    const char* name;
    bool quick;
    // Immediate bit and blanking type: 1 minimal, 0 the whole disc.
    std::uint8_t blankByte;
};

class EraseFlow : public ::testing::TestWithParam<SEraseCase>, public EraseFlowBase {};

TEST_P(EraseFlow, TheRewritableIsBlankAfterTheEraseTheUserChoseAndTheNextStepsShow) {
    const SEraseCase& c = GetParam();
    ASSERT_NE(reachErasePage(c.quick), nullptr);
    ASSERT_GE(waitForMessage("cannot be recovered", 5000), 0) << allMessages();
    EXPECT_FALSE(stopWhileErasing) << "an erase cannot be stopped";
    ASSERT_TRUE(finished("Erase completed successfully!")) << textOf(kStatusLine).ToStdString();
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
    EXPECT_EQ(blankings(drives.drive(kBlankCdR)), std::vector<std::uint8_t>{c.blankByte});
    // Only the question was asked: no failure, no second question.
    EXPECT_EQ(app->shown.size(), 1u) << allMessages();
    EXPECT_TRUE(waitUpTo(2000, [&] { return isShown(kNextStepBox); }));
    EXPECT_TRUE(isEnabled(wizard::kBack));
    EXPECT_TRUE(isEnabled(wizard::kExit));
}

INSTANTIATE_TEST_SUITE_P(Modes, EraseFlow,
                         ::testing::Values(SEraseCase{"Quick", true, 0x11},
                                           SEraseCase{"Full", false, 0x10}),
                         [](const ::testing::TestParamInfo<SEraseCase>& info) {
                             return std::string(info.param.name);
                         });

class EraseFlowOutcome : public ::testing::Test, public EraseFlowBase {};

TEST_F(EraseFlowOutcome, ADeclinedQuestionErasesNothingAndGoesBackToTheInsertPage) {
    app->answers = {{"cannot be recovered", CKelvadApp::kIdNo}};
    reachErasePage(true, 0);
    EXPECT_TRUE(waitUpTo(5000, [&] { return current<CInsertForErase>() != nullptr; }));
    EXPECT_TRUE(blankings(drives.drive(kBlankCdR)).empty());
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, DiscStatus::complete);
}

TEST_F(EraseFlowOutcome, ADriveThatRefusesTheEraseEndsWithTheEnginesReason) {
    // The drive answers the BLANK with "invalid field in CDB".
    platform::scsi::fake::FakeFault refusal;
    refusal.opcode = kOpBlank;
    refusal.times = 10;
    refusal.key = 0x05;
    refusal.asc = 0x24;
    refusal.ascq = 0x00;
    drives.drive(kBlankCdR).addFault(refusal);
    ASSERT_NE(reachErasePage(false), nullptr);
    ASSERT_TRUE(finished("Erasing not completed.")) << textOf(kStatusLine).ToStdString();
    const int failure = waitForMessage("Erasing not completed.", 5000);
    ASSERT_GE(failure, 0) << allMessages();
    const std::string& message = app->shown[static_cast<std::size_t>(failure)];
    // The engine's last error follows the page's own words.
    EXPECT_GT(message.size(), std::string("Erasing not completed.").size() + 2) << message;
    EXPECT_NE(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
    EXPECT_TRUE(waitUpTo(2000, [&] { return isShown(kNextStepBox); }));
}

}  // namespace
