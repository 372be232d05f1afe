// Nothing the user compiled is lost on the data-disc road: a compilation too large for the
// blank CD-R is refused on the options page, and Back brings it to the page whole, a cancelled add
// keeps what it had added, a source deleted after adding fails the write and is named, and with the
// access check on, Next names it before anything is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>

#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/taskpages/PopulateFeedback.h"

namespace roadtest {
namespace {

using pelk2::testsupport::kBlankCdR;
using platform::scsi::fake::DiscStatus;

class DataDiscRoadGuard : public ::testing::Test, public CRoadFlow {
protected:
    // Every text the window and its children show, one a line.
    static std::string textsOf(wxWindow& window) {
        std::string texts;
        if (window.IsShown()) {
            if (auto* const label = dynamic_cast<CTransparentStatic*>(&window)) {
                texts += label->GetText().utf8_string() + "\n";
            } else if (!window.GetLabel().empty()) {
                texts += window.GetLabel().utf8_string() + "\n";
            }
            for (wxWindow* const child : window.GetChildren()) {
                texts += textsOf(*child);
            }
        }
        return texts;
    }

    // A small compilation added through the dialog on the page reached from the start page.
    CAddFilesAndDirsDlg* compileSmall() {
        src = source({{"keep/a.txt", "kept\n"},
                      {"keep/b.txt", "kept too\n"},
                      {"vanishing.txt", "deleted after adding\n"}});
        CAddFilesAndDirsDlg* const page = startFromStartPage();
        if (page) {
            EXPECT_TRUE(addAll(*page, {{src / "keep", src / "vanishing.txt"}}));
        }
        return page;
    }

    stdfs::path src;
};

TEST_F(DataDiscRoadGuard, TooLargeForTheCdRIsRefusedAndBackKeepsTheCompilation) {
    CAddFilesAndDirsDlg* const page = compileSmall();
    ASSERT_NE(page, nullptr) << allMessages();
    // 800 MB more than a CD-R holds; sparse, as nothing of it is written.
    const stdfs::path huge = folder / "big" / "movie.bin";
    stdfs::create_directories(huge.parent_path());
    std::ofstream(huge, std::ios::binary).close();
    stdfs::resize_file(huge, 800ull * 1024 * 1024);
    ASSERT_TRUE(dropOn(*page, {huge}));
    const std::vector<std::string> compiled = treeOf(*page);
    auto* const options = nextUntil<CInsertAndOptionsPage>(2);
    ASSERT_NE(options, nullptr) << allMessages();
    if (options->GetImageFileBox()->IsShown() && options->GetImageFileBox()->GetValue()) {
        check(*options->GetImageFileBox(), false);
    }
    // The options page refuses the CD-R and says why.
    EXPECT_EQ(chooseDrive(kBlankCdR, kStateRejected), kStateRejected);
    shoot("datadisc-road-too-large");
    EXPECT_FALSE(isEnabled(wizard::kNext));
    const std::string said = textsOf(*window->GetCurrentMainPage());
    EXPECT_NE(said.find("There is not enough free space on the CD-R."), std::string::npos) << said;
    ASSERT_TRUE(back());
    ASSERT_TRUE(waitUpTo(10000, [&] { return current<CAddFilesAndDirsDlg>() != nullptr; }))
        << "back on the compilation page: " << allMessages();
    EXPECT_EQ(treeOf(*current<CAddFilesAndDirsDlg>()), compiled);
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, DiscStatus::blank);
    shoot("datadisc-road-too-large-back");
}

TEST_F(DataDiscRoadGuard, CancelWhileAddingKeepsWhatWasAdded) {
    CAddFilesAndDirsDlg* const page = compileSmall();
    ASSERT_NE(page, nullptr) << allMessages();
    // A folder large enough for the wait window to show.
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 6000; ++i) {
        many.emplace_back(
            "many/sub" + std::to_string(i % 60) + "/file" + std::to_string(i) + ".txt", "x");
    }
    source(many);
    // The user presses Cancel in the wait window as soon as it shows: the wait tells the page
    // each time it has shown the folder being filled, which is where the test presses it.
    bool pressed = false;
    const auto pressCancel = [&](CWindowMessageEvent& event) {
        event.Skip();
        if (pressed || event.getMessage() != CPopulateDirectoryFeedback_Impl::kMsgSizeChanged) {
            return;
        }
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const wait = dynamic_cast<CPleaseWaitDlg*>(window);
            if (!pressed && wait && wait->IsShown() && wait->GetCancelButton() &&
                wait->GetCancelButton()->IsShown()) {
                pressed = true;
                shoot("datadisc-road-adding");
                insertpagestest::click(*wait->GetCancelButton());
            }
        }
    };
    page->Bind(EVT_WINDOW_MESSAGE, pressCancel);
    // Cancel closes the dialog.
    EXPECT_EQ(addByDialog(*page, {{src / "many"}}), std::vector<bool>{true});
    page->Unbind(EVT_WINDOW_MESSAGE, pressCancel);
    ASSERT_TRUE(pressed) << "no wait window showed";
    // What was there before stays; the cancelled folder keeps part of its files.
    const std::vector<std::string> tree = treeOf(*page);
    for (const char* kept : {"keep/", "keep/a.txt", "keep/b.txt", "vanishing.txt"}) {
        EXPECT_NE(std::find(tree.begin(), tree.end(), kept), tree.end()) << kept;
    }
    const auto files = std::count_if(tree.begin(), tree.end(), [](const std::string& name) {
        return name.rfind("many/", 0) == 0 && name.back() != '/';
    });
    EXPECT_LT(files, 6000) << "the add went on after Cancel";
}

TEST_F(DataDiscRoadGuard, ASourceDeletedAfterAddingFailsTheWriteAndIsNamed) {
    CAddFilesAndDirsDlg* const page = compileSmall();
    ASSERT_NE(page, nullptr) << allMessages();
    ASSERT_TRUE(stdfs::remove(src / "vanishing.txt"));
    ASSERT_NE(writeIsoFile(folder / "out" / "gone.iso"), nullptr) << allMessages();
    const int named = outcome((src / "vanishing.txt").string(), 60000);
    ASSERT_GE(named, 0) << allMessages();
    EXPECT_FALSE(shownMessage("saved successfully")) << allMessages();
}

TEST_F(DataDiscRoadGuard, TheAccessCheckListsADeletedSourceOnNext) {
    app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"CheckFileAccessRights"), 1);
    // No: the user stays on the page to mend the compilation.
    app->yesNoAnswer = CKelvadApp::kIdNo;
    CAddFilesAndDirsDlg* const page = compileSmall();
    ASSERT_NE(page, nullptr) << allMessages();
    ASSERT_TRUE(stdfs::remove(src / "vanishing.txt"));
    before = app->shown.size();
    ASSERT_TRUE(next());
    const int listed = outcome("vanishing.txt", 10000);
    ASSERT_GE(listed, 0) << allMessages();
    EXPECT_EQ(current<CAddFilesAndDirsDlg>(), page) << "No keeps the page";
    EXPECT_EQ(treeOf(*page),
              (std::vector<std::string>{"keep/", "keep/a.txt", "keep/b.txt", "vanishing.txt"}));
}

}  // namespace
}  // namespace roadtest
