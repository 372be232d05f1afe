// The file and folder dialog over a folder tree on disk: typed locations and filters, the
// selection OK acts on, Cancel and Escape, categories, checks with their expansion into files,
// the filter rule, the preview and the copy progress, with screenshots.
#include <gtest/gtest.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dialog/wx/StatusDialog.h"
#include "common/dialog/wx/tests/FileFoldersDialogSupport.h"
#include "graphics/components/View.h"
#include "vanto/core/URI.h"

namespace common::dialog::wx {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using vanto::IURI;
using vanto::P;
using vanto::String;

// runModal hands back the code the dialog ended with, or -2 when the script left it open, so
// comparing with these two also shows that a click or key really ended the loop.
constexpr int kAccepted = IFileFoldersCtrlDialog::kAccepted;
constexpr int kCancelled = IFileFoldersCtrlDialog::kCancelled;

// A small picture file of one colour with a darker frame.
void writePicture(const fs::path& path, int width, int height, const wxColour& colour) {
    // The whole picture is filled dark first and then overpainted inside a border of 6 pixels, so
    // a 200 by 150 picture keeps an inner field of 188 by 138. Width and height must be above 12
    // for a field to remain. Saving needs the PNG handler of wxWidgets to be registered. A failed
    // ASSERT leaves just this helper, and the caller goes on.
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 60, 90);
    image.SetRGB(wxRect(6, 6, width - 12, height - 12), colour.Red(), colour.Green(),
                 colour.Blue());
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
}

// The disk the tests browse: documents, music with a cover, pictures.
struct SDisk {
    // Declared before the file system, so it is destroyed after it: members go in reverse order,
    // and the reference to the file system is dropped while the folder object still lives.
    CScratchFolder folder{"filedlg"};
    P<CVolumesFileSystem> fileSystem;

    SDisk() {
        // This loop runs before the pictures are written, because saving an image does not create
        // its folder: Music comes from its files, Photos from its own entry. The mixed case of
        // Song2.MP3 and the double extension of a.tar.gz are there for the filter rule test, and
        // several tests compare exact row lists, so a new entry in Docs changes their expected
        // values.
        for (const char* entry : {"Docs/a.txt", "Docs/b.txt", "Docs/c.md", "Docs/Old/d.txt",
                                  "Docs/Old/e.md", "Music/song.mp3", "Music/Song2.MP3",
                                  "Music/a.tar.gz", "Music/notes.txt", "Photos/"}) {
            folder.put(std::string("Home/") + entry);
        }
        writePicture(path() / "Music/cover.png", 200, 150, wxColour(230, 160, 60));
        writePicture(path() / "Photos/beach.png", 320, 200, wxColour(90, 170, 220));
        fileSystem = fileSystemOver(at(""));
    }
    fs::path path() const { return folder.path() / "Home"; }
    // Folders are asked for with a slash at the end, as in "Docs/". waitListed compares the whole
    // text of the URIs, so the slash is part of what must match.
    P<IURI> at(const std::string& relative) const { return folder.uri("Home/" + relative); }
    std::string uri(const std::string& relative) const {
        return at(relative)->toString().toStdString();
    }
};

// A dialog made for a test and destroyed with it.
template <class Dialog = CTestFileDialog>
struct TOpenDialog {
    // A plain pointer, because a wxWidgets top-level window is ended with Destroy() and not with
    // delete. The dialog is built first, then the listener, and the constructor's body joins them.
    Dialog* dialog;
    P<CRecordingAcceptListener> listener = vanto::newObject<CRecordingAcceptListener>();

    template <class... Args>
    explicit TOpenDialog(Args&&... args) : dialog(new Dialog(std::forward<Args>(args)...)) {
        dialog->addListener(listener.get(), true);
    }
    ~TOpenDialog() {
        // Destroy() on a top-level window defers the deletion to the event loop, so the events are
        // run here to let it happen now. The listener member is released after this body, and so
        // is still there while the dialog goes away.
        dialog->Destroy();
        gt::yieldToEvents();
    }
    Dialog& operator*() const { return *dialog; }
    Dialog* operator->() const { return dialog; }
};

// Walks one modal run through four states of the same folder: the first filter, the second filter,
// a typed name and a typed pattern. The rows are copied into locals inside the script and compared
// after the run. An ASSERT that fails in the script leaves just the lambda; runModal then ends the
// dialog with -2 and the check of the code fails too.
TEST(FileFoldersDialog, TypedFolderTypedFilterAndSeveralFilesGiveTheirUris) {
    SDisk disk;
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kMultipleFiles, nullptr, 0);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->addFilters(String("Text (*.txt)|*.txt|All|*.*"));

    std::vector<std::string> textRows;
    std::vector<std::string> allRows;
    std::vector<std::string> typedRows;
    bool typedNameSelected = false;
    const int code = runModal(*d, [&] {
        typeAndEnter(*d->field(), (disk.path() / "Docs").string() + "/");
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        textRows = rowNames(*d);

        // SetSelection changes the choice without sending an event, so the event a user's choice
        // would cause is built and sent by hand. Without it the dialog would not learn of the new
        // filter.
        d->getFilterChoice()->SetSelection(1);
        wxCommandEvent chosen(wxEVT_COMBOBOX, d->getFilterChoice()->GetId());
        chosen.SetEventObject(d->getFilterChoice());
        d->getFilterChoice()->GetEventHandler()->ProcessEvent(chosen);
        // The folder is the same as before, so its URI matches at once; what this wait adds is
        // that the list has finished fetching.
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        allRows = rowNames(*d);
        // A typed name of the shown folder selects its row.
        typeAndEnter(*d->field(), "c.md");
        // Read straight after Enter with no events run in between, so the row must be selected
        // while Enter is handled.
        typedNameSelected =
            d->getFileList()->GetItemState(rowOf(*d, "c.md"), wxLIST_STATE_SELECTED) != 0;

        typeAndEnter(*d->field(), "*.txt");
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        typedRows = rowNames(*d);

        // selectRows clears the other rows, c.md's selection among them, and gives the list the
        // focus; click then moves the focus to OK. The accepted files must therefore come from the
        // list and not from the pattern typed before.
        selectRows(*d, {"a.txt", "b.txt"});
        click(*d->getOkButton());
    });
    EXPECT_EQ(code, kAccepted);
    EXPECT_EQ(textRows, (std::vector<std::string>{"Old", "a.txt", "b.txt"}));
    EXPECT_EQ(allRows, (std::vector<std::string>{"Old", "a.txt", "b.txt", "c.md"}));
    // The typed "*.txt" has to give the rows of the first filter again, although "All" was chosen
    // just before: c.md drops out and the folder Old stays.
    EXPECT_EQ(typedRows, textRows);
    EXPECT_TRUE(typedNameSelected);
    // The listener adds one entry for each onAccept call, so a size of 1 shows that OK reported
    // once, and entry 0 holds the paths of that call.
    ASSERT_EQ(d.listener->accepted.size(), 1u);
    EXPECT_EQ(d.listener->accepted[0],
              (std::vector<std::string>{disk.uri("Docs/a.txt"), disk.uri("Docs/b.txt")}));
    // The choice shows the filters as read from the text, the first chosen at the start.
    ASSERT_EQ(d->getFilterChoice()->GetCount(), 2u);
    // The star is dropped from the shown text: "Text (*.txt)" is read as "Text (.txt)". The count
    // of 2 above also shows that the typed pattern added no entry of its own.
    EXPECT_EQ(d->getFilterChoice()->GetString(0), "Text (.txt)");
    EXPECT_EQ(d->getFilterChoice()->GetString(1), "All (.*)");
    EXPECT_FALSE(d->IsShown());
}

// The same with the pointer: a click on a row, a Ctrl click on another, a click on OK.
TEST(FileFoldersDialog, ClicksOnRowsAndOnOkGiveTheFiles) {
    SDisk disk;
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kMultipleFiles, nullptr, 0);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->showUri(disk.at("Docs/a.txt"));
    const int code = runModal(*d, [&] {
        // The tree reports its selection late, and the list then shows the folder anew. Waiting
        // that out first keeps the relisting from coming between the clicks and upsetting the
        // selected rows.
        settleTree();
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        auto* const list = d->getFileList();
        const auto rowPoint = [&](const std::string& name) {
            wxRect bounds;
            list->GetItemRect(rowOf(*d, name), bounds);
            // The row's rectangle is in the list's own coordinates while the simulator moves in
            // screen coordinates, hence the conversion. The point lies 30 pixels in from the row's
            // left edge and at half its height: 10 pixels down in a row 20 high.
            return list->ClientToScreen(bounds.GetPosition() + wxPoint(30, bounds.height / 2));
        };
        // Held until the script returns, so it spans all the simulated moves, clicks and keys
        // below.
        const gt::CInputLock input;
        wxUIActionSimulator simulator;
        simulator.MouseMove(rowPoint("a.txt"));
        simulator.MouseClick();
        // The first click is processed before Ctrl goes down; otherwise both clicks could be seen
        // with the key in the same state. Ctrl is released again before the click on OK.
        gt::yieldToEvents();
        simulator.KeyDown(WXK_CONTROL);
        simulator.MouseMove(rowPoint("c.md"));
        simulator.MouseClick();
        simulator.KeyUp(WXK_CONTROL);
        gt::waitFor([&] { return list->GetSelectedItemCount() == 2; });
        wxButton* const ok = d->getOkButton();
        simulator.MouseMove(ok->ClientToScreen(wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2)));
        simulator.MouseClick();
        // The simulated click arrives through the event queue. If the script returned before it
        // was handled, runModal would still find the return code -1 and end the dialog with -2.
        gt::waitFor([&] { return d->getModalData()->getReturnCode() != -1; });
    });
    EXPECT_EQ(code, kAccepted);
    EXPECT_EQ(
        d.listener->accepted,
        (std::vector<std::vector<std::string>>{{disk.uri("Docs/a.txt"), disk.uri("Docs/c.md")}}));
}

// Uses one dialog for two modal runs, so it also covers showing it again after a cancel. The
// listener is shared by both runs, and its empty list at the end speaks for both.
TEST(FileFoldersDialog, CancelAndEscapeEndWithoutASelection) {
    SDisk disk;
    TOpenDialog<> d(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->showUri(disk.at("Docs/a.txt"));

    // Cancel, after a file was chosen.
    EXPECT_EQ(runModal(*d,
                       [&] {
                           ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
                           selectRows(*d, {"a.txt"});
                           focus(*d->getOkButton());
                           click(*d->getCancelButton());
                       }),
              kCancelled);
    // Escape while a name is edited in the list only ends the edit; then it cancels.
    bool editing = false;
    bool disabledWhileEditing = false;
    bool stillOpen = false;
    EXPECT_EQ(runModal(*d,
                       [&] {
                           ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
                           d->getFileList()->beginNewFolder();
                           editing = d->getFileList()->isEditing();
                           // The enabled states are brought up to date by wxWidgets' update
                           // events, which normally come in idle time. Asking for them here, with
                           // the children included, makes the states readable at once.
                           d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                           disabledWhileEditing = !d->getOkButton()->IsEnabled() &&
                                                  !d->getCancelButton()->IsEnabled() &&
                                                  !d->field()->IsEnabled() &&
                                                  !d->getFilterChoice()->IsEnabled() &&
                                                  !d->getParentFolderButton()->IsEnabled() &&
                                                  !d->getNewFolderButton()->IsEnabled();
                           // wxEVT_CHAR_HOOK goes to the top-level window before the focused
                           // control sees the key, so the event is sent to the dialog itself. The
                           // same event object serves for both presses.
                           wxKeyEvent escape(wxEVT_CHAR_HOOK);
                           escape.m_keyCode = WXK_ESCAPE;
                           escape.SetEventObject(d.dialog);
                           d->GetEventHandler()->ProcessEvent(escape);
                           stillOpen = d->getModalData()->getReturnCode() == -1;
                           // Gives the edit box a name of its own before the edit is ended as
                           // cancelled. If the edit were taken over by mistake, a folder "Kept
                           // out" would be found on the disk at the end.
                           d->getFileList()->getEditBox()->ChangeValue("Kept out");
                           d->getFileList()->EndEditLabel(true);
                           gt::yieldToEvents();
                           d->GetEventHandler()->ProcessEvent(escape);
                       }),
              kCancelled);
    EXPECT_TRUE(editing);
    EXPECT_TRUE(disabledWhileEditing);
    EXPECT_TRUE(d->getOkButton()->IsEnabled());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(d.listener->accepted.empty());
    EXPECT_FALSE(fs::exists(disk.path() / "Docs/Kept out"));
}

// Presses OK twice in one run. The first press, with the folder Old selected, changes the shown
// folder and leaves the loop running; the second, from the file-name field, ends it.
TEST(FileFoldersDialog, OkOnAFolderOpensItWhenAskedAndAnEmptyOkAcceptsNothing) {
    SDisk disk;
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kOpenFoldersOnOk, nullptr, wxLC_SINGLE_SEL);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->showUri(disk.at("Docs/a.txt"));
    std::vector<std::string> opened;
    const int code = runModal(*d, [&] {
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        selectRows(*d, {"Old"});
        click(*d->getOkButton());
        // The second OK must wait until Old is listed, as the rows are read here and the click
        // below is meant to act in the new folder.
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/Old/")));
        opened = rowNames(*d);
        // From the empty file-name field: an empty selection, accepted.
        focus(*d->field());
        click(*d->getOkButton());
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"d.txt", "e.md"}));
    EXPECT_EQ(code, kAccepted);
    // The inner braces stand for one accepted selection without paths. That differs from an empty
    // outer list, which would mean that onAccept was not called at all.
    EXPECT_EQ(d.listener->accepted, (std::vector<std::vector<std::string>>{{}}));
}

// The home folder of the process is the disk's "Home" while it lives.
class CScopedHome {
public:
    explicit CScopedHome(const fs::path& home) {
        // The old value is copied into a string because setenv may invalidate the text that getenv
        // points to.
        if (const char* old = std::getenv("HOME")) {
            m_old = old;
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    ~CScopedHome() { ::setenv("HOME", m_old.c_str(), 1); }

private:
    std::string m_old;
};

// Shows what OK makes of text in the file-name field when Enter was not pressed. The folder URIs
// come back with a slash at the end even though the typed paths have none, and "~" alone stands
// for the disk's root, whose URI is that of the empty relative path.
TEST(FileFoldersDialog, ATypedFullPathIsChosenOrOpened) {
    SDisk disk;
    // Declared after the disk, so HOME is put back before the scratch folder is removed.
    const CScopedHome home(disk.path());
    const std::string docs = (disk.path() / "Docs").string();
    // Folders can be chosen: a typed folder is added, a typed file chosen; a path to nothing
    // leaves the selection OK acts on.
    const struct {
        std::string typed;
        std::vector<std::string> accepted;
    } cases[] = {
        {docs + "/Old", {disk.uri("Docs/Old/")}},
        {"~/Docs/Old", {disk.uri("Docs/Old/")}},
        {"~/Music/song.mp3", {disk.uri("Music/song.mp3")}},
        {docs + "/c.md", {disk.uri("Docs/c.md")}},
        {"~", {disk.uri("")}},
        {"~/Docs/missing.txt", {}},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, so that neither a selection nor a typed text carries over
        // from the case before.
        TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kMultipleFiles, nullptr, 0);
        d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
        runModal(*d, [&] {
            // ChangeValue sets the text without a text event, and no Enter follows, so the path is
            // first acted on by the click on OK.
            d->field()->ChangeValue(wxString::FromUTF8(c.typed));
            focus(*d->field());
            click(*d->getOkButton());
        });
        // The missing file also expects one call of the listener, with an empty selection: OK
        // still accepts, there is just nothing selected.
        ASSERT_EQ(d.listener->accepted.size(), 1u) << c.typed;
        EXPECT_EQ(d.listener->accepted[0], c.accepted) << c.typed;
    }

    // Where OK opens folders, a typed folder is opened and nothing is chosen.
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kOpenFoldersOnOk, nullptr, wxLC_SINGLE_SEL);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    std::vector<std::string> opened;
    runModal(*d, [&] {
        d->field()->ChangeValue("~/Docs/Old");
        focus(*d->field());
        click(*d->getOkButton());
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/Old/")));
        opened = rowNames(*d);
        // The loop must still be running after OK. runModal ends it with -2 afterwards, which is
        // why its result is not compared here.
        EXPECT_EQ(d->getModalData()->getReturnCode(), -1);
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"d.txt", "e.md"}));
    EXPECT_TRUE(d.listener->accepted.empty());
}

// Ctrl+H as the keyboard sends it to the dialog.
void pressCtrlH(CFileFoldersCtrlDialog& dialog) {
    // Sent as a character hook to the dialog, so the shortcut is tested without regard to which
    // control has the focus. The key code is the capital letter, with Ctrl as a separate flag.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'H';
    key.SetControlDown(true);
    key.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(key);
}

// The labels of the tree item's children, opened as a click on its button would.
std::vector<std::string> treeChildren(CFileFoldersCtrlDialog& dialog, const P<IURI>& folder) {
    auto* const tree = dialog.getFolderTree();
    // The item is found by way of the selection: the folder is expanded and selected, the events
    // are run, and the selected item is taken. The tree is left with that folder selected. Without
    // a selection the result is empty, which the callers' comparisons then report.
    tree->expandUri(folder.get());
    tree->selectUri(folder.get());
    gt::yieldToEvents();
    const wxTreeItemId item = tree->GetSelection();
    std::vector<std::string> labels;
    if (!item.IsOk()) {
        return labels;
    }
    tree->Expand(item);
    // The cookie holds the position of the walk, so the same variable must go into GetFirstChild
    // and each GetNextChild.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        labels.push_back(tree->GetItemText(child).utf8_string());
    }
    return labels;
}

// Reads list and tree in three states: at the start, after one Ctrl+H and after a second, which
// must bring back the first rows. The hidden entries are put on the disk before the dialog opens.
// In the list, folders come before files, so .cache stands ahead of Old and .hidden.txt ahead of
// a.txt; the tree shows just the folders.
TEST(FileFoldersDialog, HiddenEntriesShowOnlyAfterCtrlH) {
    SDisk disk;
    disk.folder.put("Home/Docs/.cache/x.txt");
    disk.folder.put("Home/Docs/.hidden.txt");
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kMultipleFiles, nullptr, 0);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->showUri(disk.at("Docs/a.txt"));
    std::vector<std::string> hiddenRows;
    std::vector<std::string> shownRows;
    std::vector<std::string> againRows;
    std::vector<std::string> hiddenTree;
    std::vector<std::string> shownTree;
    runModal(*d, [&] {
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        hiddenRows = rowNames(*d);
        hiddenTree = treeChildren(*d, disk.at("Docs/"));
        pressCtrlH(*d);
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        shownRows = rowNames(*d);
        shownTree = treeChildren(*d, disk.at("Docs/"));
        pressCtrlH(*d);
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        againRows = rowNames(*d);
    });
    EXPECT_EQ(hiddenRows, (std::vector<std::string>{"Old", "a.txt", "b.txt", "c.md"}));
    EXPECT_EQ(shownRows,
              (std::vector<std::string>{".cache", "Old", ".hidden.txt", "a.txt", "b.txt", "c.md"}));
    EXPECT_EQ(againRows, hiddenRows);
    EXPECT_EQ(hiddenTree, (std::vector<std::string>{"Old"}));
    EXPECT_EQ(shownTree, (std::vector<std::string>{".cache", "Old"}));
}

TEST(FileFoldersDialog, AListenerKeepsTheDialogOpen) {
    SDisk disk;
    TOpenDialog<> d(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->showUri(disk.at("Music/song.mp3"));
    // Makes onAccept set its close flag to false. The files are still reported once, but the
    // dialog stays in its loop until runModal ends it with -2.
    d.listener->keepOpen = true;
    bool open = false;
    runModal(*d, [&] {
        ASSERT_TRUE(waitListed(*d, disk.at("Music/")));
        selectRows(*d, {"song.mp3"});
        click(*d->getOkButton());
        open = d->getModalData()->getReturnCode() == -1;
        EXPECT_EQ(d->field()->GetValue(), "song.mp3");
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(d.listener->accepted,
              (std::vector<std::vector<std::string>>{{disk.uri("Music/song.mp3")}}));
}

// Every category button switches, also beyond the eleventh; the bar shows from two on.
TEST(FileFoldersDialog, EveryCategoryButtonSwitches) {
    SDisk disk;
    TOpenDialog<> d(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), false, 0);
    // The dialog already has category 0 with one file system, and a single category needs no bar.
    // The second modal run at the end sees the bar with fourteen categories.
    runModal(*d, [&] { EXPECT_FALSE(d->getCategoryBar()->IsShown()); });
    std::vector<P<CVolumesFileSystem>> others;
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(d->addFileSystemCategory(String::fromUTF8Bytes("Place " + std::to_string(i))), i);
        // The category i is kept at index i - 1, because category 0 is the disk itself. Category
        // 12 is thus others[11], rooted in Music as 12 is even, and category 13 is others[12],
        // rooted in Photos.
        others.push_back(fileSystemOver(disk.at(i % 2 == 0 ? "Music/" : "Photos/")));
        d->addFileSystem(String("Other"), others.back(), icons(), false, i);
    }
    EXPECT_TRUE(d->getCategoryButton(0)->GetValue());
    for (const int index : {12, 13, 0, 11}) {
        wxToggleButton* const button = d->getCategoryButton(index);
        // A real click changes the button's state and then sends the event. SetValue sends none,
        // so both steps are done by hand, with the new state in the event as well.
        button->SetValue(true);
        wxCommandEvent toggled(wxEVT_TOGGLEBUTTON, button->GetId());
        toggled.SetEventObject(button);
        toggled.SetInt(1);
        button->GetEventHandler()->ProcessEvent(toggled);
        EXPECT_EQ(d->getCurrentCategory(), index);
        for (int other = 0; other < d->getCategoryCount(); ++other) {
            // The buttons act as one group: the chosen one is down and the others are up,
            // including the one that was down before.
            EXPECT_EQ(d->getCategoryButton(other)->GetValue(), other == index) << other;
        }
        EXPECT_EQ(d->getFileList()->getFileSystem().get(),
                  index == 0 ? static_cast<vanto::IFileSystem*>(disk.fileSystem.get())
                             : others[static_cast<std::size_t>(index - 1)].get());
    }
    runModal(*d, [&] { EXPECT_TRUE(d->getCategoryBar()->IsShown()); });
}

// Checked folders are expanded into their files once; with bit 7 "file" URIs pass unexpanded.
TEST(FileFoldersDialog, CheckedFoldersAreExpandedIntoTheirFilesOnce) {
    const struct {
        int options;
        int runs;
        std::vector<std::string> files;
    } cases[] = {
        {CFileFoldersCtrlDialog::kTreeChecks | CFileFoldersCtrlDialog::kExpandFolders,
         1,
         {"Docs/Old/d.txt", "Docs/a.txt", "Docs/b.txt"}},
        {CFileFoldersCtrlDialog::kTreeChecks | CFileFoldersCtrlDialog::kExpandFoldersKeepFiles,
         0,
         {"Docs/", "Photos/"}},
    };
    // Docs and Photos are checked under a filter for ".txt". With expansion that gives d.txt from
    // the subfolder Old and a.txt and b.txt, while c.md, e.md and the picture in Photos drop out.
    // With the other option both folder URIs pass as they are and the collector does not run.
    for (const auto& c : cases) {
        SDisk disk;
        TOpenDialog<> d(nullptr, c.options, nullptr, wxLC_SINGLE_SEL);
        d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
        d->addFilters(String("Text files (*.txt)|*.txt"));
        const int code = runModal(*d, [&] {
            P<vanto::IArray> checked = vanto::CArray::create(10);
            checked->add(disk.at("Docs/").get());
            checked->add(disk.at("Photos/").get());
            d->setCheckedUris(checked);
            focus(*d->field());
            click(*d->getOkButton());
        });
        EXPECT_EQ(code, kAccepted);
        // One run stands for both checked folders together, not one for each.
        EXPECT_EQ(d->collectorRuns, c.runs) << c.options;
        ASSERT_EQ(d.listener->accepted.size(), 1u);
        std::vector<std::string> expected;
        for (const std::string& file : c.files) {
            expected.push_back(disk.uri(file));
        }
        std::vector<std::string> got = d.listener->accepted[0];
        // The order in which files are collected is not part of the test. The expected lists are
        // written in sorted order, where the capital O of Old comes before the small a of a.txt.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << c.options;
    }
}

// With list checks OK accepts the checked rows, selected or not; a file click leaves the name.
TEST(FileFoldersDialog, ListChecksAcceptTheCheckedRows) {
    SDisk disk;
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kListChecks, nullptr, wxLC_SINGLE_SEL);
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->showUri(disk.at("Docs/a.txt"));
    std::string nameAfterFileClick;
    std::string nameAfterFolderClick;
    const int code = runModal(*d, [&] {
        settleTree();
        ASSERT_TRUE(waitListed(*d, disk.at("Docs/")));
        d->field()->ChangeValue("typed");
        d->getFileList()->toggleCheck(rowOf(*d, "b.txt"));
        d->getFileList()->toggleCheck(rowOf(*d, "c.md"));
        nameAfterFileClick = d->field()->GetValue().utf8_string();
        d->getFileList()->toggleCheck(rowOf(*d, "Old"));
        // Old is toggled twice so that its name reaches the field but the folder ends unchecked
        // and stays out of the accepted files.
        d->getFileList()->toggleCheck(rowOf(*d, "Old"));
        nameAfterFolderClick = d->field()->GetValue().utf8_string();
        selectRows(*d, {"a.txt"});
        focus(*d->field());
        // The name Old is still in the field; it is cleared so that OK has no typed name to act
        // on. The selected but unchecked a.txt must not be accepted either.
        d->field()->ChangeValue("");
        click(*d->getOkButton());
    });
    EXPECT_EQ(code, kAccepted);
    EXPECT_EQ(nameAfterFileClick, "typed");
    EXPECT_EQ(nameAfterFolderClick, "Old");
    EXPECT_EQ(
        d.listener->accepted,
        (std::vector<std::vector<std::string>>{{disk.uri("Docs/b.txt"), disk.uri("Docs/c.md")}}));
}

// A second run opens where and as large as the first was left.
TEST(FileFoldersDialog, ASecondRunOpensWithTheRecordedPlaceAndSize) {
    TOpenDialog<> d(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
    runModal(*d, [&] {
        d->SetSize(820, 560);
        d->Move(140, 90);
        // A window manager may apply a new size with a delay, so the run is not ended until
        // getSize, the value compared later, has caught up.
        gt::waitFor([&] { return d->getSize() == wxSize(820, 560); });
        click(*d->getCancelButton());
    });
    const wxSize recorded = d->getSize();
    // The place is read back and not compared with 140, 90, since a window manager may put the
    // window elsewhere. What counts is that the second run opens at the recorded place.
    const wxPoint place = d->getPosition();
    EXPECT_EQ(recorded, wxSize(820, 560));
    wxSize reopened;
    wxPoint reopenedAt;
    runModal(*d, [&] {
        gt::waitFor([&] { return d->GetSize() == recorded; });
        reopened = d->GetSize();
        reopenedAt = d->GetPosition();
        click(*d->getCancelButton());
    });
    EXPECT_EQ(reopened, recorded);
    EXPECT_EQ(reopenedAt, place);
}

// The list shows folders and the files the current filter accepts.
TEST(FileFoldersDialog, TheFilterRuleComparesTheLastExtensionIgnoringCase) {
    // Calls accept directly, without a modal run. "a.tar.gz" has the last extension ".gz", so a
    // filter for ".gz" takes it and one for ".tar.gz" does not. Folders pass under a filter for
    // files, and ".*" or an empty list of extensions takes any file tried here.
    SDisk disk;
    TOpenDialog<> d(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
    const struct {
        std::vector<const char*> extensions;
        const char* entry;
        bool shown;
    } cases[] = {
        {{".mp3"}, "Music/Song2.MP3", true},        {{".mp3"}, "Music/song.mp3", true},
        {{".mp3"}, "Music/cover.png", false},       {{".mp3"}, "Docs/Old/", true},
        {{".gz"}, "Music/a.tar.gz", true},          {{".tar.gz"}, "Music/a.tar.gz", false},
        {{".*"}, "Music/cover.png", true},          {{}, "Music/cover.png", true},
        {{".png", ".mp3"}, "Music/song.mp3", true},
    };
    for (const auto& c : cases) {
        // Clearing first leaves the filter added below as the single one, so a case cannot pass
        // through the filter of an earlier case.
        d->clearFilters();
        std::vector<String> extensions;
        for (const char* extension : c.extensions) {
            extensions.emplace_back(extension);
        }
        d->addFilter(extensions, String("Case"));
        const P<vanto::IFileObject> object = disk.fileSystem->createFileObject(*disk.at(c.entry));
        EXPECT_EQ(d->accept(*object), c.shown) << c.entry;
    }
    d->clearFilters();
    const P<vanto::IFileObject> object =
        disk.fileSystem->createFileObject(*disk.at("Music/cover.png"));
    EXPECT_TRUE(d->accept(*object));
}

TEST(FileFoldersDialog, PreviewPanelWidensTheDialogAndShowsThePicture) {
    common::components::wx::testing::defaultSkin();  // registers the picture loaders
    SDisk disk;
    {
        // A dialog that is already 1000 wide keeps its width when the panel appears, whereas the
        // one below, made with the preview option, starts at the preview width.
        TOpenDialog<> wide(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
        wide->SetSize(1000, 600);
        wide->showPreviewPanel();
        EXPECT_EQ(wide->GetSize().GetWidth(), 1000);
    }
    TOpenDialog<> d(nullptr, CFileFoldersCtrlDialog::kPreview, defaultSkin(), wxLC_SINGLE_SEL);
    EXPECT_EQ(d->GetSize().GetWidth(), CFileFoldersCtrlDialog::kWidthWithPreview);
    ASSERT_NE(d->getPreviewView(), nullptr);
    EXPECT_EQ(d->getPreviewView()->getText(), "Preview");
    // The result is kept until the test ends. unskinWindow at the bottom runs before it and the
    // dialog are destroyed.
    const auto traverser = skinWindow(*d);
    d->SetTitle("Open pictures");
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->addFilters(String("Pictures (*.png;*.jpg)|*.png;*.jpg|All files (*.*)|*.*"));
    d->showUri(disk.at("Music/cover.png"));
    d->setSize(wxSize(1040, 560));
    runModal(*d, [&] {
        // A late report from the tree would list the folder again and could drop the selection
        // that the preview depends on.
        settleTree();
        ASSERT_TRUE(waitListed(*d, disk.at("Music/")));
        selectRows(*d, {"cover.png"});
        // The picture arrives some time after the selection, so the test waits for the view to
        // hold a document before it measures anything.
        ASSERT_TRUE(common::components::wx::testing::waitLong(
            [&] { return static_cast<bool>(d->getPreviewView()->getDocument()); }));
        EXPECT_EQ(d->getPreviewView()->getText(), "Preview");
        // The cover was written as 200 by 150 and is shown at that size, not scaled to the view.
        EXPECT_EQ(d->getPreviewView()->getPictureRect().GetSize(), wxSize(200, 150));
        gt::waitFor([] { return false; });
        const wxImage shot = screenshot(*d, "file-dialog");
        // The picture's middle shows the cover's colour.
        const wxRect picture = d->getPreviewView()->getPictureRect();
        // Turns the view's screen position into the dialog's client coordinates, then adds the
        // picture's offset and half its size, here 100 and 75. That point is far inside the 6
        // pixel frame, so the colour read is the cover's own; the tolerance of 8 allows for small
        // differences in drawing.
        const wxPoint at = d->ScreenToClient(d->getPreviewView()->GetScreenPosition()) +
                           picture.GetPosition() + wxPoint(picture.width / 2, picture.height / 2);
        ASSERT_TRUE(wxRect(shot.GetSize()).Contains(at));
        EXPECT_NEAR(shot.GetRed(at.x, at.y), 230, 8);
        EXPECT_NEAR(shot.GetGreen(at.x, at.y), 160, 8);
        EXPECT_NEAR(shot.GetBlue(at.x, at.y), 60, 8);
        // A new selection clears the picture; a result without a picture leaves the caption.
        d->stopPreview();
        EXPECT_FALSE(d->getPreviewView()->getDocument());
        EXPECT_EQ(d->getPreviewView()->getText(), "Preview");
    });
    common::skin::unskinWindow(d.dialog);
}

TEST(FileFoldersDialog, CopyProgressShowsTheShareAndCancels) {
    SDisk disk;
    TOpenDialog<> d(nullptr, 0, nullptr, wxLC_SINGLE_SEL);
    d->showCopyProgress();
    CStatusDialog* const progress = d->getCopyProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getGauge()->GetRange(), 100);
    const struct {
        std::int64_t done;
        std::int64_t total;
        int shown;
    } cases[] = {{50, 200, 25}, {1, 3, 33}, {0, 0, 100}, {7, 0, 100}, {200, 200, 100}, {0, 9, 0}};
    // The gauge shows whole percent: 50 of 200 gives 25, and 1 of 3 gives 33. A total of 0 counts
    // as finished, whatever was done, so no division by zero arises. The last case shows that the
    // gauge can also go back from 100 to 0.
    for (const auto& c : cases) {
        EXPECT_TRUE(d->onCopyProgress(String("song.mp3"), c.done, c.total));
        EXPECT_EQ(progress->getGauge()->GetValue(), c.shown) << c.done << "/" << c.total;
    }
    // A local file needs no copy: it is its own local copy.
    const P<IURI> local = d->copyToLocal(disk.at("Photos/"), disk.at("Docs/a.txt"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->toString().toStdString(), disk.uri("Docs/a.txt"));
    // Sets the signal directly in place of a press on the progress dialog's button. From then on
    // onCopyProgress returns false, which tells the copying side to stop.
    progress->getCancelSignal()->set();
    EXPECT_FALSE(d->onCopyProgress(String("song.mp3"), 60, 200));
    // After this the dialog no longer hands out a progress window, so the pointer taken above must
    // not be used any more.
    d->hideCopyProgress();
    EXPECT_EQ(d->getCopyProgress(), nullptr);
}

TEST(FileFoldersDialog, ScreenshotWithChecks) {
    SDisk disk;
    TOpenDialog<> d(nullptr,
                    CFileFoldersCtrlDialog::kTreeChecks | CFileFoldersCtrlDialog::kListChecks,
                    defaultSkin(), wxLC_SINGLE_SEL);
    const auto traverser = skinWindow(*d);
    d->SetTitle("Choose the folders to back up");
    d->setOkLabel(String("&Add"));
    d->addFileSystem(String("Disk"), disk.fileSystem, icons(), true, 0);
    d->addFilters(String("Music (*.mp3)|*.mp3|All files (*.*)|*.*"));
    P<vanto::IArray> checked = vanto::CArray::create(10);
    checked->add(disk.at("Docs/Old/").get());
    checked->add(disk.at("Photos/").get());
    d->setCheckedUris(checked);
    d->showUri(disk.at("Music/song.mp3"));
    runModal(*d, [&] {
        settleTree();
        ASSERT_TRUE(waitListed(*d, disk.at("Music/")));
        d->getFileList()->toggleCheck(rowOf(*d, "song.mp3"));
        d->getFileList()->toggleCheck(rowOf(*d, "Song2.MP3"));
        // Docs is opened so that its checked subfolder Old is visible in the screenshot.
        d->getFolderTree()->Expand(d->getFolderTree()->findItem(*disk.at("Docs/")));
        // The condition is never met, so this simply runs events for the full waiting time and
        // lets the painting settle before the picture is taken.
        gt::waitFor([] { return false; });
        screenshot(*d, "file-dialog-checks");
        EXPECT_EQ(d->getFileList()->itemDataAt(rowOf(*d, "song.mp3"))->getCheckState(), 1);
    });
    common::skin::unskinWindow(d.dialog);
}

}  // namespace
}  // namespace common::dialog::wx
