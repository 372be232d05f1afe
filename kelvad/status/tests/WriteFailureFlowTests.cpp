// The write page's failures by clicks, each over a data project on a fake drive: a project
// larger than the blank disc, a medium error where the write reaches it, and a source file
// deleted before the write. Each ends with its own message, the page failed and the project
// with its files as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "vorx/Project.h"

namespace {

using namespace statusflowtest;

class WriteFailureFlow : public ::testing::Test, public CStatusFlow {
protected:
    WriteFailureFlow() {
        // The program's default, which a test before may have changed.
        app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShowProblemGuide"), 1);
        // The run log goes to the log folder of the test's own state.
        for (const SGuiStep& step : app->MakeGuiSequence().start) {
            if (step.name == "log files and used features") {
                EXPECT_TRUE(step.run());
            }
        }
    }
    // The data task with the files in its project, up to the options page with the drive of
    // the slot chosen.
    CInsertAndOptionsPage* reachOptions(
        const std::vector<std::pair<std::string, std::string>>& files, FakeSlot slot = kBlankCdR) {
        EXPECT_TRUE(start(kCmdDataDisc, kTypeData));
        sources = addProjectFiles(files);
        auto* const page = nextUntil<CInsertAndOptionsPage>(6);
        if (page) {
            EXPECT_EQ(chooseDrive(slot), kStateAccepted);
        }
        return page;
    }
    // Next on the options page; the write page.
    CWriteStatusDlg* write() {
        before = app->shown.size();
        EXPECT_TRUE(next());
        return waitForPage<CWriteStatusDlg>();
    }
    int outcome(const std::string& part, int ms = 60000) {
        return waitForMessage(part, ms, before);
    }
    // Whether the project still holds each file of the list at its top level, with its size.
    ::testing::AssertionResult projectHolds(
        const std::vector<std::pair<std::string, std::string>>& files) {
        const auto data = app->DataComponent();
        if (app->GetProjectType() != kTypeData || !data) {
            return ::testing::AssertionFailure() << "the data project is gone";
        }
        const auto root = vorx::Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
        for (const auto& [name, bytes] : files) {
            const auto label = app->MakeEngineString(std::u16string(name.begin(), name.end()));
            const auto node = vorx::Ref<vorx::IDataNode>::adopt(root->FindChild(label.get()));
            if (!node || node->GetSize() != bytes.size()) {
                return ::testing::AssertionFailure() << name << " is not in the project";
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The text of the file of the ISO 9660 name on the medium of the slot (isoinfo).
    std::string fileOnMedium(FakeSlot slot, const std::string& isoName) {
        const stdfs::path medium = folder / "medium.img";
        if (!drives.saveMedium(slot, medium)) {
            return "(nothing recorded)";
        }
        return runCommand("isoinfo -i " + quoted(medium) + " -x " +
                          statusflowtest::quoted(stdfs::path("/" + isoName)))
            .output;
    }
    std::string log() { return textOf(writestatus::kStatusLog).utf8_string(); }

    std::vector<stdfs::path> sources;
    std::size_t before = 0;
};

// A blank DVD-R of 1400 blocks (2.8 MB) takes the project of 1 MB with its UDF bridge on the
// options page; a file of 1 MB more comes into the project after that, and the engine finds the
// image too large for the disc. The "not enough space" question; its Yes goes back to the
// project's first page with the files in the project and nothing written.
TEST_F(WriteFailureFlow, AProjectLargerThanTheDiscAsksToGoBackAndYesReturnsToTheProject) {
    FakeDisc small = FakeDisc::blank(Profile::dvdR);
    small.capacity = 1400;
    drives.drive(kBlankDvdR).insertDisc(small);
    std::vector<std::pair<std::string, std::string>> files = {
        {"large.bin", std::string(1024 * 1024, 'L')}, {"readme.txt", "too much\n"}};
    app->answers = {{"Do you want to go back and remove some items?", CKelvadApp::kIdYes}};
    ASSERT_NE(reachOptions(files, kBlankDvdR), nullptr) << allMessages();
    const std::pair<std::string, std::string> more = {"more.bin", std::string(1024 * 1024, 'M')};
    addProjectFiles({more});
    files.push_back(more);
    // The write page may come and go between two looks: the answer is given at once.
    before = app->shown.size();
    ASSERT_TRUE(next());
    const int report = outcome("Do you want to go back and remove some items?");
    ASSERT_GE(report, 0) << allMessages() << log();
    EXPECT_NE(app->shown[static_cast<std::size_t>(report)].find(
                  "There was not enough space on the DVD to record the Data-DVD."),
              std::string::npos)
        << allMessages();
    ASSERT_TRUE(waitUpTo(10000, [&] { return current<flowtest::CFakePage>() != nullptr; }))
        << "Yes goes back to the project's first page";
    EXPECT_TRUE(projectHolds(files));
    EXPECT_EQ(drives.drive(kBlankDvdR).disc().status, DiscStatus::blank);

    // The same project goes onto a disc that takes it.
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdR));
    // The first page stands in for the compilation page, which shows its buttons itself.
    window->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
    window->EnableButton(wizard::kNext, true);
    ASSERT_NE(nextUntil<CInsertAndOptionsPage>(6), nullptr) << allMessages();
    ASSERT_EQ(chooseDrive(kBlankDvdR), kStateAccepted);
    before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_GE(outcome("recorded successfully"), 0) << allMessages() << log();
    EXPECT_EQ(fileOnMedium(kBlankDvdR, "README.TXT;1"), files[1].second);
}

// A medium error at block 300 of the blank CD-R, which a project of 1 MB reaches: the
// "Medium Error" report with the problem guide's hint, the run log with the write's error
// marked as shown and fatal, the page failed, the project as it was.
TEST_F(WriteFailureFlow, AMediumErrorEndsTheWriteAsFailedWithTheProblemGuideAndTheRunLog) {
    drives.drive(kBlankCdR).addMediumError(300);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"large.bin", std::string(1024 * 1024, 'M')}, {"readme.txt", "a damaged disc\n"}};
    ASSERT_NE(reachOptions(files), nullptr) << allMessages();
    auto* const page = write();
    ASSERT_NE(page, nullptr);
    const int report = outcome("Recording of Data-CD failed");
    ASSERT_GE(report, 0) << allMessages() << log();
    const std::string text = app->shown[static_cast<std::size_t>(report)];
    EXPECT_EQ(text.rfind("A \"Medium Error\" occurred.", 0), 0u) << text;
    EXPECT_NE(text.find("A \"medium error\" occurred while recording"), std::string::npos)
        << "the problem guide's hint: " << text;
    EXPECT_TRUE(waitUpTo(10000, [&] { return page->IsIdle(); }));
    EXPECT_FALSE(page->HasSucceeded());
    EXPECT_TRUE(isShown(writestatus::kNextStepGroup));
    EXPECT_NE(textOf(writestatus::kStatusLine).Find("not recorded successfully"), wxNOT_FOUND)
        << textOf(writestatus::kStatusLine).ToStdString();
    shoot("write-failed");
    const std::vector<stdfs::path> logs =
        filesContaining(folder / "xdg-STATE", "type=\"write-data\"");
    ASSERT_EQ(logs.size(), 1u) << "the run log of the write" << ::testing::PrintToString(logs);
    EXPECT_EQ(logs[0].filename().string().rfind("temp-log_", 0), 0u) << logs[0];
    EXPECT_FALSE(filesContaining(folder / "xdg-STATE", "<error id=\"-25\"").empty());
    EXPECT_FALSE(filesContaining(folder / "xdg-STATE", "<fatal-for app-process-id=").empty());
    EXPECT_TRUE(projectHolds(files));
}

// A file of the project deleted from the disk before the write: the message names it.
TEST_F(WriteFailureFlow, ASourceFileDeletedBeforeTheWriteIsNamedInTheMessage) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"vanished.txt", "deleted before the write\n"}, {"readme.txt", "still there\n"}};
    ASSERT_NE(reachOptions(files), nullptr) << allMessages();
    ASSERT_TRUE(stdfs::remove(sources[0]));
    auto* const page = write();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitUpTo(60000, [&] { return page->IsIdle(); })) << allMessages() << log();
    EXPECT_FALSE(page->HasSucceeded());
    const int named = waitForMessage(sources[0].string(), 1000, before);
    ASSERT_GE(named, 0) << allMessages() << log();
    EXPECT_NE(app->shown[static_cast<std::size_t>(named)].find("could not be prepared correctly"),
              std::string::npos)
        << allMessages();
    EXPECT_TRUE(projectHolds(files));
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
}

}  // namespace
