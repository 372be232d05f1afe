// Editing the disc layout on the compilation page: names unique regardless of case in the list
// and the tree, new folders, renaming and removing after one confirmation.
#include <fstream>
#include <iterator>

#include <wx/treectrl.h>

#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/DiscTreeCtrl.h"
#include "kelvad/datadisc/tests/PageTestSupport.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"

namespace pagetest {
namespace {

class DataDiscEditing : public ::testing::Test, public CDataDiscFlow {
protected:
    // The task's page with a folder "abc" (holding x.txt), "File.txt" and "other.txt".
    CAddFilesAndDirsDlg* pageWithFiles() {
        CAddFilesAndDirsDlg* const page = startDataDisc();
        if (!page) {
            return nullptr;
        }
        const stdfs::path src =
            source({{"abc/x.txt", "x\n"}, {"File.txt", "f\n"}, {"other.txt", "o\n"}});
        EXPECT_EQ(addByDialog(*page, {{src / "abc", src / "File.txt", src / "other.txt"}}).size(),
                  1u);
        return page;
    }
    int rowOf(const CAddFilesAndDirsDlg& page, const std::string& name) {
        const std::vector<std::string> names = rowNames(page);
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
};

struct SRenameCase {
    const char* name;
    const char* row;
    const char16_t* text;
    bool accepted;
    std::vector<std::string> afterwards;
};

// A name is free only when no other entry of the folder has it in any case: the paths of the
// tree, the path combo and the removal find folders without regard to case, so two entries
// differing in case would be mistaken for each other. The entry's own name never blocks it.
TEST_F(DataDiscEditing, NamesInTheListAreUniqueRegardlessOfCase) {
    CAddFilesAndDirsDlg* const page = pageWithFiles();
    ASSERT_NE(page, nullptr);
    const SRenameCase cases[] = {
        {"the same name", "abc", u"abc", true, {"abc", "File.txt", "other.txt"}},
        {"another case of its own name", "abc", u"ABC", true, {"ABC", "File.txt", "other.txt"}},
        {"a sibling's name in another case",
         "other.txt",
         u"FILE.TXT",
         false,
         {"ABC", "File.txt", "other.txt"}},
        {"a folder's name for a file",
         "other.txt",
         u"abc",
         false,
         {"ABC", "File.txt", "other.txt"}},
        {"an empty name", "other.txt", u"", false, {"ABC", "File.txt", "other.txt"}},
        {"a free name", "other.txt", u"third.txt", true, {"ABC", "File.txt", "third.txt"}},
    };
    for (const SRenameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = app->shown.size();
        const int row = rowOf(*page, c.row);
        ASSERT_GE(row, 0);
        EXPECT_EQ(page->OnListEndLabelEdit(row, c.text), c.accepted);
        vanto::gui::win32::testing::yieldToEvents();
        // A refused name starts the edit again; the test ends it.
        page->GetContentList()->Window()->EndEditLabel(true);
        page->RefillContentList();
        std::vector<std::string> names = rowNames(*page);
        std::vector<std::string> wanted = c.afterwards;
        std::sort(names.begin(), names.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(names, wanted);
        const bool refusedWithMessage =
            app->shown.size() > before &&
            app->shown.back().find("Please enter a unique name") != std::string::npos;
        EXPECT_EQ(refusedWithMessage, !c.accepted && c.text[0] != u'\0') << allMessages();
    }
}

TEST_F(DataDiscEditing, TheTreeRenamesFoldersAndTheVolumeLabel) {
    CAddFilesAndDirsDlg* const page = pageWithFiles();
    ASSERT_NE(page, nullptr);
    CDiscTreeCtrl& tree = *page->GetTree();
    const wxTreeItemId folder = tree.FindItemByPath(vanto::String(u"\\abc\\"));
    ASSERT_TRUE(folder.IsOk());
    // A change of case alone is none in the tree, whose names compare without case.
    EXPECT_TRUE(page->OnTreeEndLabelEdit(folder, u"ABC"));
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(treeOf(*page),
              (std::vector<std::string>{"File.txt", "abc/", "abc/x.txt", "other.txt"}));
    // A file's name in another case is taken.
    EXPECT_FALSE(page->OnTreeEndLabelEdit(folder, u"file.txt"));
    vanto::gui::win32::testing::yieldToEvents();
    tree.EndEditLabel(tree.FindItemByPath(vanto::String(u"\\abc\\")), true);
    EXPECT_TRUE(shownMessage("Please enter a unique name"));
    EXPECT_TRUE(
        page->OnTreeEndLabelEdit(tree.FindItemByPath(vanto::String(u"\\abc\\")), u"pictures"));
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(treeOf(*page),
              (std::vector<std::string>{"File.txt", "other.txt", "pictures/", "pictures/x.txt"}));
    // The root item is the volume label.
    EXPECT_TRUE(page->OnTreeEndLabelEdit(tree.GetRootItem(), u"HOLIDAY"));
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(datadisc::volumeLabel(*page->GetVolume()), u"HOLIDAY");
    EXPECT_EQ(page->GetLabelEdit()->GetValue(), "HOLIDAY");
}

TEST_F(DataDiscEditing, NewFoldersTakeTheFirstFreeNumber) {
    CAddFilesAndDirsDlg* const page = pageWithFiles();
    ASSERT_NE(page, nullptr);
    press(*page, addfilesids::kNewFolder);
    page->GetContentList()->Window()->EndEditLabel(true);
    press(*page, addfilesids::kNewFolder);
    page->GetContentList()->Window()->EndEditLabel(true);
    // A folder named in another case holds the name too.
    ASSERT_GE(rowOf(*page, "New Folder (1)"), 0);
    EXPECT_TRUE(page->OnListEndLabelEdit(rowOf(*page, "New Folder (1)"), u"new folder (2)"));
    page->RefillContentList();
    press(*page, addfilesids::kNewFolder);
    vanto::gui::win32::testing::yieldToEvents();
    shoot("datadisc-rename");
    page->GetContentList()->Window()->EndEditLabel(true);
    EXPECT_EQ(treeOf(*page),
              (std::vector<std::string>{"File.txt", "New Folder (1)/", "New Folder/", "abc/",
                                        "abc/x.txt", "new folder (2)/", "other.txt"}));
    EXPECT_TRUE(page->IsModified());
}

// The Delete key on the list does what the Remove button does: one question, then the rows go.
TEST_F(DataDiscEditing, TheDeleteKeyRemovesTheSelectedRowsAsTheButtonDoes) {
    CAddFilesAndDirsDlg* const page = pageWithFiles();
    ASSERT_NE(page, nullptr);
    CDialogAnswer<CDontShowAgainDlgSmall> answer(
        [](CDontShowAgainDlgSmall& dialog) { dialog.OnYes(); });
    selectRows(*page, {"File.txt", "other.txt"});
    wxWindow* const area = page->GetContentList()->Window()->GetListArea();
    ASSERT_NE(area, nullptr);
    area->SetFocus();
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = WXK_DELETE;
    event.SetEventObject(area);
    area->GetEventHandler()->ProcessEvent(event);
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(answer.seen, 1);
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"abc/", "abc/x.txt"}));
}

TEST_F(DataDiscEditing, RemoveTakesEverySelectedRowAfterOneQuestion) {
    CAddFilesAndDirsDlg* const page = pageWithFiles();
    ASSERT_NE(page, nullptr);
    bool yes = false;
    wxImage picture;
    CDialogAnswer<CDontShowAgainDlgSmall> answer([&](CDontShowAgainDlgSmall& dialog) {
        if (yes && picture.IsOk()) {
            // The question over the page with the rows it asks about (the page as it stood
            // before the question, the question pasted over its middle).
            namespace gt = vanto::gui::win32::testing;
            const wxImage question = gt::captureWindow(dialog);
            picture.Paste(question, (picture.GetWidth() - question.GetWidth()) / 2,
                          (picture.GetHeight() - question.GetHeight()) / 2);
            gt::saveScreenshot(picture, "datadisc-remove");
            picture = wxImage();
            dialog.OnYes();
        } else if (yes) {
            dialog.OnYes();
        } else {
            dialog.OnNo();
        }
    });
    selectRows(*page, {"File.txt", "other.txt"});
    EXPECT_TRUE(page->GetButton(addfilesids::kRemove)->IsEnabled());
    EXPECT_FALSE(page->GetButton(addfilesids::kRename)->IsEnabled());
    EXPECT_FALSE(page->GetButton(addfilesids::kOpen)->IsEnabled());
    press(*page, addfilesids::kRemove);
    EXPECT_EQ(answer.seen, 1);
    EXPECT_EQ(rowNames(*page).size(), 3u) << "No keeps everything";

    yes = true;
    selectRows(*page, {"File.txt", "other.txt"});
    picture = vanto::gui::win32::testing::captureWindow(*window);
    press(*page, addfilesids::kRemove);
    EXPECT_EQ(answer.seen, 2);
    EXPECT_EQ(treeOf(*page), (std::vector<std::string>{"abc/", "abc/x.txt"}));

    // Removing the root item of the tree empties the compilation.
    page->SetFocusPane(1);
    page->RemoveTreeItem(page->GetTree()->GetRootItem());
    EXPECT_EQ(answer.seen, 3);
    EXPECT_TRUE(treeOf(*page).empty());
    EXPECT_TRUE(page->GetEntries().empty());
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

class DataDiscViews : public ::testing::Test, public CDataDiscFlow {};

// Open hands a file's source to the desktop's opener (the test's), never a folder; the
// splitter stays inside the page; the list export writes the whole compilation.
TEST_F(DataDiscViews, OpenSplitterAndExport) {
    CAddFilesAndDirsDlg* const page = startDataDisc();
    ASSERT_NE(page, nullptr);
    const stdfs::path src = source({{"docs/a.txt", "a\n"}, {"b, c.txt", "b\n"}});
    EXPECT_EQ(addByDialog(*page, {{src / "docs", src / "b, c.txt"}}).size(), 1u);
    std::vector<std::u16string> opened;
    page->SetFileOpener([&](const std::u16string& path) {
        opened.push_back(path);
        return true;
    });
    CDataDiscFlow::selectRows(*page, {"docs"});
    EXPECT_FALSE(page->GetButton(addfilesids::kOpen)->IsEnabled());
    CDataDiscFlow::selectRows(*page, {"b, c.txt"});
    EXPECT_TRUE(page->GetButton(addfilesids::kOpen)->IsEnabled());
    CDataDiscFlow::press(*page, addfilesids::kOpen);
    EXPECT_EQ(opened,
              (std::vector<std::u16string>{
                  vanto::String::fromUTF8Bytes((src / "b, c.txt").string()).toStdU16String()}));

    page->OnSplitterDragged(-100000);
    EXPECT_EQ(page->GetSplitPos(), 0);
    page->OnSplitterDragged(100000);
    EXPECT_EQ(page->GetSplitPos(), page->GetClientSize().x - 5);

    const stdfs::path listing = folder / "listing.txt";
    page->OnExportTracksAsTXT(vanto::String::fromUTF8Bytes(listing.string()).toStdU16String());
    EXPECT_TRUE(shownMessage("The filelist was successfully exported")) << allMessages();
    std::ifstream in(listing, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "a byte-order mark first";
    EXPECT_NE(text.find("docs/a.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("\"b, c.txt\""), std::string::npos) << text;
    page->OnExportTracksAsTXT(u"/nonexistent-folder/listing.txt");
    EXPECT_TRUE(shownMessage("Could not create filelist."));
}

}  // namespace
}  // namespace pagetest
