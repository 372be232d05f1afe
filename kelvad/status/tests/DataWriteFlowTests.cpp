// The data-disc task by clicks from the options page on: files in the project, a blank CD-R
// chosen with simulation switched on by its toggle, the write page simulating and then writing
// only as the user answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"

namespace {

using namespace statusflowtest;

constexpr int kStatusLog = 1018;
constexpr int kNextStepBox = 1089;
constexpr std::uint8_t kOpBlank = 0xA1;
constexpr std::uint8_t kOpWrite10 = 0x2A;

const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"readme.txt", "written by the data disc flow\n"}, {"second.txt", "another file\n"}};

class DataWriteFlow : public ::testing::Test, public CStatusFlow {
protected:
    // The data task with the files in its project, up to the options page.
    CInsertAndOptionsPage* reachOptions(
        const std::vector<std::pair<std::string, std::string>>& files = kFiles) {
        EXPECT_TRUE(start(kCmdDataDisc, kTypeData));
        sources = addProjectFiles(files);
        return nextUntil<CInsertAndOptionsPage>(6);
    }
    // Next on the options page with the drive of the slot chosen and no verification (the
    // options a data task remembered from an earlier test of the run do not count); the write
    // page.
    CWriteStatusDlg* writeTo(FakeSlot slot) {
        EXPECT_EQ(chooseDrive(slot), kStateAccepted);
        EXPECT_TRUE(toggleOption(writeoptions::kOptionVerify, false));
        before = app->shown.size();
        EXPECT_TRUE(next());
        return waitForPage<CWriteStatusDlg>();
    }
    // Waits for the outcome message after the write page was entered.
    int outcome(const std::string& part, int ms = 120000) {
        return waitForMessage(part, ms, before);
    }
    // The text of the file on the medium of the slot, read from its Joliet tree by isoinfo.
    // The program's Joliet names carry the version ";1" (as readers expect, they drop it);
    // isoinfo finds a file only under its full name and gives nothing for a name without it.
    std::string fileOnMedium(FakeSlot slot, const std::string& name) {
        const stdfs::path medium = folder / "medium.img";
        if (!drives.saveMedium(slot, medium)) {
            return "(nothing recorded)";
        }
        const std::string listing = runCommand("isoinfo -J -l -i " + quoted(medium)).output;
        if (listing.find(" " + name + ";1") == std::string::npos) {
            return "(no " + name + ";1 in the Joliet tree)\n" + listing;
        }
        return runCommand("isoinfo -J -i " + quoted(medium) + " -x " +
                          statusflowtest::quoted(stdfs::path("/" + name + ";1")))
            .output;
    }
    std::string log() { return textOf(kStatusLog).utf8_string(); }

    std::vector<stdfs::path> sources;
    std::size_t before = 0;
};

TEST_F(DataWriteFlow, ACdRwHoldingDataIsErasedFirstAndThenHoldsTheProject) {
    const CReinsertDialogWatch reinsert;
    insertDataCd(kBlankCdR, 64 * 1024, 5, Profile::cdRw);
    ASSERT_NE(reachOptions(), nullptr) << allMessages();
    // The disc is taken for the project: its data would be lost, which the user is asked.
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted) << allMessages();
    auto* const page = writeTo(kBlankCdR);
    ASSERT_NE(page, nullptr);
    ASSERT_GE(outcome("recorded successfully"), 0) << allMessages() << log();
    // The question came once, on Next of the options page, and nothing failed.
    EXPECT_EQ(std::count_if(app->shown.begin(), app->shown.end(),
                            [](const std::string& text) {
                                return text.find("might contain data") != std::string::npos;
                            }),
              1)
        << allMessages();
    EXPECT_EQ(app->shown.size(), before + 2) << allMessages();
    EXPECT_TRUE(reinsert.seen.empty()) << reinsert.seen.front();
    // One BLANK, sent before the first WRITE.
    const auto& trace = drives.drive(kBlankCdR).trace();
    const auto opcodeAt = [&](std::uint8_t opcode) {
        return std::find_if(trace.begin(), trace.end(),
                            [&](const auto& entry) { return entry.cdb.at(0) == opcode; });
    };
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const auto& entry) { return entry.cdb.at(0) == kOpBlank; }),
              1);
    EXPECT_LT(opcodeAt(kOpBlank), opcodeAt(kOpWrite10));
    EXPECT_NE(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
    for (const auto& [name, bytes] : kFiles) {
        EXPECT_EQ(fileOnMedium(kBlankCdR, name), bytes) << name;
    }
    // The data the disc held before is gone.
    EXPECT_EQ(fileOnMedium(kBlankCdR, "pattern.bin").rfind("(no ", 0), 0u);
}

struct SSimulateCase {
    const char* name;
    int answer;
    bool written;
};

class SimulateFlow : public ::testing::WithParamInterface<SSimulateCase>, public DataWriteFlow {};

TEST_P(SimulateFlow, ASuccessfulSimulationWritesTheDiscOnlyWhenTheUserSaysYes) {
    const SSimulateCase& c = GetParam();
    app->answers = {{"simulation completed successfully", c.answer}};
    ASSERT_NE(reachOptions(), nullptr) << allMessages();
    ASSERT_EQ(chooseDrive(kBlankCdR), kStateAccepted);
    ASSERT_TRUE(toggleOption(writeoptions::kOptionSimulate, true));
    ASSERT_NE(writeTo(kBlankCdR), nullptr);
    ASSERT_GE(outcome("simulation completed successfully"), 0) << allMessages() << log();
    if (c.written) {
        ASSERT_GE(outcome("recorded successfully"), 0) << allMessages() << log();
        for (const auto& [name, bytes] : kFiles) {
            EXPECT_EQ(fileOnMedium(kBlankCdR, name), bytes) << name;
        }
    } else {
        EXPECT_TRUE(waitUpTo(5000, [&] { return isShown(kNextStepBox); }));
        EXPECT_FALSE(shownMessage("recorded successfully")) << allMessages();
        EXPECT_EQ(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SimulateFlow,
                         ::testing::Values(SSimulateCase{"Yes", CKelvadApp::kIdYes, true},
                                           SSimulateCase{"No", CKelvadApp::kIdNo, false}),
                         [](const ::testing::TestParamInfo<SSimulateCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
