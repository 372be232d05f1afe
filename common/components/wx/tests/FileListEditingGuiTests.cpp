/*
 * Tests of creating and renaming entries in the file list, each on a fresh temporary folder shown
 * in a real frame. A test begins an edit, types a name, accepts or cancels it and lets the view
 * settle. It then compares the disk, the rows, the listener's events and the message boxes the
 * list recorded. An edit that is still open after a refusal is cancelled before the view is
 * settled. Most tests set the text in the edit box directly, and the last one uses simulated keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <set>

#include "common/components/wx/tests/FileListFixture.h"

namespace common::components::wx {
namespace {

namespace fs = std::filesystem;
namespace gui = vanto::gui::win32::testing;
using testing::CFileListFrame;
using testing::CTempFolder;
using testing::fileUri;
using testing::writeFile;

// Names of the direct entries, files and folders alike. As a set they compare equal whatever order
// the disk lists them in.
std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A folder "work" inside a parent, so that an escape to the parent would show.
struct SWorkFolder {
    // The path is derived from the root, so the root must stay declared before it: members are
    // initialised in the order of their declaration.
    SWorkFolder() : path(root.path() / "work") {
        fs::create_directory(path);
        writeFile(path / "report.txt", 100);
        writeFile(path / "notes.txt", 10);
        fs::create_directory(path / "Albums");
    }
    CTempFolder root;
    fs::path path;
};

// Types the text into the running edit and ends it as the list's own Return would.
void typeAndAccept(CFileListFrame& view, const wxString& text) {
    wxTextCtrl* edit = view.list->getEditBox();
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_NE(edit, nullptr);
    edit->SetValue(text);
    // False accepts the text, while true would cancel the edit.
    view.list->EndEditLabel(false);
    gui::yieldToEvents();
}

TEST(FileListEditing, NewFolderIsCreatedAndListedWithoutLeavingProbesBehind) {
    SWorkFolder work;
    CFileListFrame view;
    ASSERT_TRUE(view.show(work.path));
    view.list->beginNewFolder();
    ASSERT_TRUE(view.list->isEditing());
    EXPECT_EQ(view.list->getEditBox()->GetValue(), "New folder");
    typeAndAccept(view, "Fresh");
    ASSERT_TRUE(view.settle());
    EXPECT_FALSE(view.list->isEditing());
    EXPECT_TRUE(fs::is_directory(work.path / "Fresh"));
    EXPECT_GE(view.rowOf("Fresh"), 0);
    // Comparing the complete set also catches a stray entry that a check for "Fresh" alone would
    // miss.
    EXPECT_EQ(entriesOf(work.path),
              (std::set<std::string>{"Albums", "Fresh", "notes.txt", "report.txt"}))
        << "nothing else is created, no access probe either";
    // Asserted because back() must not be called on an empty list.
    ASSERT_FALSE(view.listener.events.empty());
    EXPECT_EQ(view.listener.events.back(),
              "created " + fileUri(work.path / "Fresh", true)->toString().toStdString());
}

TEST(FileListEditing, DefaultNameIsNumberedPastTakenNames) {
    SWorkFolder work;
    fs::create_directory(work.path / "New folder");
    fs::create_directory(work.path / "New folder (1)");
    CFileListFrame view;
    ASSERT_TRUE(view.show(work.path));
    view.list->beginNewFolder();
    ASSERT_NE(view.list->getEditBox(), nullptr);
    // "New folder" and "New folder (1)" are taken, so the first free number is 2.
    EXPECT_EQ(view.list->getEditBox()->GetValue(), "New folder (2)");
    view.list->EndEditLabel(true);
    gui::yieldToEvents();
    ASSERT_TRUE(view.settle());
    // Three entries from the fixture and the two made above. A row left over from the cancelled
    // edit would make it 6.
    EXPECT_EQ(view.list->GetItemCount(), 5) << "the cancelled row is gone";
}

TEST(FileListEditing, NamesThatLeaveTheFolderAreRefused) {
    // A NUL cannot be typed into the edit box; isPlainEntryName refuses it as well.
    const std::vector<std::string> badNames = {"../escaped", "a/b", ".", ".."};
    for (const std::string& bad : badNames) {
        SCOPED_TRACE(bad);
        SWorkFolder work;
        const std::set<std::string> before = entriesOf(work.path);
        // The parent is compared too, because "../escaped" would appear there and not in the work
        // folder.
        const std::set<std::string> parentBefore = entriesOf(work.root.path());
        CFileListFrame view;
        ASSERT_TRUE(view.show(work.path));

        view.list->beginNewFolder();
        typeAndAccept(view, wxString::FromUTF8(bad.data(), bad.size()));
        // The boxes add up over the test: one after the refused creation, two after the refused
        // renaming below.
        ASSERT_EQ(view.list->boxes.size(), 1u);
        EXPECT_EQ(view.list->boxes[0].caption, "Could not create folder");
        // The edit is offered again with the typed name, to be corrected.
        EXPECT_TRUE(view.list->isEditing());
        // The reopened edit has to be cancelled before the renaming can begin on another row.
        view.list->EndEditLabel(true);
        gui::yieldToEvents();
        ASSERT_TRUE(view.settle());

        view.list->SetItemState(view.rowOf("notes.txt"), wxLIST_STATE_SELECTED,
                                wxLIST_STATE_SELECTED);
        view.list->renameSelected();
        typeAndAccept(view, wxString::FromUTF8(bad.data(), bad.size()));
        ASSERT_EQ(view.list->boxes.size(), 2u);
        EXPECT_EQ(view.list->boxes[1].caption, "Could not rename file");
        // Whether a refused renaming offers the edit again is left open here. If it does, the edit
        // is closed so that the view can settle.
        if (view.list->isEditing()) {
            view.list->EndEditLabel(true);
            gui::yieldToEvents();
        }
        ASSERT_TRUE(view.settle());
        EXPECT_EQ(entriesOf(work.path), before);
        EXPECT_EQ(entriesOf(work.root.path()), parentBefore);
    }
}

TEST(FileListEditing, RenameMovesTheFileAndUpdatesItsRow) {
    SWorkFolder work;
    CFileListFrame view;
    ASSERT_TRUE(view.show(work.path));
    const long row = view.rowOf("report.txt");
    view.list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view.list->renameSelected();
    ASSERT_NE(view.list->getEditBox(), nullptr);
    long from = -1;
    long to = -1;
    view.list->getEditBox()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // "report" has six characters, so the selection ends before the dot and typing would keep the
    // extension.
    EXPECT_EQ(to, 6) << "only the base name is selected";
    typeAndAccept(view, "summary.txt");
    EXPECT_FALSE(fs::exists(work.path / "report.txt"));
    EXPECT_TRUE(fs::exists(work.path / "summary.txt"));
    // The new name stands in the same row as before.
    EXPECT_EQ(view.cell(row, 0), "summary.txt");
    // The extension stays ".txt", so no question is asked.
    EXPECT_TRUE(view.list->boxes.empty());
    const std::string oldUri = fileUri(work.path / "report.txt", false)->toString().toStdString();
    const std::string newUri = fileUri(work.path / "summary.txt", false)->toString().toStdString();
    // The complete list is compared, so an extra event or another order fails. The renaming is
    // reported before the selection under the new name.
    EXPECT_EQ(view.listener.events, (std::vector<std::string>{"selected 0 " + oldUri,
                                                              "renamed " + oldUri + " -> " + newUri,
                                                              "selected 1 " + newUri}));
}

TEST(FileListEditing, RenameRefusalsAndTheExtensionQuestion) {
    // One renaming: the answer is what the list gets if it asks a question, and the box is the
    // caption of the single message expected.
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        int answer;
        const char* box;
        bool renamed;
    };
    // The question comes up for "notes.txt" to "notes.md", and the answer decides. Where the
    // target "report.txt" exists, the one box is the refusal, so the answer of Yes plays no part.
    // "Albums" shows that a folder gets the folder's caption.
    const Case cases[] = {
        {"another extension, No", "notes.txt", "notes.md", wxID_NO, "Change file extension?",
         false},
        {"another extension, Yes", "notes.txt", "notes.md", wxID_YES, "Change file extension?",
         true},
        {"existing file", "notes.txt", "report.txt", wxID_YES, "Could not rename file", false},
        {"existing folder name for a folder", "Albums", "report.txt", wxID_YES,
         "Could not rename folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SWorkFolder work;
        CFileListFrame view;
        fs::create_directory(work.path / "report.txt.d");
        ASSERT_TRUE(view.show(work.path));
        // Must be set before the edit is accepted, as the question comes up during that call.
        view.list->answer = c.answer;
        view.list->SetItemState(view.rowOf(c.from), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        view.list->renameSelected();
        typeAndAccept(view, c.to);
        ASSERT_EQ(view.list->boxes.size(), 1u);
        EXPECT_EQ(view.list->boxes[0].caption, c.box);
        if (view.list->isEditing()) {
            view.list->EndEditLabel(true);
            gui::yieldToEvents();
        }
        ASSERT_TRUE(view.settle());
        EXPECT_EQ(fs::exists(work.path / c.from), !c.renamed);
        // "report.txt" exists from the start, so it is there even when the renaming was refused.
        EXPECT_EQ(fs::exists(work.path / c.to), c.renamed || std::string(c.to) == "report.txt");
    }
}

TEST(FileListEditing, ContextMenuOffersWhatFitsTheSelection) {
    SWorkFolder work;
    CFileListFrame view;
    ASSERT_TRUE(view.show(work.path));
    const auto labels = [](wxMenu* menu) {
        std::vector<std::string> result;
        if (menu != nullptr) {
            for (const wxMenuItem* item : menu->GetMenuItems()) {
                // Separators become "-", so the expected lists show the grouping too. A null menu
                // gives an empty list.
                result.push_back(item->IsSeparator() ? "-"
                                                     : item->GetItemLabelText().utf8_string());
            }
        }
        return result;
    };
    wxRect bounds;
    view.list->GetItemRect(view.rowOf("notes.txt"), bounds);
    // Ten pixels in and halfway down the row, to be clearly inside it.
    const wxPoint onNotes = bounds.GetPosition() + wxPoint(10, bounds.height / 2);
    // Over no row: only a new folder.
    EXPECT_EQ(labels(view.list->makeContextMenu(wxPoint(10, 400)).get()),
              std::vector<std::string>{"New folder"});
    // Over a row without selection: it gets selected and can be renamed.
    EXPECT_EQ(labels(view.list->makeContextMenu(onNotes).get()),
              (std::vector<std::string>{"New folder", "-", "Rename"}));
    // Asking for the menu has itself selected the row, which was not selected before.
    EXPECT_EQ(view.list->GetSelectedItemCount(), 1);
    view.list->selectAll();
    // With several rows selected the renaming is left out, although the pointer is over one of
    // them.
    EXPECT_EQ(labels(view.list->makeContextMenu(onNotes).get()),
              std::vector<std::string>{"New folder"});
    view.listener.allowMenu = false;
    // A listener that forbids the menu leads to no menu at all, not to an empty one.
    EXPECT_EQ(view.list->makeContextMenu(onNotes), nullptr);
}

TEST(FileListEditing, ReadOnlyFolderOffersNoNewFolder) {
    // Permission bits do not hold back the superuser, so the refusal could not be seen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write into any folder";
    }
    SWorkFolder work;
    fs::permissions(work.path, fs::perms::owner_write, fs::perm_options::remove);
    CFileListFrame view;
    ASSERT_TRUE(view.show(work.path));
    view.list->beginNewFolder();
    // The refusal comes before an edit starts, so no name is typed for nothing.
    EXPECT_FALSE(view.list->isEditing());
    ASSERT_EQ(view.list->boxes.size(), 1u);
    EXPECT_EQ(view.list->boxes[0].message, "No folder can be created here.");
    // Given back because the entries in the folder cannot be deleted without write permission on
    // it.
    fs::permissions(work.path, fs::perms::owner_write, fs::perm_options::add);
}

TEST(FileListEditing, EnterInTheEditBoxCreatesTheFolder) {
    SWorkFolder work;
    CFileListFrame view;
    ASSERT_TRUE(view.show(work.path));
    // Real key events go to the focused window, so the lock is held until the test ends.
    gui::CInputLock input;
    view.list->beginNewFolder();
    ASSERT_NE(view.list->getEditBox(), nullptr);
    view.list->getEditBox()->SetFocus();
    // The typed text replaces the default name only while that is selected.
    view.list->getEditBox()->SelectAll();
    gui::yieldToEvents();
    wxUIActionSimulator simulator;
    simulator.Text("Typed");
    gui::yieldToEvents();
    simulator.Char(WXK_RETURN);
    // The keys arrive through the display some time later, so the test waits for the folder before
    // it settles the view.
    gui::waitFor([&] { return fs::exists(work.path / "Typed"); });
    ASSERT_TRUE(view.settle());
    EXPECT_TRUE(fs::is_directory(work.path / "Typed"));
    EXPECT_GE(view.rowOf("Typed"), 0);
}

}  // namespace
}  // namespace common::components::wx
