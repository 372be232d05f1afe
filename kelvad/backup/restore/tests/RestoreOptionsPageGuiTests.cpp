// The restore's options page in the program's main window over a restore of the test's own:
// what a first start shows, a custom folder handed on when the page is left forward or back,
// the original location chosen afterwards clearing that folder, a backup without original
// locations here offering only a folder, Browse with the folder browser, and Change... with
// the overwrite options dialog storing its choices only on OK; and the page the flow makes over
// the application's restore manager with a backup's index read; with a picture of the page.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/dialogs/RestoreBackupOverwriteOptionsDlg.h"
#include "kelvad/backup/restore/RestoreBackupOptionsPage.h"
#include "kelvad/backup/restore/RestoreOptionsSettings.h"
#include "kelvad/backup/restore/RestoreOptionsTarget.h"
#include "kelvad/backup/tests/BackupRunSupport.h"
#include "kelvad/dialogs/BrowseFolderDialog.h"
#include "kelvad/dialogs/tests/DialogsTestSupport.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/support/TextHelpers.h"

namespace {

namespace fs = std::filesystem;
using dialogs_test::press;
using dialogs_test::whileModal;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using ids = CRestoreOptionsSettings;

// Converts a control's text to UTF-8 bytes, so that labels and box contents can be compared with
// narrow literals and with path strings.
std::string text(const wxString& value) {
    return value.ToStdString(wxConvUTF8);
}

// The restore as the page sees it: whether the backup's items have their original location
// here, and every target folder handed on.
class CTestTarget : public IRestoreOptionsTarget {
public:
    bool CanRestoreToOriginalLocation() const override { return originalPossible; }
    // Appends instead of keeping the last folder, so a test can check how often the page handed
    // one on and in which order. An empty string stands for the original location: a custom visit
    // followed by an original one gives {folder, ""}.
    void SetTargetFolder(const std::u16string& folder) override {
        folders.push_back(wstringToUtf8(folder));
    }

    // A test that needs false sets it before Open(), so the page already finds it when it is first
    // shown.
    bool originalPossible = true;
    std::vector<std::string> folders;
};

// SetValue() changes a wxRadioButton without sending an event, so the event of a user's click is
// built and processed by hand. ProcessEvent() runs the handlers before it returns, which lets the
// tests check the enabled states straight after this call.
void choose(wxRadioButton& option) {
    option.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, option.GetId());
    event.SetEventObject(&option);
    event.SetInt(1);
    option.GetEventHandler()->ProcessEvent(event);
}

// Handlers run inside this call. If one shows a modal dialog, the call returns after that dialog
// has ended, so the tests pass such clicks to whileModal together with the code that answers the
// dialog.
void click(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// Fixture for the page tests. A test adjusts target if needed, calls Open(), works the controls
// and leaves the page; it then compares what reached target.folders with what was written to the
// settings. CPagesWindow is a base class, so app and window can already be used in the
// constructor's body.
class RestoreOptionsPageGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    RestoreOptionsPageGui() : root(fs::path(::testing::TempDir()) / "restore-options") {
        // Leftovers of an earlier run go first; remove_all accepts a path that does not exist.
        fs::remove_all(root);
        fs::create_directories(root / "Documents");
        fs::create_directories(root / "Restored" / "Fotos");
        // Kept as a member because the tests expect this folder in the box as long as no custom
        // one is stored. The variable is set before Open() makes the page, so the result does not
        // depend on the machine's own documents folder.
        documents = (root / "Documents").string();
        ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
        // Choices stored by an earlier test would otherwise decide what the page shows here.
        ForgetChoices();
    }
    // The variable belongs to the whole process, so it is removed again for tests that run after
    // this one.
    ~RestoreOptionsPageGui() override { ::unsetenv("XDG_DOCUMENTS_DIR"); }

    // The page after two plain pages and before one, shown as Next shows it; over the test's
    // own restore unless one is given.
    CRestoreBackupOptionsPage& Open(std::unique_ptr<CRestoreBackupOptionsPage> made = nullptr) {
        if (!made) {
            // The page is given a function that returns the restore, not the restore itself. The
            // lambda captures the fixture, so the page must not call it after the fixture is gone.
            made = std::make_unique<CRestoreBackupOptionsPage>(
                *app, [this]() -> IRestoreOptionsTarget* { return &target; });
        }
        // Ownership moves to Host() and made is empty from here on, so the page is reached through
        // the returned reference.
        CRestoreBackupOptionsPage& page = Host(std::move(made));
        // GoNext() needs a page to go to, otherwise the tests could not leave forward. The window
        // gets a plain pointer while pages keeps the owner, so the entry has to stay there as long
        // as the window uses it.
        pages.push_back(std::make_unique<simplepagestest::CPlainPage>());
        window->AddPage(pages.back().get());
        yieldToEvents();
        EXPECT_EQ(window->GetCurrentMainPage(), &page);
        return page;
    }

    // Removes the values themselves instead of writing defaults, so that StoredInt() and
    // StoredString() can tell "not stored" from "stored as the default". ASSERT_TRUE needs a
    // function that returns void, so it could not stand in the constructor itself.
    void ForgetChoices() {
        const auto key = app->GetSettings().GetSectionKey(
            app->GetSettings().ProjectSection(vanto::String(u"Options")));
        ASSERT_TRUE(key.has_value());
        for (const char16_t* name :
             {u"LocationSelection", u"CustomLocation", u"OverwritePolicy", u"AskBeforeOverwrite"}) {
            key->registry->removeValue(key->root, key->path, vanto::String(name));
        }
    }

    // Returns -99 if the value is missing. Locations, policies and the ask flag do not use that
    // number, so a stored 0 stays distinguishable from no value.
    std::int32_t StoredInt(const char16_t* name) {
        return app->GetSettings().GetProjectProfileInt(vanto::String(u"Options"),
                                                       vanto::String(name), -99);
    }
    // Returns "-" if the value is missing, which keeps it apart from a stored empty folder.
    std::string StoredString(const char16_t* name) {
        return app->GetSettings()
            .GetProjectProfileString(vanto::String(u"Options"), vanto::String(name),
                                     vanto::String(u"-"))
            .toStdString();
    }

    // Leaves the page forward and comes back to it.
    void NextAndBack() {
        // Leaving forward stores the choices and hands on the folder; coming back shows the page
        // again. One call adds a single entry to target.folders, since arriving on the page hands
        // on nothing.
        window->GoNext();
        yieldToEvents();
        window->GoBack();
        yieldToEvents();
    }

    CTestTarget target;
    fs::path root;
    std::string documents;
};

TEST_F(RestoreOptionsPageGui, AFirstStartShowsTheOriginalLocationAndNeverOverwriting) {
    CRestoreBackupOptionsPage& page = Open();
    EXPECT_EQ(text(page.GetPageTitle()), "Restore Options");
    EXPECT_TRUE(page.GetOriginalOption().GetValue());
    EXPECT_FALSE(page.GetCustomOption().GetValue());
    EXPECT_TRUE(page.GetOriginalOption().IsEnabled());
    // The default folder is filled in even while the box is disabled, ready for a switch to the
    // custom location.
    EXPECT_EQ(text(page.GetFolderBox().GetValue()), documents);
    EXPECT_FALSE(page.GetFolderBox().IsEnabled());
    EXPECT_FALSE(page.GetBrowseButton().IsEnabled());
    // With nothing stored the policy reads as 0 and asking as off, so the line for asking is
    // missing and the text ends with the line break.
    EXPECT_EQ(text(page.GetOverwriteDescription().GetLabel()),
              "Do not overwrite an existing file with its backup.\n");
    EXPECT_EQ(text(page.GetHint().GetLabel()), "Click on 'Next >' to restore the backup");
    EXPECT_EQ(page.GetHint().GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(text(page.GetOriginalOption().GetLabel()),
              "Restore the backed up files and folders at their original location.");
    EXPECT_EQ(text(page.GetCustomOption().GetLabel()), "Restore the backup at a custom location");
    EXPECT_EQ(text(page.GetBrowseButton().GetLabel()), "Browse...");
    EXPECT_EQ(text(page.GetChangeButton().GetLabel()), "Change...");
    EXPECT_EQ(text(page.FindWindow(restoreoptionids::kLocationGroup)->GetLabel()),
              "Select the folder where the contents should be restored.");
    EXPECT_EQ(text(page.FindWindow(restoreoptionids::kOverwriteGroup)->GetLabel()),
              "When should existing files be overwritten?");

    // Leaving with the original location stores it and hands on no folder.
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(StoredInt(u"LocationSelection"), ids::kOriginalLocation);
    // The box's content is stored although the original location is selected; only the folder
    // handed on is empty.
    EXPECT_EQ(StoredString(u"CustomLocation"), documents);
    EXPECT_EQ(target.folders, std::vector<std::string>{""});
}

TEST_F(RestoreOptionsPageGui, ACustomFolderIsHandedOnAndTheOriginalLocationLaterClearsIt) {
    CRestoreBackupOptionsPage& page = Open();
    choose(page.GetCustomOption());
    EXPECT_TRUE(page.GetFolderBox().IsEnabled());
    EXPECT_TRUE(page.GetBrowseButton().IsEnabled());
    const std::string folder = (root / "Restored").string();
    page.GetFolderBox().SetValue(wxString::FromUTF8(folder));
    NextAndBack();
    EXPECT_EQ(StoredInt(u"LocationSelection"), ids::kCustomLocation);
    EXPECT_EQ(StoredString(u"CustomLocation"), folder);
    ASSERT_EQ(target.folders, std::vector<std::string>{folder});
    // Back on the page: the choice is read again.
    EXPECT_TRUE(page.GetCustomOption().GetValue());
    EXPECT_EQ(text(page.GetFolderBox().GetValue()), folder);

    // The original location now: the folder of the earlier visit no longer applies.
    choose(page.GetOriginalOption());
    EXPECT_FALSE(page.GetFolderBox().IsEnabled());
    EXPECT_FALSE(page.GetBrowseButton().IsEnabled());
    window->GoNext();
    yieldToEvents();
    // The second visit has to hand on an empty string explicitly. Without that call the restore
    // would still hold the folder of the first visit.
    EXPECT_EQ(target.folders, (std::vector<std::string>{folder, ""}));
    EXPECT_EQ(StoredInt(u"LocationSelection"), ids::kOriginalLocation);
    EXPECT_EQ(StoredString(u"CustomLocation"), folder) << "the folder is kept for next time";
}

TEST_F(RestoreOptionsPageGui, LeavingBackAlsoStoresAndHandsOnTheFolder) {
    CRestoreBackupOptionsPage& page = Open();
    choose(page.GetCustomOption());
    const std::string folder = (root / "Restored" / "Fotos").string();
    page.GetFolderBox().SetValue(wxString::FromUTF8(folder));
    window->GoBack();
    yieldToEvents();
    EXPECT_EQ(StoredInt(u"LocationSelection"), ids::kCustomLocation);
    EXPECT_EQ(StoredString(u"CustomLocation"), folder);
    // A single entry, the same as when leaving forward: the direction makes no difference to what
    // is stored and handed on.
    EXPECT_EQ(target.folders, std::vector<std::string>{folder});
}

TEST_F(RestoreOptionsPageGui, ABackupWithoutOriginalLocationsHereOffersOnlyAFolder) {
    // Has to come before Open(), because the page chooses its selection when it is shown.
    target.originalPossible = false;
    CRestoreBackupOptionsPage& page = Open();
    EXPECT_FALSE(page.GetOriginalOption().IsEnabled());
    EXPECT_FALSE(page.GetOriginalOption().GetValue());
    EXPECT_TRUE(page.GetCustomOption().GetValue());
    EXPECT_TRUE(page.GetFolderBox().IsEnabled());
    EXPECT_TRUE(page.GetBrowseButton().IsEnabled());
    window->GoNext();
    yieldToEvents();
    // The user touched nothing, so the forced custom location hands on the default folder from the
    // box.
    EXPECT_EQ(target.folders, std::vector<std::string>{documents});
    // The user's own choice stays for backups that have their original locations.
    EXPECT_EQ(StoredInt(u"LocationSelection"), -99);
    EXPECT_EQ(StoredString(u"CustomLocation"), documents);
}

TEST_F(RestoreOptionsPageGui, BrowsePutsTheChosenFolderIntoTheBox) {
    CRestoreBackupOptionsPage& page = Open();
    choose(page.GetCustomOption());
    // The constructor created this folder on disk, so the browser can find and select it.
    const fs::path chosen = root / "Restored" / "Fotos";
    // Cancelled: nothing changes.
    EXPECT_TRUE(whileModal<CBrowseFolderDialog>(
        [&] { click(page.GetBrowseButton()); },
        [&](CBrowseFolderDialog& browser) { press(browser, wxID_CANCEL); }));
    EXPECT_EQ(text(page.GetFolderBox().GetValue()), documents);
    std::string shownFirst;
    std::string status;
    EXPECT_TRUE(whileModal<CBrowseFolderDialog>(
        [&] { click(page.GetBrowseButton()); },
        [&](CBrowseFolderDialog& browser) {
            // Read before SelectPath() moves the selection; it shows the folder the browser opened
            // with. The comparison follows after the dialog has ended.
            shownFirst = wstringToUtf8(browser.GetSelectedItem().path);
            ASSERT_TRUE(browser.SelectPath(chosen.u16string()));
            yieldToEvents();
            status = text(browser.GetStatusLine()->GetLabel());
            press(browser, wxID_OK);
        }));
    EXPECT_EQ(fs::path(shownFirst), fs::path(documents))
        << "the browser starts in the box's folder";
    EXPECT_EQ(fs::path(status), chosen) << "the status line shows the selected folder";
    // Compared as paths and not as strings, so a doubled separator would not count as a
    // difference.
    EXPECT_EQ(fs::path(text(page.GetFolderBox().GetValue())), chosen);
    EXPECT_TRUE(target.folders.empty()) << "handed on only when the page is left";
}

TEST_F(RestoreOptionsPageGui, ChangeStoresTheOverwriteChoicesOnlyOnOk) {
    CRestoreBackupOptionsPage& page = Open();
    using Dlg = CRestoreBackupOverwriteOptionsDlg;
    EXPECT_TRUE(whileModal<Dlg>([&] { click(page.GetChangeButton()); },
                                [&](Dlg& dialog) {
                                    EXPECT_TRUE(dialog.GetRadio(Dlg::kNeverId)->GetValue());
                                    // Changes the choice before cancelling. Without a change, the
                                    // checks below would pass even if Cancel stored the dialog's
                                    // state.
                                    choose(*dialog.GetRadio(Dlg::kAlwaysId));
                                    press(dialog, wxID_CANCEL);
                                }));
    // Still -99: Cancel did not even write the unchanged policy.
    EXPECT_EQ(StoredInt(u"OverwritePolicy"), -99);
    EXPECT_EQ(text(page.GetOverwriteDescription().GetLabel()),
              "Do not overwrite an existing file with its backup.\n");

    EXPECT_TRUE(whileModal<Dlg>([&] { click(page.GetChangeButton()); },
                                [&](Dlg& dialog) {
                                    choose(*dialog.GetRadio(Dlg::kOlderId));
                                    dialogs_test::tick(*dialog.GetAskBox());
                                    press(dialog, wxID_OK);
                                }));
    EXPECT_EQ(StoredInt(u"OverwritePolicy"), ids::kOverwriteOlder);
    EXPECT_EQ(StoredInt(u"AskBeforeOverwrite"), 1);
    EXPECT_EQ(text(page.GetOverwriteDescription().GetLabel()),
              "Overwrite an existing file only if it is older than its backup.\nAsk before "
              "overwriting any file.");
    // A second settings object over the same store shows that the choices were really written and
    // are not merely held by the page or the dialog.
    const CRestoreOptionsSettings settings(app->GetSettings());
    EXPECT_EQ(settings.GetOverwritePolicy(), ids::kOverwriteOlder);
    EXPECT_TRUE(settings.GetAskBeforeOverwrite());

    // The dialog opens with the stored choices.
    EXPECT_TRUE(whileModal<Dlg>([&] { click(page.GetChangeButton()); },
                                [&](Dlg& dialog) {
                                    EXPECT_TRUE(dialog.GetRadio(Dlg::kOlderId)->GetValue());
                                    EXPECT_TRUE(dialog.GetAskBox()->GetValue());
                                    press(dialog, wxID_CANCEL);
                                }));

    // Selects the custom location so that the picture shows the folder box and Browse enabled.
    choose(page.GetCustomOption());
    page.GetFolderBox().SetValue(wxString::FromUTF8((root / "Restored").string()));
    yieldToEvents();
    Shoot(nullptr, "restore-options");
}

TEST_F(RestoreOptionsPageGui, TheFlowsPageHandsTheApplicationsRestoreItsTarget) {
    // A backup of local files, its index read as the tree list page reads it.
    backuprun::SRun run;
    run.makeSource();
    run.include(run.source());
    run.runToFolder("Home", -1);
    CRestoreBackupManager& manager = app->GetRestoreBackupManager();
    // The manager is taken through its steps in order: path, Open(), step 1, the index, then step
    // 3. Each result is asserted, because the page asks this manager whether the original location
    // is possible.
    manager.SetSourcePath((run.target() / "Home.zubbak").u16string());
    ASSERT_TRUE(manager.Open());
    ASSERT_TRUE(manager.SetStep(1));
    ASSERT_EQ(manager.ReadIndex(), CRestoreBackupManager::kIndexComplete);
    ASSERT_TRUE(manager.SetStep(3));

    std::unique_ptr<IMainPage> made = makeRestoreBackupOptionsPage(*app);
    // The cast is checked while made still owns the page, so a failed assertion frees it. After
    // release() the same object gets its new owner in the call to Open(), with nothing in between
    // that could return early.
    auto* const options = dynamic_cast<CRestoreBackupOptionsPage*>(made.get());
    ASSERT_NE(options, nullptr);
    made.release();
    // This page was made over the application's manager, so the fixture's target plays no part
    // here and the results are read from the manager.
    CRestoreBackupOptionsPage& page = Open(std::unique_ptr<CRestoreBackupOptionsPage>(options));
    // Local items: their original location is offered.
    EXPECT_TRUE(page.GetOriginalOption().IsEnabled());
    EXPECT_TRUE(page.GetOriginalOption().GetValue());

    choose(page.GetCustomOption());
    const std::string folder = (root / "Restored").string();
    page.GetFolderBox().SetValue(wxString::FromUTF8(folder));
    NextAndBack();
    // The manager reports the folder with a separator at its end: ".../Restored" becomes
    // ".../Restored/". An empty folder stays empty and does not turn into "/", as the last check
    // of this test shows.
    EXPECT_EQ(wstringToUtf8(manager.GetTargetFolder()), folder + "/");
    choose(page.GetOriginalOption());
    window->GoNext();
    yieldToEvents();
    EXPECT_EQ(wstringToUtf8(manager.GetTargetFolder()), "")
        << "the original location leaves no folder of the earlier visit";
    // The manager belongs to the application and outlives run, which is local to this test. The
    // backup is closed before run goes out of scope.
    manager.Close();
}

}  // namespace
