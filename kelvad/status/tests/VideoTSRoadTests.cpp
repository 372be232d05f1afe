// The VIDEO_TS and BDMV folder tasks by clicks: the folder page with its title, Browse and
// dropped names, the folder check on Next (errors keep the page, warnings ask), and a DVD-Video
// folder authored by ffmpeg and dvdauthor written onto a blank DVD-R in a fake drive, whose
// medium outside readers then check (lsdvd finds the titles, isoinfo the AUDIO_TS and VIDEO_TS
// folders, udfinfo UDF 1.02). The BDMV mode runs over a test manager in place of the BDMV
// project's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "kelvad/app/VideoFolderManager.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/StatusFlowSupport.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "kelvad/taskpages/SelectVideoTSFolderPage.h"
#include "kelvad/taskpages/VideoTSDiscManager.h"
#include "kelvad/taskpages/tests/VideoTSTestSupport.h"

namespace {

using namespace statusflowtest;

constexpr int kCmdVideoTS = 32811;
constexpr int kCmdBdmv = 32835;
constexpr std::int32_t kTypeVideoTS = 14;
constexpr std::int32_t kTypeBdmv = 27;

class VideoTSRoad : public ::testing::Test, public CStatusFlow {
protected:
    CSelectVideoTSFolderPage* startVideoTS() {
        EXPECT_TRUE(start(kCmdVideoTS, kTypeVideoTS)) << allMessages();
        return current<CSelectVideoTSFolderPage>();
    }
    CVideoTSDiscManager* manager() const {
        return dynamic_cast<CVideoTSDiscManager*>(app->GetVideoTSManager().get());
    }
    // Types the folder and the title as a user does (the title field then loses the focus).
    void fill(CSelectVideoTSFolderPage& page, const stdfs::path& folder, const wxString& title) {
        page.GetFolderBox()->SetValue(folder.string());
        page.GetTitleBox()->SetValue(title);
        page.GetTitleBox()->MarkDirty();
        page.OnLabelKillFocus();
        vanto::gui::win32::testing::yieldToEvents();
    }
    // A small folder of DVD-Video names with invalid contents.
    stdfs::path brokenFolder() {
        const stdfs::path broken = folder / "broken";
        stdfs::create_directories(broken);
        videotstest::writeFile(broken, "VIDEO_TS.IFO", 2048);
        videotstest::writeFile(broken, "VIDEO_TS.BUP", 2048);
        videotstest::writeFile(broken, "VTS_01_1.VOB", 4096);
        return broken;
    }
};

TEST_F(VideoTSRoad, ThePageTakesFolderAndTitleAndKeepsTheFolder) {
    CSelectVideoTSFolderPage* const page = startVideoTS();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(page->GetMode(), 1);
    EXPECT_EQ(page->GetPageTitle(), "Burn DVD-Video files");
    EXPECT_EQ(page->GetTitleBox()->GetValue(), "My Movies");
    EXPECT_EQ(manager()->GetStep(), 1);
    EXPECT_TRUE(page->GetPicture()->GetImage());

    // Browse: a chosen folder is taken, a choice that is no folder is refused with a message.
    const stdfs::path chosen = folder / "VIDEO_TS";
    stdfs::create_directories(chosen);
    page->SetBrowseRunner([&](CSelectVideoTSFolderPage::CBrowseVideoTSFolder& dialog, wxWindow*) {
        dialog.SetPath(videotstest::CTempFolder::u16(chosen.string()));
        return kBrowseChosen;
    });
    insertpagestest::click(*page->GetBrowseButton());
    EXPECT_EQ(page->GetFolderBox()->GetValue(), chosen.string());
    page->SetBrowseRunner([&](CSelectVideoTSFolderPage::CBrowseVideoTSFolder& dialog, wxWindow*) {
        dialog.SetPath(u"Computer");
        return kBrowseChosen;
    });
    insertpagestest::click(*page->GetBrowseButton());
    EXPECT_TRUE(shownMessage("The selection is not a valid folder.")) << allMessages();
    EXPECT_EQ(page->GetFolderBox()->GetValue(), chosen.string());
    page->SetBrowseRunner([](CSelectVideoTSFolderPage::CBrowseVideoTSFolder&, wxWindow*) {
        return kBrowseCancelled;
    });
    insertpagestest::click(*page->GetBrowseButton());
    EXPECT_EQ(page->GetFolderBox()->GetValue(), chosen.string());

    // A dropped file goes into the field as it is; the check then finds no DVD-Video files.
    const stdfs::path dropped = folder / "notes.txt";
    videotstest::writeFile(folder, "notes.txt");
    wxArrayString names;
    names.push_back(wxString());
    names.push_back(dropped.string());
    page->TakeDroppedFiles(names);
    EXPECT_EQ(page->GetFolderBox()->GetValue(), dropped.string());
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    EXPECT_EQ(current<CSelectVideoTSFolderPage>(), page);
    ASSERT_GT(app->shown.size(), before);
    EXPECT_NE(app->shown.back().find("does not contain DVD-Video files"), std::string::npos)
        << allMessages();

    // The title reaches the manager when the field loses the focus, and marks the project.
    app->SetProjectModified(false);
    fill(*page, chosen, "Holiday 2026");
    EXPECT_EQ(manager()->GetTitle(), u"Holiday 2026");
    EXPECT_TRUE(app->IsProjectModified());
    shoot("videots-page");

    // A new VIDEO_TS project starts with the default title; the folder comes from the setting.
    app->SetProjectModified(false);
    ASSERT_EQ(startVideoTS(), page) << allMessages();
    EXPECT_EQ(page->GetTitleBox()->GetValue(), "My Movies");
    EXPECT_EQ(page->GetFolderBox()->GetValue(), chosen.string());
}

TEST_F(VideoTSRoad, ErrorsKeepThePageAndWarningsAsk) {
    CSelectVideoTSFolderPage* const page = startVideoTS();
    ASSERT_NE(page, nullptr);
    fill(*page, brokenFolder(), "Broken");
    std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    EXPECT_EQ(current<CSelectVideoTSFolderPage>(), page);
    ASSERT_EQ(app->shown.size(), before + 1) << allMessages();
    EXPECT_NE(app->shown.back().find("An error occurred:"), std::string::npos) << allMessages();
    EXPECT_NE(app->shown.back().find("Please select another folder."), std::string::npos);
    // The manager was not handed the folder: the page was not left.
    EXPECT_EQ(manager()->GetStep(), 1);

    if (!videotstest::haveTool("ffmpeg") || !videotstest::haveTool("dvdauthor")) {
        GTEST_SKIP() << "ffmpeg or dvdauthor is not installed";
    }
    const stdfs::path videoTs = videotstest::authorDvdVideo(folder);
    ASSERT_FALSE(videoTs.empty());
    // Without the video manager's backup the folder is questionable: No keeps the page.
    stdfs::remove(videoTs / "VIDEO_TS.BUP");
    fill(*page, videoTs, "Warned");
    app->yesNoAnswer = CKelvadApp::kIdNo;
    before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_EQ(app->shown.size(), before + 1) << allMessages();
    EXPECT_NE(app->shown.back().find("possible problem"), std::string::npos) << allMessages();
    EXPECT_EQ(current<CSelectVideoTSFolderPage>(), page);
    // Yes goes on; the manager builds the disc of the folder and the options page shows.
    app->yesNoAnswer = CKelvadApp::kIdYes;
    ASSERT_TRUE(next());
    EXPECT_NE(waitForPage<CInsertAndOptionsPage>(), nullptr) << allMessages();
    EXPECT_EQ(manager()->GetStep(), 2);
}

TEST_F(VideoTSRoad, AnAuthoredFolderIsWrittenAsADvdVideoDisc) {
    for (const char* tool : {"ffmpeg", "dvdauthor", "lsdvd", "isoinfo", "udfinfo"}) {
        if (!videotstest::haveTool(tool)) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    const CReinsertDialogWatch reinsert;
    const stdfs::path videoTs = videotstest::authorDvdVideo(folder);
    ASSERT_FALSE(videoTs.empty());
    // A file that is no part of the DVD-Video structure stays off the disc.
    videotstest::writeFile(videoTs, "thumbs.db", 100);
    CSelectVideoTSFolderPage* const page = startVideoTS();
    ASSERT_NE(page, nullptr);
    fill(*page, videoTs, "ROADMOVIE");
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CInsertAndOptionsPage>(), nullptr) << allMessages();
    ASSERT_EQ(manager()->GetStep(), 2);
    ASSERT_EQ(chooseDrive(kBlankDvdR), kStateAccepted) << allMessages();
    toggleOption(writeoptions::kOptionVerify, false);
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CWriteStatusDlg>(), nullptr) << allMessages();
    ASSERT_GE(waitForMessage("recorded successfully", 120000, before), 0) << allMessages();

    const stdfs::path medium = folder / "medium.img";
    ASSERT_TRUE(drives.saveMedium(kBlankDvdR, medium));
    const std::string titles = runCommand("lsdvd " + quoted(medium) + " 2>/dev/null").output;
    EXPECT_NE(titles.find("Title: 01"), std::string::npos) << titles;
    EXPECT_NE(titles.find("Title: 02"), std::string::npos) << titles;
    EXPECT_NE(titles.find("Disc Title: ROADMOVIE"), std::string::npos) << titles;
    const std::string listing = runCommand("isoinfo -l -i " + quoted(medium)).output;
    EXPECT_NE(listing.find("/AUDIO_TS"), std::string::npos) << listing;
    EXPECT_NE(listing.find("/VIDEO_TS"), std::string::npos) << listing;
    EXPECT_NE(listing.find("VTS_02_1.VOB"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("THUMBS"), std::string::npos) << listing;
    const SCommandResult udf = runCommand("udfinfo " + quoted(medium));
    EXPECT_NE(udf.output.find("udfrev=1.02"), std::string::npos) << udf.output;
    EXPECT_NE(udf.output.find("ROADMOVIE"), std::string::npos) << udf.output;
}

TEST_F(VideoTSRoad, AFileTheDiscCannotTakeStopsTheFlowWithItsName) {
    if (!videotstest::haveTool("ffmpeg") || !videotstest::haveTool("dvdauthor")) {
        GTEST_SKIP() << "ffmpeg or dvdauthor is not installed";
    }
    const stdfs::path videoTs = videotstest::authorDvdVideo(folder);
    ASSERT_FALSE(videoTs.empty());
    // The check passes over the lower-case copy; on the disc both would be "VTS_02_1.VOB".
    stdfs::copy_file(videoTs / "VTS_02_1.VOB", videoTs / "vts_02_1.vob");
    CSelectVideoTSFolderPage* const page = startVideoTS();
    ASSERT_NE(page, nullptr);
    fill(*page, videoTs, "Twice");
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_GE(waitForMessage("doesn't contain valid DVD-Video files", 5000, before), 0)
        << allMessages();
    // The second of the two names in the folder's order is the one named.
    const std::string& message = app->shown.back();
    EXPECT_TRUE(message.find("/vts_02_1.vob' could not be added to the disc.") !=
                    std::string::npos ||
                message.find("/VTS_02_1.VOB' could not be added to the disc.") != std::string::npos)
        << allMessages();
    // Back on the folder page, with a fresh project for the next try.
    EXPECT_TRUE(waitUpTo(3000, [&] { return current<CSelectVideoTSFolderPage>() == page; }));
    EXPECT_EQ(manager()->GetStep(), CVideoTSDiscManager::kStepEmptyProject);
    EXPECT_NE(app->GetSessionReport().ToString().find("could not add file"), std::string::npos);
}

// What the page asks of the BDMV manager, recorded, with the check's answer of the test.
class CTestBdmvManager final : public IBdmvManager,
                               public IDocumentManager,
                               public IProjectManager {
public:
    void SetFolder(const std::u16string& folder) override { this->folder = folder; }
    std::u16string GetFolder() const override { return folder; }
    void SetTitle(const std::u16string& title) override { this->title = title; }
    std::u16string GetTitle() const override { return title; }
    void PrepareStep(int step) override { steps.push_back(step); }
    int GetStep() const override { return steps.empty() ? 0 : steps.back(); }
    bool CheckFolder(bool* first, bool* second) override {
        checkedFolders.push_back(folder);
        EXPECT_FALSE(*first);
        EXPECT_FALSE(*second);
        return accept;
    }
    void NewProject() override {}
    void Reset() override {}
    std::vector<std::string> GetFileExtensions() override { return {}; }
    bool HasProject() override { return false; }
    std::string GetFileName() override { return {}; }
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}

    std::u16string folder;
    std::u16string title = u"My Movies";
    std::vector<int> steps;
    std::vector<std::u16string> checkedFolders;
    bool accept = false;
};

TEST_F(VideoTSRoad, TheBlurayTaskWaitsForItsManager) {
    // The VIDEO_TS task runs; the BDMV task has the same pages, but not its manager.
    ASSERT_NE(startVideoTS(), nullptr);
    EXPECT_TRUE(app->IsTaskAvailable(kTypeVideoTS));
    EXPECT_FALSE(app->IsTaskAvailable(kTypeBdmv));
    const std::size_t before = app->shown.size();
    app->OnTaskCommand(kCmdBdmv);
    EXPECT_TRUE(waitUpTo(3000, [&] { return app->shown.size() > before; }));
    ASSERT_GT(app->shown.size(), before);
    EXPECT_NE(app->shown.back().find("not available"), std::string::npos) << allMessages();
    EXPECT_NE(app->GetProjectType(), kTypeBdmv);
}

TEST_F(VideoTSRoad, TheBlurayModeLetsItsManagerCheckTheFolder) {
    const auto bdmv = std::make_shared<CTestBdmvManager>();
    app->RegisterProjectManager(kTypeBdmv, bdmv);
    app->RegisterDocumentManager(kTypeBdmv, bdmv);
    ASSERT_TRUE(start(kCmdBdmv, kTypeBdmv)) << allMessages();
    auto* const page = current<CSelectVideoTSFolderPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetMode(), 2);
    EXPECT_EQ(page->GetPageTitle(), "Burn Blu-ray Video files");
    EXPECT_EQ(page->GetFolderLabel()->GetLabel(),
              "Path of folder containing Blu-ray-Video folders and files:");
    EXPECT_EQ(bdmv->steps, std::vector<int>{1});
    const stdfs::path movie = folder / "MOVIE";
    stdfs::create_directories(movie / "BDMV");
    fill(*page, movie, "Blu Title");
    EXPECT_EQ(bdmv->title, u"Blu Title");
    // The manager refuses: the page stays, with no message of the VIDEO_TS check.
    const std::size_t before = app->shown.size();
    ASSERT_TRUE(next());
    EXPECT_EQ(current<CSelectVideoTSFolderPage>(), page);
    EXPECT_EQ(app->shown.size(), before) << allMessages();
    ASSERT_EQ(bdmv->checkedFolders.size(), 1u);
    EXPECT_EQ(bdmv->checkedFolders[0], videotstest::CTempFolder::u16(movie.string()));
    shoot("videots-page-bluray");
    // It accepts: the page is left and the folder stays the mode's setting.
    bdmv->accept = true;
    ASSERT_TRUE(next());
    EXPECT_NE(current<CSelectVideoTSFolderPage>(), page);
    EXPECT_EQ(app->GetSettings()
                  .GetProjectProfileString(vanto::String(u"SelectBDMVFolder"),
                                           vanto::String(u"BdmvPath"), vanto::String())
                  .toStdU16String(),
              videotstest::CTempFolder::u16(movie.string()));
}

}  // namespace
