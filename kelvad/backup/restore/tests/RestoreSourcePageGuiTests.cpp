// The restore's source page in the program's main window over the application, its meta
// information store in the test's own data folder and a restore of the test's own: the three
// groups of backups, the not-found text, the order by date kept in the settings, a disc that
// brings a backup, Browse, and Next with a backup that cannot be opened and with a password.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/dialogs/CheckPasswordDlg.h"
#include "kelvad/backup/restore/RestoreBackupSourcePage.h"
#include "kelvad/backup/restore/RestoreSourceOpener.h"
#include "kelvad/backup/tests/BackupRunSupport.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/WxText.h"

namespace {

namespace fs = std::filesystem;
using vanto::gui::win32::testing::yieldToEvents;

// Goes through the project's own string type, so the UTF-8 bytes of a path become the UTF-16 text
// that the page and the store work with.
std::u16string wide(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// Converts as UTF-8, so labels compare with paths byte for byte whatever the locale of the
// machine.
std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

// The restore as the page drives it: what it was given and asked, answered from the test.
class CFakeOpener : public IRestoreSourceOpener {
public:
    void SetSourcePath(const std::u16string& path) override { source = path; }
    std::u16string GetSourcePath() override { return source; }
    // Counts the call and answers with the flag the test has set. No file is read, so a record's
    // file may hold anything.
    bool Open() override {
        ++opened;
        return opens;
    }
    bool IsEncrypted() override { return encrypted; }
    // Keeps each attempt in order, so a test can check how often the page asked as well as the
    // outcome. Only "right" is accepted.
    int SetPassword(const std::u16string& password) override {
        passwords.push_back(password);
        return password == u"right" ? kPasswordCorrect : kPasswordWrong;
    }
    // Accepts any step and records it. Step 0 is the one the tests expect when the page is shown
    // and when a backup is given up.
    bool SetStep(int step) override {
        steps.push_back(step);
        return true;
    }

    std::u16string source;
    bool opens = true;
    bool encrypted = false;
    int opened = 0;
    std::vector<std::u16string> passwords;
    std::vector<int> steps;
};

// File times of the records: 2026-03-01, 2026-05-10 and 2026-07-20, noon UTC.
constexpr BackupFileTime kMarch = 134168400000000000ULL;
// The times count 100-nanosecond ticks since 1601. A day is 864000000000 ticks, so this value lies
// 70 days, or 60480000000000 ticks, after kMarch.
constexpr BackupFileTime kMay = 134228880000000000ULL;
constexpr BackupFileTime kJuly = 134290224000000000ULL;

// Each test starts with three records, one for each group: a file that exists, a file in a folder
// never created, and a file on a disc that is not there. Their store indexes are 0, 1 and 2 in the
// order added, which differs from the order of the rows.
class RestoreSourcePageGui : public ::testing::Test {
protected:
    RestoreSourcePageGui()
        : root(fs::path(::testing::TempDir()) / ("restore-source-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left, since a stray media
        // folder would change the group of the disc's backup.
        fs::remove_all(root);
        fs::create_directories(root / "backups");
        std::ofstream(root / "backups" / "Documents.zubbak") << "ZUBBACKUP";
        CBackupMetaInfoStore& store = window.app->GetBackupMetaInfoStore();
        // Empties the store from the front, so the records added below get the indexes 0 to 2 that
        // tests rely on.
        while (store.GetCount() > 0) {
            store.Remove(0);
        }
        add(u"Documents", root / "backups" / "Documents.zubbak", kMediumHarddisk, kMay);
        add(u"Photos", root / "gone" / "Photos.zubbak", kMediumHarddisk, kJuly);
        add(u"Music on disc", root / "media" / "MUSIC" / "Music.001.zubbak", kMediumDisc, kMarch,
            u"Music.001.zubbak");
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(store.Save());
    }
    ~RestoreSourcePageGui() override {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which would end the
        // program from inside a destructor.
        fs::remove_all(root, ignored);
    }

    // The record goes into the application's store in memory only; a caller that wants it on disk
    // calls Save afterwards. Only the disc's record passes a relative path.
    void add(const std::u16string& name, const fs::path& path, const char16_t* medium,
             BackupFileTime time, const std::u16string& relative = {}) {
        CBackupMetaInfo record;
        record.SetName(name);
        record.SetBackupPath(wide(path.string()));
        record.SetRelativePath(relative);
        record.SetMedium(medium);
        record.SetBackupTime(time);
        window.app->GetBackupMetaInfoStore().Add(record);
    }

    // The page shown in the main window, its media those of the test.
    CRestoreBackupSourcePage& Show() {
        auto page = std::make_unique<CRestoreBackupSourcePage>(*window.app, opener);
        // No media roots are reported, so discs and sticks in the machine running the test cannot
        // supply a backup. Both hooks are set before the page is hosted, so nothing asks the real
        // system first.
        page->GetSourceList().SetMediaRoots([] { return std::vector<std::u16string>(); });
        // A path counts as lying on a disc when it starts with the test's media folder. The lambda
        // holds the fixture's pointer, so the page may use it only while the fixture lives.
        page->GetSourceList().SetMediumOfPath([this](const std::u16string& path) {
            return path.starts_with(wide((root / "media").string()))
                       ? std::u16string(kMediumDisc)
                       : std::u16string(kMediumHarddisk);
        });
        // The window takes over the page here and the pointer is empty afterwards, so tests go on
        // with the returned reference.
        CRestoreBackupSourcePage& shown = window.Host(std::move(page));
        yieldToEvents();
        return shown;
    }

    // The rows as "group:name".
    std::vector<std::string> Rows(const CRestoreBackupSourcePage& page) const {
        std::vector<std::string> rows;
        const CPlaylistListCtrl& list = page.GetListControl();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            // Group 0 holds the available backups, 1 those whose disc is not inserted, 2 the lost
            // ones.
            rows.push_back(std::to_string(list.GetItemGroupId(row)) + ":" +
                           text(list.GetItemText(row, 0)));
        }
        return rows;
    }

    void Select(CRestoreBackupSourcePage& page, int row) {
        // Row -1 addresses all rows, as in the Win32 list view, so the old selection is gone
        // before the new row is marked.
        page.GetListControl().SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        page.GetListControl().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED,
                                           LVIS_SELECTED | LVIS_FOCUSED);
        // Called directly, because setting the state from code is not a mouse click and the page
        // updates its choice in this handler.
        page.OnListClick();
    }

    // A missing button counts as not enabled.
    bool NextEnabled() {
        const wxWindow* const next = window.window->GetWizardButton(wizard::kNext);
        return next != nullptr && next->IsEnabled();
    }

    // Members are built in this order, so the application and its store exist before the
    // constructor's body fills them.
    simplepagestest::CPagesWindow window;
    fs::path root;
    CFakeOpener opener;
};

TEST_F(RestoreSourcePageGui, BackupsStandInTheGroupsOfWhereTheirFilesAre) {
    CRestoreBackupSourcePage& page = Show();
    // Available first, then the disc that is not inserted, then the lost one.
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"0:Documents", "1:Music on disc", "2:Photos"}));
    const CPlaylistListCtrl& list = page.GetListControl();
    const auto headers = list.GetGroupHeaderRows();
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[1], std::make_pair(2, 1));
    EXPECT_EQ(text(list.GetItemText(0, 2)), (root / "backups" / "Documents.zubbak").string());
    // A backup on a disc that is not there names the medium, not a path.
    EXPECT_EQ(list.GetItemText(1, 2),
              wxutil::toWxString(CBackupMetaInfo::GetMediumText(kMediumDisc)));
    // Without this check, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(list.GetItemText(1, 2).empty());
    // A colour that is not Ok means that the row has none of its own; only the lost backup's row
    // is given one.
    EXPECT_FALSE(list.GetItemTextColour(0).IsOk());
    EXPECT_TRUE(list.GetItemTextColour(2).IsOk());
    // Nothing chosen yet: Next waits.
    EXPECT_FALSE(NextEnabled());
    // Showing the page has set step 0 exactly once.
    EXPECT_EQ(opener.steps, std::vector<int>{0});
    Select(page, 0);
    EXPECT_TRUE(NextEnabled());
    EXPECT_EQ(text(page.GetSelectedText().GetLabel()),
              "Documents - " + (root / "backups" / "Documents.zubbak").string());
    window.Shoot(nullptr, "restore-source");
    // The lost one cannot be restored.
    Select(page, 2);
    // Next was enabled by the row chosen before, so choosing the lost one must switch it off
    // again.
    EXPECT_FALSE(NextEnabled());
    EXPECT_EQ(text(page.GetSelectedText().GetLabel()),
              "Photos - This backup cannot be restored, because the backup files were not found.");
}

TEST_F(RestoreSourcePageGui, TheDateOrderFlipsAndIsKeptForTheNextVisit) {
    CRestoreBackupSourcePage& page = Show();
    // Points at the existing file, so group 0 gets two rows whose dates, May and March, can change
    // places.
    add(u"Older documents", root / "backups" / "Documents.zubbak", kMediumHarddisk, kMarch);
    window.app->GetBackupMetaInfoStore().Save();
    page.OnActivatePage(true);
    // Newest first by default.
    EXPECT_EQ(Rows(page)[0], "0:Documents");
    // Photos, from July, is the newest record of all, yet it does not lead: the group is compared
    // first and the date only within it.
    EXPECT_EQ(Rows(page)[1], "0:Older documents");
    page.OnColumnClick(CRestoreSourceList::kColumnDate);
    EXPECT_EQ(Rows(page)[0], "0:Older documents");
    // Availability comes before the order of the column.
    EXPECT_EQ(Rows(page)[3], "2:Photos");
    // Activating again stands for the next visit. The flipped order must survive it instead of
    // falling back to newest first.
    page.OnActivatePage(true);
    EXPECT_EQ(Rows(page)[0], "0:Older documents");
    // Another column starts ascending, which puts "Documents" before "Older documents".
    page.OnColumnClick(CRestoreSourceList::kColumnName);
    EXPECT_EQ(Rows(page)[0], "0:Documents");
    EXPECT_FALSE(page.GetSourceList().IsSortDescending());
}

TEST_F(RestoreSourcePageGui, ADiscThatBringsABackupMakesItAvailableAndSelected) {
    CRestoreBackupSourcePage& page = Show();
    // The folder is named differently from the recorded MUSIC, so the backup can only be found by
    // its relative path under the new root.
    fs::create_directories(root / "media" / "MUSIC_2");
    std::ofstream(root / "media" / "MUSIC_2" / "Music.001.zubbak") << "ZUBBACKUP";
    page.OnMediaArrived(wide((root / "media" / "MUSIC_2").string() + "/"));
    // Music on disc moves from group 1 to group 0 and stays below Documents, because March is
    // older than May.
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"0:Documents", "0:Music on disc", "2:Photos"}));
    EXPECT_NE(page.GetListControl().GetItemState(1, LVIS_SELECTED), 0u);
    EXPECT_TRUE(NextEnabled());
    EXPECT_EQ(page.GetSelectedPath(),
              wide((root / "media" / "MUSIC_2" / "Music.001.zubbak").string()));
}

TEST_F(RestoreSourcePageGui, ABrowsedFileIsTheChoiceUntilARowIsClicked) {
    CRestoreBackupSourcePage& page = Show();
    Select(page, 0);
    // The path the application's file dialog will answer with. The file is never created, and the
    // page still takes the path as its choice.
    window.app->openPath = wide((root / "elsewhere.zubbak").string());
    page.OnBrowse();
    EXPECT_EQ(page.GetListControl().GetSelectedCount(), 0);
    EXPECT_EQ(page.GetSelectedPath(), window.app->openPath);
    EXPECT_TRUE(NextEnabled());
    Select(page, 0);
    // The click drops the browsed path; were it kept, it would go on hiding the selected row.
    EXPECT_TRUE(page.GetCustomPath().empty());
    EXPECT_EQ(page.GetSelectedPath(), wide((root / "backups" / "Documents.zubbak").string()));
    // A path handed to the program is offered the same way.
    opener.source = u"/media/u/STICK/Given.zubbak";
    // Activation picks up the path that the opener already holds.
    page.OnActivatePage(true);
    EXPECT_EQ(page.GetSelectedPath(), u"/media/u/STICK/Given.zubbak");
    EXPECT_TRUE(NextEnabled());
}

TEST_F(RestoreSourcePageGui, RemovingARowRemovesItsRecordFromTheStore) {
    CRestoreBackupSourcePage& page = Show();
    // Row 1 is Music on disc, but its store index is 2. Taking the row for an index would remove
    // Photos and leave Music at index 1, which the last check would catch.
    page.RemoveRow(1);
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"0:Documents", "2:Photos"}));
    // A second store reads the folder afresh, so the removal must have reached the disk and not
    // just the application's memory.
    CBackupMetaInfoStore again(CBackupMetaInfoStore::DefaultFolder());
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetAt(1).GetName(), u"Photos");
}

TEST_F(RestoreSourcePageGui, ABackupThatCannotBeOpenedKeepsThePage) {
    CRestoreBackupSourcePage& page = Show();
    Select(page, 0);
    opener.opens = false;
    EXPECT_FALSE(page.OnLeavePage(true));
    // The path is handed over before the attempt to open it, so the opener holds it even though
    // opening failed.
    EXPECT_EQ(opener.source, wide((root / "backups" / "Documents.zubbak").string()));
    ASSERT_EQ(window.app->shown.size(), 1u);
    EXPECT_EQ(window.app->shown[0], "The archive file is not compatible.");
    EXPECT_EQ(window.app->styles[0], CKelvadApp::kMbIconWarning);
    EXPECT_EQ(opener.steps.back(), 0);
}

TEST_F(RestoreSourcePageGui, AWrongPasswordIsRefusedWithItsTextAndAskedAgain) {
    CRestoreBackupSourcePage& page = Show();
    Select(page, 0);
    opener.encrypted = true;
    int asked = 0;
    // Runs for each password dialog that opens. The first gets a wrong password and the second the
    // right one, so a single attempt to leave the page passes through both.
    pagetest::CDialogAnswer<CCheckPasswordDlg> answer([&](CCheckPasswordDlg& dialog) {
        ++asked;
        EXPECT_EQ(text(dialog.GetDescriptionText()->GetLabel()).substr(0, 40),
                  "The archive was protected by a password.");
        dialog.GetPasswordEdit()->ChangeValue(asked == 1 ? "wrong" : "right");
        if (asked == 1) {
            // Lets the dialog paint before its picture is taken.
            yieldToEvents();
            vanto::gui::win32::testing::saveScreenshot(
                vanto::gui::win32::testing::captureWindow(dialog), "restore-password");
        }
        insertpagestest::click(*dialog.GetOkButton());
    });
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(opener.passwords, (std::vector<std::u16string>{u"wrong", u"right"}));
    // One message for two dialogs: the right password brings none.
    ASSERT_EQ(window.app->shown.size(), 1u);
    EXPECT_EQ(window.app->shown[0],
              "The password was not correct!\nPlease check spelling and case.\nPlease make sure "
              "that Caps Lock is off.");
    EXPECT_EQ(window.app->styles[0], CKelvadApp::kMbIconError);
    // Cancel keeps the page and closes the backup.
    page.SetPasswordAsker([](CCheckPasswordDlg&) { return wxID_CANCEL; });
    // Cleared so that the check below sees only what cancelling sets.
    opener.steps.clear();
    EXPECT_FALSE(page.OnLeavePage(true));
    EXPECT_EQ(opener.steps, std::vector<int>{0});
}

// The page of the program over the application's restore manager, with a real encrypted
// backup and a file that is no backup.
TEST_F(RestoreSourcePageGui, TheRestoreOpensARealBackupWithItsPassword) {
    backuprun::SRun run;
    run.makeSource();
    run.include(run.source());
    run.manager->SetPassword(u"Right-pw-77");
    run.runToFolder("Secret", 1048576);
    run.tree.file("out/note.txt", "no backup\n");
    const std::vector<std::string> files = run.targetFiles();
    ASSERT_FALSE(files.empty());
    add(u"Secret", run.target() / files.front(), kMediumHarddisk, kJuly);
    window.app->GetBackupMetaInfoStore().Save();

    std::unique_ptr<IMainPage> made = makeRestoreBackupSourcePage(*window.app, SPageArgs{});
    auto* const page = dynamic_cast<CRestoreBackupSourcePage*>(made.get());
    // Checked before the release, so that the first pointer still owns the page if the cast fails.
    ASSERT_NE(page, nullptr);
    // Ownership passes to the pointer made in the next statement; two owners would delete the page
    // twice.
    made.release();
    window.Host(std::unique_ptr<CRestoreBackupSourcePage>(page));
    yieldToEvents();
    // The fixture's records have the indexes 0 to 2, so Secret is 3. Its row depends on group and
    // date and is therefore looked up.
    const int row = page->RowOfRecord(3);
    ASSERT_GE(row, 0);
    Select(*page, row);
    int asked = 0;
    pagetest::CDialogAnswer<CCheckPasswordDlg> answer([&](CCheckPasswordDlg& dialog) {
        ++asked;
        dialog.GetPasswordEdit()->ChangeValue(asked == 1 ? "wrong-pw" : "Right-pw-77");
        insertpagestest::click(*dialog.GetOkButton());
    });
    EXPECT_TRUE(page->OnLeavePage(true));
    EXPECT_EQ(asked, 2);
    CRestoreBackupManager& manager = window.app->GetRestoreBackupManager();
    EXPECT_TRUE(manager.IsEncrypted());
    EXPECT_EQ(manager.GetSourcePath(), wide((run.target() / files.front()).string()));
    ASSERT_EQ(window.app->shown.size(), 1u);
    // The first 29 characters are the message's first sentence.
    EXPECT_EQ(window.app->shown[0].substr(0, 29), "The password was not correct!");

    // A file that is no backup is refused with the restore's reason.
    page->OnActivatePage(true);
    window.app->openPath = wide((run.target() / "note.txt").string());
    page->OnBrowse();
    EXPECT_FALSE(page->OnLeavePage(true));
    // The list still holds the password message, so the refusal is the second entry.
    ASSERT_EQ(window.app->shown.size(), 2u);
    EXPECT_EQ(window.app->shown[1], "The archive file is not compatible.");
    // The failed opening also ends the state left by the encrypted backup opened before.
    EXPECT_EQ(manager.GetState(), CRestoreBackupManager::kStateNone);
}

}  // namespace
