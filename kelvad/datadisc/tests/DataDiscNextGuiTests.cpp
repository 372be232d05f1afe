// Leaving the compilation page: an empty compilation stays, one too large for the CD-R in the
// drive is refused there and Back keeps it, unreadable sources are listed when the access
// check is on, and a page without a volume counts as empty.
#include <algorithm>
#include <fstream>
#include <string>

#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/taskpages/InsertPage.h"

namespace pagetest {
namespace {

using pelk2::testsupport::kBlankCdR;

// The texts of the shown windows below window, each line break (a label wrapped to its width)
// read as a space.
std::string shownWords(wxWindow& window) {
    if (!window.IsShown()) {
        return {};
    }
    const wxString own = dynamic_cast<CTransparentStatic*>(&window)
                             ? static_cast<CTransparentStatic&>(window).GetText()
                             : window.GetLabel();
    std::string words = own.utf8_string();
    std::replace(words.begin(), words.end(), '\n', ' ');
    for (wxWindow* const child : window.GetChildren()) {
        words += " " + shownWords(*child);
    }
    return words;
}

class DataDiscNext : public ::testing::Test, public CDataDiscFlow {};

TEST_F(DataDiscNext, AnEmptyCompilationStaysOnThePage) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(next());
    EXPECT_TRUE(shownMessage("Please add at least one file or folder to the list."))
        << allMessages();
    EXPECT_EQ(current<CAddFilesAndDirsDlg>(), page);
    EXPECT_TRUE(page->CanQuit()) << "nothing to lose";
}

// 750 MB (a sparse file) go beyond the CD-R: the page shows the DVD bar and goes on, the
// options page refuses the CD-R, and Back finds the compilation as it was.
TEST_F(DataDiscNext, TooLargeForTheCdRIsRefusedThereAndBackKeepsIt) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = source({{"photos/2026/beach.jpg", "jpeg\n"},
                                    {"photos/notes.txt", "notes\n"},
                                    {"readme.txt", "read me\n"}});
    {
        std::ofstream(src / "video.mkv", std::ios::binary).close();
        stdfs::resize_file(src / "video.mkv", 750ull * 1024 * 1024);
    }
    EXPECT_EQ(addByDialog(*page, {{src / "photos", src / "readme.txt", src / "video.mkv"}}).size(),
              1u);
    const std::vector<std::string> before = treeOf(*page);
    EXPECT_GT(page->GetCompilationSize(), 700ll * 1024 * 1024);
    EXPECT_TRUE(insertpagestest::waitUpTo(2000, [&] { return showsText(*page, "DVD"); }));
    shoot("datadisc-filled");

    ASSERT_NE(nextUntil<CInsertPage>(2), nullptr) << allMessages();
    auto* const options = current<CInsertPage>();
    const int entry = insertpagestest::entryOf(*options->GetDriveList(), kBlankCdR);
    ASSERT_GE(entry, 0);
    insertpagestest::chooseEntry(*options->GetDriveList(), entry);
    // The drive's CD-R is judged and refused for its room, and the page gives that reason
    // under its refusal line: Next (Write) stays disabled.
    EXPECT_TRUE(insertpagestest::waitUpTo(10000, [&] {
        return options->GetState() == kStateRejected || options->GetState() == kStateFailed;
    })) << options->GetState();
    EXPECT_EQ(options->GetState(), kStateRejected);
    EXPECT_EQ(options->GetReason(), kReasonNotEnoughSpace);
    EXPECT_TRUE(insertpagestest::waitUpTo(2000, [&] {
        return shownWords(*options).find("There is not enough free space on the CD-R.") !=
               std::string::npos;
    })) << shownWords(*options);
    EXPECT_FALSE(isEnabled(wizard::kNext));

    EXPECT_TRUE(back());
    ASSERT_EQ(waitForPage<CAddFilesAndDirsDlg>(), page);
    EXPECT_EQ(treeOf(*page), before);
}

TEST_F(DataDiscNext, TheAccessCheckListsASourceThatIsGone) {
    app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"CheckFileAccessRights"), 1);
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = source({{"kept.txt", "kept\n"}, {"gone.txt", "gone\n"}});
    EXPECT_EQ(addByDialog(*page, {{src / "kept.txt", src / "gone.txt"}}).size(), 1u);
    stdfs::remove(src / "gone.txt");
    app->yesNoAnswer = CKelvadApp::kIdNo;
    EXPECT_TRUE(next());
    ASSERT_TRUE(shownMessage("One or more files are no longer available")) << allMessages();
    EXPECT_TRUE(shownMessage("gone.txt"));
    EXPECT_FALSE(shownMessage("kept.txt"));
    EXPECT_EQ(current<CAddFilesAndDirsDlg>(), page) << "No stays";

    app->yesNoAnswer = CKelvadApp::kIdYes;
    EXPECT_NE(nextUntil<CInsertPage>(2), nullptr) << "Yes goes on";
}

// The page made before any data project has no volume: Next finds it empty and Quit has
// nothing to ask.
TEST_F(DataDiscNext, APageWithoutAVolumeCountsAsEmpty) {
    SPageArgs args;
    args.values = {0, 0, 0x24};
    const std::unique_ptr<IMainPage> made =
        app->GetPageFactories().makePage("CAddFilesPage", *app, args);
    auto* const page = dynamic_cast<CAddFilesAndDirsDlg*>(made.get());
    ASSERT_NE(page, nullptr);
    window->AddPage(page);
    window->ShowPage(window->GetPageCount() - 1, true);
    vanto::gui::win32::testing::yieldToEvents();
    ASSERT_FALSE(page->GetVolume());
    EXPECT_TRUE(page->CanQuit());
    EXPECT_FALSE(page->CanGoNext());
    EXPECT_TRUE(shownMessage("Please add at least one file or folder to the list."));
    EXPECT_FALSE(page->GetButton(addfilesids::kGoUp)->IsEnabled());
    window->ClearPages();
}

}  // namespace
}  // namespace pagetest
