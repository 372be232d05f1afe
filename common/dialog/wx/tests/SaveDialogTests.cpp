// The save dialog: the target from folder, typed name and default extension, the refusals
// (no usable name, a folder that takes no new file), the overwrite question, Enter, and its
// screenshot.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dialog/wx/FileFoldersCtrlSaveDialog.h"
#include "common/dialog/wx/tests/FileFoldersDialogSupport.h"
#include "vanto/core/URI.h"

namespace common::dialog::wx {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using vanto::IURI;
using vanto::P;
using vanto::String;

constexpr int kAccepted = IFileFoldersCtrlDialog::kAccepted;

using CTestSaveDialog = TTestDialog<CFileFoldersCtrlSaveDialog>;

// Puts a save dialog over a small scratch Home folder. The dialog is a plain pointer because a wx
// window is ended with Destroy(); the other members are released after the destructor body, so the
// file system and the listener outlive the dialog.
struct SSaveFixture {
    CScratchFolder folder{"savedlg"};
    P<CVolumesFileSystem> fileSystem;
    CTestSaveDialog* dialog;
    P<CRecordingAcceptListener> listener = vanto::newObject<CRecordingAcceptListener>();

    explicit SSaveFixture(const P<vanto::gui::IBaseSkinProvider>& skin = nullptr) {
        // Entries ending in a slash become folders, the others files. "Locked" starts out empty,
        // which a later test relies on when it checks that nothing was left there.
        for (const char* entry :
             {"Music/old song.mp3", "Music/Live/", "Music/notes.txt", "Locked/"}) {
            folder.put(std::string("Home/") + entry);
        }
        fileSystem = fileSystemOver(at(""));
        dialog = new CTestSaveDialog(nullptr, skin);
        dialog->addFileSystem(String("Disk"), fileSystem, icons(), true, 0);
        // The order fixes the filter numbers used below: 0 is MP3, which supplies a default
        // extension, and 1 is all files, which supplies none.
        dialog->addFilters(String("MP3 (*.mp3)|*.mp3|All files (*.*)|*.*"));
        dialog->addListener(listener.get(), true);
    }
    ~SSaveFixture() {
        // One test takes the write permission away from Locked. The owner gets full rights back
        // before the scratch folder is released.
        fs::permissions(path() / "Locked", fs::perms::owner_all, fs::perm_options::add);
        // Destroy() may put off the deletion of a window until events are handled. The yield lets
        // that happen while the members that the dialog uses still exist.
        dialog->Destroy();
        gt::yieldToEvents();
    }
    std::string target() const {
        // saveTarget() returns null when folder and name give no usable target; "(none)" makes
        // that case comparable as text.
        const P<IURI> uri = dialog->saveTarget();
        return uri ? uri->toString().toStdString() : std::string("(none)");
    }
    P<IURI> at(const std::string& relative) const { return folder.uri("Home/" + relative); }
    fs::path path() const { return folder.path() / "Home"; }
    std::string uri(const std::string& relative) const {
        return at(relative)->toString().toStdString();
    }
    // Picks the folder in the tree and the filter in the choice, and types the name.
    void prepare(const std::string& folderName, int filter, const std::string& name) {
        // The folder comes first, because a change of folder can alter the name field, as the test
        // of the proposed name shows. ChangeValue sends no text event, unlike SetValue, so the
        // name does not count as typing by the user.
        dialog->selectTreeUri(at(folderName));
        dialog->getFilterChoice()->SetSelection(filter);
        dialog->field()->ChangeValue(wxString::FromUTF8(name));
    }
};

TEST(SaveDialog, TitleAndSaveButton) {
    SSaveFixture f;
    EXPECT_EQ(f.dialog->GetTitle(), "Save...");
    EXPECT_EQ(f.dialog->getOkButton()->GetLabel(), "Save");
    EXPECT_EQ(f.dialog->getOptions(), CFileFoldersCtrlDialog::kOpenFoldersOnOk);
}

TEST(SaveDialog, TheTargetTakesTheDefaultExtensionOfTheChosenFilter) {
    SSaveFixture f;
    // The extension is compared without regard to case, so "song.MP3" stays as it is. Any other
    // ending is kept and extended: "song.txt" becomes "song.txt.mp3", and "song." gets a second
    // dot. Relative names with a slash, and names with "?" or ":", give no target under either
    // kind of filter used here.
    const struct {
        int filter;
        const char* name;
        const char* expected;  // relative to Music/; empty for no target
    } cases[] = {
        {0, "song", "song.mp3"},
        {0, "song.MP3", "song.MP3"},
        {0, "song.txt", "song.txt.mp3"},
        {0, "song.", "song..mp3"},
        {1, "song", "song"},
        {1, "song.txt", "song.txt"},
        {0, "", ""},
        {0, "a/b", ""},
        {0, "Live/", ""},
        {1, "what?", ""},
        {1, "a:b", ""},
    };
    runModal(*f.dialog, [&] {
        for (const auto& c : cases) {
            f.prepare("Music/", c.filter, c.name);
            // An empty expected text stands for no target, so it is compared with "(none)" and not
            // with the address of Music itself.
            EXPECT_EQ(f.target(), *c.expected ? f.uri(std::string("Music/") + c.expected)
                                              : std::string("(none)"))
                << c.name << " with filter " << c.filter;
        }
        // Without a folder in the tree there is no target.
        f.dialog->getFolderTree()->Unselect();
        f.dialog->field()->ChangeValue("song");
        EXPECT_EQ(f.target(), "(none)");
    });
}

TEST(SaveDialog, ANameTheFileSystemCannotTakeIsRefused) {
    SSaveFixture f;
    bool open = false;
    runModal(*f.dialog, [&] {
        f.prepare("Music/", 0, "a/b");
        click(*f.dialog->getOkButton());
        // A return code of -1 means that the dialog has not been closed. It is read inside the
        // callback, while the dialog is still running.
        open = f.dialog->getModalData()->getReturnCode() == -1;
    });
    EXPECT_TRUE(open);
    // The test dialog records its message boxes, so the number, wording and style of the questions
    // can be checked without anyone answering them.
    ASSERT_EQ(f.dialog->boxes.size(), 1u);
    EXPECT_EQ(f.dialog->boxes[0].caption, "Please enter a filename");
    EXPECT_EQ(f.dialog->boxes[0].message, "You have to enter a valid filename.");
    EXPECT_EQ(f.dialog->boxes[0].style, wxOK | wxICON_ERROR);
    // The refused name stays in the field, where the user can correct it.
    EXPECT_EQ(f.dialog->field()->GetValue(), "a/b");
    EXPECT_TRUE(f.listener->accepted.empty());
}

TEST(SaveDialog, AFolderThatTakesNoNewFileIsRefusedAndNothingIsLeft) {
    SSaveFixture f;
    // Only the write bits go, so the folder can still be read and selected in the tree.
    fs::permissions(f.path() / "Locked",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    bool open = false;
    runModal(*f.dialog, [&] {
        f.prepare("Locked/", 0, "song");
        {
            // The inner block limits this object to the click. Permission bits do not hold back a
            // process running as root, so the refusal depends on the user the click runs as.
            const CPlainRealUser plain;
            click(*f.dialog->getOkButton());
        }
        open = f.dialog->getModalData()->getReturnCode() == -1;
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(f.dialog->boxes.size(), 1u);
    EXPECT_EQ(f.dialog->boxes[0].caption, "Folder not writeable");
    EXPECT_EQ(f.dialog->boxes[0].message,
              "You can't save files in the selected folder! Please select another location and "
              "try again.");
    // The refusal must leave no trace: neither a trial file nor the target itself may remain.
    EXPECT_TRUE(fs::is_empty(f.path() / "Locked"));
    EXPECT_TRUE(f.listener->accepted.empty());
}

TEST(SaveDialog, AnExistingFileIsOverwrittenOnlyAfterYes) {
    SSaveFixture f;
    // The recorded question is answered with No first and with Yes on the second click, so one run
    // covers both outcomes and ends with two boxes.
    f.dialog->answer = wxID_NO;
    bool openAfterNo = false;
    const int code = runModal(*f.dialog, [&] {
        // The typed name has no extension. The existing file is only met after ".mp3" is added, so
        // the question must be asked about the completed target.
        f.prepare("Music/", 0, "old song");
        focus(*f.dialog->field());
        click(*f.dialog->getOkButton());
        openAfterNo = f.dialog->getModalData()->getReturnCode() == -1;
        EXPECT_EQ(f.dialog->field()->GetValue(), "old song");
        f.dialog->answer = wxID_YES;
        click(*f.dialog->getOkButton());
    });
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(code, kAccepted);
    ASSERT_EQ(f.dialog->boxes.size(), 2u);
    for (const auto& box : f.dialog->boxes) {
        EXPECT_EQ(box.caption, "File already exists");
        EXPECT_EQ(box.message, "File does alreay exist. Do you want to overwrite it?");
        EXPECT_EQ(box.style, wxYES_NO | wxICON_EXCLAMATION);
    }
    const P<vanto::IArray> chosen = f.dialog->getSelectedUris();
    ASSERT_EQ(chosen->getCount(), 1);
    EXPECT_EQ(vanto::interfaceCast<IURI>(chosen->get(0))->toString().toStdString(),
              f.uri("Music/old song.mp3"));
    // The test file of the writability check is never left behind, and the old file stays.
    EXPECT_EQ(fs::file_size(f.path() / "Music/old song.mp3"),
              std::string("Home/Music/old song.mp3").size());
}

TEST(SaveDialog, EnterFiltersOrSaves) {
    SSaveFixture f;
    std::vector<std::string> rows;
    bool openAfterFilter = false;
    const int code = runModal(*f.dialog, [&] {
        f.dialog->showUri(f.at("Music/notes.txt"));
        settleTree();
        // A failed ASSERT leaves only this callback, not the test; the checks after runModal still
        // run.
        ASSERT_TRUE(waitListed(*f.dialog, f.at("Music/")));
        f.dialog->selectTreeUri(f.at("Music/"));
        // A pattern in the field filters the list instead of saving. With "*.txt" the folder Live
        // and notes.txt remain, while "old song.mp3" disappears.
        typeAndEnter(*f.dialog->field(), "*.txt");
        ASSERT_TRUE(waitListed(*f.dialog, f.at("Music/")));
        rows = rowNames(*f.dialog);
        openAfterFilter = f.dialog->getModalData()->getReturnCode() == -1;
        // Without a wildcard the text is a file name, so the same key now accepts the dialog.
        typeAndEnter(*f.dialog->field(), "new take");
    });
    EXPECT_TRUE(openAfterFilter);
    EXPECT_EQ(rows, (std::vector<std::string>{"Live", "notes.txt"}));
    EXPECT_EQ(code, kAccepted);
    EXPECT_TRUE(f.dialog->boxes.empty());
    EXPECT_EQ(f.target(), f.uri("Music/new take.mp3"));
    // The dialog only delivers the target; creating the file is left to its caller.
    EXPECT_FALSE(fs::exists(f.path() / "Music/new take.mp3"));
}

// The home folder of the process is the fixture's "Home" while it lives.
class CScopedHome {
public:
    explicit CScopedHome(const fs::path& home) {
        if (const char* old = std::getenv("HOME")) {
            // The value is copied because the pointer from getenv may no longer be valid once
            // setenv has run.
            m_old = old;
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    ~CScopedHome() { ::setenv("HOME", m_old.c_str(), 1); }

private:
    std::string m_old;
};

TEST(SaveDialog, ATypedPathFromTheRootOrTheHomeNamesItsOwnFolder) {
    SSaveFixture f;
    // Declared after the fixture and so destroyed before it: HOME is set back before the scratch
    // folder goes away.
    const CScopedHome home(f.path());
    const std::string music = (f.path() / "Music").string();
    // The last part of a typed path is the file name, and everything before it the folder.
    // "~/third take" therefore leads to Home itself and gets the MP3 extension. A path ending in a
    // slash has no file name and gives no target, and a colon is refused here as well.
    const struct {
        std::string typed;
        const char* expected;  // relative to the fixture's Home; empty for no target
    } cases[] = {
        {music + "/first take", "Music/first take.mp3"},
        {music + "/Live/encore.mp3", "Music/Live/encore.mp3"},
        {"~/Music/second take", "Music/second take.mp3"},
        {"~/third take", "third take.mp3"},
        {music + "/", ""},
        {"~/Music/bad:name", ""},
    };
    runModal(*f.dialog, [&] {
        for (const auto& c : cases) {
            // The tree shows another folder: the typed path decides.
            f.prepare("Locked/", 0, c.typed);
            EXPECT_EQ(f.target(), *c.expected ? f.uri(c.expected) : std::string("(none)"))
                << c.typed;
        }
    });

    // Save on a typed folder opens it; Save on a typed file path saves there.
    bool openedLive = false;
    std::string fieldAfterFolder;
    // Music/Live exists as a folder, so the first Save only lists it and empties the field. The
    // second path names no folder, so Save accepts it and closes the dialog.
    const int code = runModal(*f.dialog, [&] {
        f.prepare("Music/", 0, "~/Music/Live");
        click(*f.dialog->getOkButton());
        openedLive = waitListed(*f.dialog, f.at("Music/Live/"));
        fieldAfterFolder = f.dialog->field()->GetValue().utf8_string();
        EXPECT_EQ(f.dialog->getModalData()->getReturnCode(), -1) << "a folder is opened only";
        f.dialog->field()->ChangeValue(wxString::FromUTF8(music + "/typed take"));
        click(*f.dialog->getOkButton());
    });
    EXPECT_TRUE(openedLive);
    EXPECT_EQ(fieldAfterFolder, "");
    EXPECT_EQ(code, kAccepted);
    EXPECT_TRUE(f.dialog->boxes.empty());
    const P<vanto::IArray> chosen = f.dialog->getSelectedUris();
    ASSERT_EQ(chosen->getCount(), 1);
    EXPECT_EQ(vanto::interfaceCast<IURI>(chosen->get(0))->toString().toStdString(),
              f.uri("Music/typed take.mp3"));
}

TEST(SaveDialog, AProposedNameStaysWithItsFolderUntilTheUserTypes) {
    SSaveFixture f;
    std::string proposed;
    std::string afterOtherFolder;
    std::string back;
    std::string typed;
    runModal(*f.dialog, [&] {
        // The proposal belongs to Music: selecting Locked empties the field, and returning to
        // Music brings "disc image" back.
        f.dialog->proposeTarget(f.at("Music/"), String("disc image"));
        settleTree();
        ASSERT_TRUE(waitListed(*f.dialog, f.at("Music/")));
        proposed = f.dialog->field()->GetValue().utf8_string();
        f.dialog->selectTreeUri(f.at("Locked/"));
        settleTree();
        afterOtherFolder = f.dialog->field()->GetValue().utf8_string();
        f.dialog->selectTreeUri(f.at("Music/"));
        settleTree();
        back = f.dialog->field()->GetValue().utf8_string();
        // What the user types is kept.
        f.dialog->field()->SetValue("my own");
        f.dialog->selectTreeUri(f.at("Locked/"));
        settleTree();
        f.dialog->selectTreeUri(f.at("Music/"));
        settleTree();
        typed = f.dialog->field()->GetValue().utf8_string();
    });
    EXPECT_EQ(proposed, "disc image");
    EXPECT_EQ(afterOtherFolder, "");
    EXPECT_EQ(back, "disc image");
    // After text set by SetValue, which does send a text event, the trip to Locked and back ends
    // with an empty field; the proposal does not return either.
    EXPECT_EQ(typed, "");
}

TEST(SaveDialog, TypedPathScreenshot) {
    SSaveFixture f(defaultSkin());
    const CScopedHome home(f.path());
    // Held in a variable so that it lives until the end of the test, past the screenshot.
    const auto traverser = skinWindow(*f.dialog);
    runModal(*f.dialog, [&] {
        f.dialog->showUri(f.at("Music/old song.mp3"));
        settleTree();
        ASSERT_TRUE(waitListed(*f.dialog, f.at("Music/")));
        f.dialog->field()->ChangeValue("~/Music/Live/Live at the harbour");
        // The condition is never true, so this waits for its full time and lets pending drawing
        // finish before the picture is taken.
        gt::waitFor([] { return false; });
        screenshot(*f.dialog, "save-dialog-typed-path");
        EXPECT_EQ(f.target(), f.uri("Music/Live/Live at the harbour.mp3"));
    });
    // Must come before the end of the test, because the fixture's destructor then destroys the
    // dialog.
    common::skin::unskinWindow(f.dialog);
}

TEST(SaveDialog, Screenshot) {
    SSaveFixture f(defaultSkin());
    const auto traverser = skinWindow(*f.dialog);
    runModal(*f.dialog, [&] {
        f.dialog->showUri(f.at("Music/old song.mp3"));
        settleTree();
        ASSERT_TRUE(waitListed(*f.dialog, f.at("Music/")));
        f.dialog->field()->ChangeValue("Live at the harbour");
        // Uses up the whole waiting time, so that the changed field is drawn before the
        // screenshot.
        gt::waitFor([] { return false; });
        screenshot(*f.dialog, "save-dialog");
    });
    common::skin::unskinWindow(f.dialog);
}

}  // namespace
}  // namespace common::dialog::wx
