// The backup options page in the program's main window, in the backup flow over the
// application's backup manager: what an activation shows for a fresh user, the target kind
// handed on at each click with the next page it chooses, the folder target's checks of Next
// and the overwrite question over every part of an earlier backup, what going back stores and
// hands on, the choices read back from the settings file, the forced folder target without a
// recorder, Browse with its save request, and a picture of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "bckprj/IncExcListGenerator.h"
#include "bckprj/Paths.h"
#include "kelvad/backup/dialogs/PasswordDlg.h"
#include "kelvad/backup/pages/BackupOptionsModel.h"
#include "kelvad/backup/pages/tests/BackupOptionsTestSupport.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/status/tests/DialogAnswer.h"
#include "kelvad/status/tests/StoredSettings.h"
#include "kelvad/taskpages/InsertAndOptionsVariants.h"
#include "vorx/engine/EngineManager.h"
#include "wxutil/WxText.h"

namespace {

using namespace backupoptionstest;
using insertpagestest::chooseEntry;
using insertpagestest::click;
using vanto::gui::win32::testing::yieldToEvents;

class BackupOptionsGui : public ::testing::Test, public CBackupFlowWindow {
protected:
    // The integers of the options' section as the settings file holds them.
    std::map<std::string, std::int32_t> StoredInts() {
        return statusflowtest::storedProfileInts(
            app->GetProjectTypeName(CBackupManager::kProjectType).toStdString(), "BackupOptions");
    }
    std::string StoredLocation() {
        return app->GetSettings()
            .GetProjectProfileString(vanto::String(u"BackupOptions"),
                                     vanto::String(u"CustomLocation"), vanto::String(u"-"))
            .toStdString();
    }
    void Type(CBackupOptionsPage& page, const std::string& path) {
        page.GetPathBox().SetValue(wxString::FromUTF8(path));
    }
    // The first part's file name of the manager's current backup.
    std::string PartName() { return utf8(backupoptions::fileNameOf(Manager().GetPartFileName(0))); }
};

TEST_F(BackupOptionsGui, AFreshUserSeesDiscsCompressionAndAutomaticParts) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    EXPECT_EQ(page.GetPageTitle(), "Backup Options");
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    EXPECT_EQ(window->GetHelpTopic(), "#100270");
    // The fake drives are recorders: the disc target is offered and chosen.
    EXPECT_TRUE(page.GetDiscOption().IsEnabled());
    EXPECT_TRUE(page.GetDiscOption().GetValue());
    EXPECT_FALSE(page.GetFolderOption().GetValue());
    EXPECT_TRUE(page.GetDiscOption().GetLabel().StartsWith("Record backup on "));
    EXPECT_EQ(page.GetDiscOption().GetLabel().Find('%'), wxNOT_FOUND) << "placeholders expanded";
    EXPECT_FALSE(page.GetPathBox().IsEnabled());
    EXPECT_FALSE(page.GetBrowseButton().IsEnabled());
    EXPECT_EQ(text(page.GetHint().GetLabel()), "Click on 'Next' to go to the Write Options Page");
    // The documents folder with the name of the backup's first part.
    EXPECT_EQ(text(page.GetPathBox().GetValue()), documents + "/" + PartName());
    EXPECT_TRUE(page.GetCompressionBox().GetValue());
    EXPECT_FALSE(page.GetPasswordBox().GetValue());
    EXPECT_EQ(page.GetSplitSizeList().GetCount(), 14u);
    EXPECT_EQ(page.GetSplitSizeList().GetSelection(), 0);
    EXPECT_EQ(text(page.GetSplitSizeList().GetString(0)), "Automatic");
    // The subtitle shows the manager's estimate and is refreshed while the page is shown.
    EXPECT_TRUE(page.IsRefreshing());
    EXPECT_EQ(page.GetPageSubtitle(),
              wxutil::toWxString(vanto::String::copyOf(Manager().GetEstimateText().c_str())));
    EXPECT_NE(page.GetPageSubtitle().Find("to archive"), wxNOT_FOUND) << page.GetPageSubtitle();
    // A folder of 3000 bytes to back up and the estimate begun again: the refresh shows its
    // size while the page stays.
    const fs::path source = root / "source";
    fs::create_directories(source);
    std::ofstream(source / "notes.txt") << std::string(3000, 'n');
    const vanto::P<bckprj::IIncExcListRule> rule = Manager().GetRuleList()->createRule();
    rule->getFilter()->setBaseUri(
        bckprj::createUri(bckprj::uriFromPath(source.string())->toString() + "/").get());
    rule->getFilter()->setIncluding(true);
    rule->setIncludeRecursive(true);
    // The test's folders lie in the temporary folder, which the built-in exclusions keep out.
    const vanto::P<bckprj::IIncExcListGenerator> rules = Manager().GetRuleList();
    for (std::int32_t i = rules->getRuleCount() - 1; i >= 0; --i) {
        if (CBackupManager::GetRuleKind(*rules->getRule(i)) != 0) {
            rules->removeRule(i);
        }
    }
    rules->insertRule(*rule, 0);
    app->GetBackupManager()->SetStage(kBackupStarted);
    EXPECT_TRUE(insertpagestest::waitUpTo(3000, [&] {
        return page.GetPageSubtitle().EndsWith("KB to archive") &&
               !page.GetPageSubtitle().StartsWith("Estimating");
    })) << page.GetPageSubtitle();
    EXPECT_EQ(Manager().GetEstimatedSize(), 3000);
    EXPECT_TRUE(Manager().IsWriteToDisc());
    // The disc target goes on to the insert-disc page.
    EXPECT_NE(dynamic_cast<CInsertAndOptionsForBackup*>(window->PeekNextPage()), nullptr);
}

TEST_F(BackupOptionsGui, EachTargetClickReachesTheManagerTheSettingsAndTheNextPage) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    EXPECT_FALSE(Manager().IsWriteToDisc());
    EXPECT_EQ(StoredInts()["BackupLocationType"], 1) << "stored at the click";
    EXPECT_TRUE(page.GetPathBox().IsEnabled());
    EXPECT_TRUE(page.GetBrowseButton().IsEnabled());
    EXPECT_EQ(text(page.GetHint().GetLabel()), "Click on 'Backup' to start the Backup Process");
    // A folder target goes past the insert-disc page to the status page.
    auto* const status = dynamic_cast<CStandInPage*>(window->PeekNextPage());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->name, "CBackupStatusPage");

    choose(page.GetDiscOption());
    EXPECT_TRUE(Manager().IsWriteToDisc());
    EXPECT_EQ(StoredInts()["BackupLocationType"], 0);
    EXPECT_FALSE(page.GetPathBox().IsEnabled());
    EXPECT_NE(dynamic_cast<CInsertAndOptionsForBackup*>(window->PeekNextPage()), nullptr);
}

TEST_F(BackupOptionsGui, NextChecksTheFolderTarget) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    std::ofstream(root / "afile") << "x";
    struct SCase {
        std::string path;
        std::string message;
    };
    const SCase refused[] = {
        {"", "Please enter a valid destination."},
        {"Daily.zubbak", "Please enter a valid destination."},
        // A file stands where the folder would be made.
        {(root / "afile" / "Daily.zubbak").string(),
         "The path '" + (root / "afile").string() +
             "/' could not be created.\nPlease select another destination."},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.path);
        app->shown.clear();
        app->styles.clear();
        Type(page, c.path);
        window->GoNext();
        yieldToEvents();
        EXPECT_EQ(window->GetCurrentMainPage(), &page) << "the page stays";
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->shown[0], c.message);
        EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconWarning);
        EXPECT_EQ(utf8(Manager().GetTargetPath()), "");
    }

    // A folder that does not exist yet is made, and the path reaches the manager.
    const std::string fresh = (root / "new" / "deep" / "Weekly.zubbak").string();
    Type(page, fresh);
    app->shown.clear();
    window->GoNext();
    yieldToEvents();
    EXPECT_TRUE(app->shown.empty());
    EXPECT_TRUE(fs::is_directory(root / "new" / "deep"));
    EXPECT_EQ(utf8(Manager().GetTargetPath()), fresh);
    auto* const status = dynamic_cast<CStandInPage*>(window->GetCurrentMainPage());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->name, "CBackupStatusPage");
    EXPECT_FALSE(page.IsRefreshing()) << "the refresh ends with the page";
}

TEST_F(BackupOptionsGui, TheOverwriteQuestionFindsEveryPartOfAnEarlierBackup) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    fs::create_directories(root / "sets");
    const fs::path typed = root / "sets" / "Daily.zubbak";
    const auto ask = [&](int answer) {
        app->shown.clear();
        app->styles.clear();
        app->answer = answer;
        Type(page, typed.string());
        window->GoNext();
        yieldToEvents();
        return window->GetCurrentMainPage() != &page;
    };

    // Nothing of that name: no question.
    std::ofstream(root / "sets" / "Weekly.zubbak") << "other";
    EXPECT_TRUE(ask(CKelvadApp::kIdNo));
    EXPECT_TRUE(app->shown.empty());
    window->GoBack();
    yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), &page);

    // Only numbered parts of an earlier backup of that name: the question names the first.
    for (const char* part : {"Daily.001.zubbak", "Daily.002.zubbak", "Daily.003.zubbak"}) {
        std::ofstream(root / "sets" / part) << "earlier";
    }
    Manager().SetTargetPath(u"/kept/by/the/manager.zubbak");
    EXPECT_FALSE(ask(CKelvadApp::kIdNo));
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], "The file '" + (root / "sets" / "Daily.001.zubbak").string() +
                                 "' already exists.\nDo you want to overwrite the file?");
    EXPECT_EQ(app->styles[0], CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion);
    EXPECT_EQ(utf8(Manager().GetTargetPath()), "/kept/by/the/manager.zubbak")
        << "No hands nothing on";

    // The single file of an earlier backup is named itself.
    std::ofstream(typed) << "earlier";
    EXPECT_FALSE(ask(CKelvadApp::kIdNo));
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], "The file '" + typed.string() +
                                 "' already exists.\nDo you want to overwrite the file?");

    EXPECT_TRUE(ask(CKelvadApp::kIdYes));
    EXPECT_EQ(utf8(Manager().GetTargetPath()), typed.string());
    EXPECT_TRUE(fs::exists(root / "sets" / "Daily.002.zubbak")) << "the page removes nothing";
}

TEST_F(BackupOptionsGui, GoingBackStoresTheChoicesAndHandsNothingOn) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    CBackupManager& manager = Manager();
    choose(page.GetFolderOption());
    const std::string path = (root / "elsewhere" / "Monthly.zubbak").string();
    Type(page, path);
    tick(page.GetCompressionBox(), false);
    chooseEntry(page.GetSplitSizeList(), 7);
    window->GoBack();
    yieldToEvents();
    ASSERT_NE(window->GetCurrentMainPage(), &page);
    std::map<std::string, std::int32_t> stored = StoredInts();
    EXPECT_EQ(stored["BackupLocationType"], 1);
    EXPECT_EQ(stored["Compression"], 0);
    EXPECT_EQ(stored["Password"], 0);
    EXPECT_EQ(stored["SplitSize"], 664576);
    EXPECT_EQ(StoredLocation(), path);
    EXPECT_FALSE(page.IsRefreshing());
    // Only the target kind reached the manager, at its click.
    EXPECT_FALSE(manager.IsWriteToDisc());
    EXPECT_TRUE(manager.GetCompression());
    EXPECT_EQ(manager.GetSplitSize(), -1);
    EXPECT_EQ(utf8(manager.GetTargetPath()), "");
    EXPECT_FALSE(fs::exists(root / "elsewhere")) << "no folder is made going back";
}

TEST_F(BackupOptionsGui, TheChoicesAreReadBackFromTheSettingsFile) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    fs::create_directories(root / "usb");
    Type(page, (root / "usb" / "old-name.zubbak").string());
    tick(page.GetCompressionBox(), false);
    // The largest size passes 4 GiB: it reaches the manager whole.
    chooseEntry(page.GetSplitSizeList(), 13);
    window->GoNext();
    yieldToEvents();
    ASSERT_NE(window->GetCurrentMainPage(), &page);
    EXPECT_EQ(Manager().GetSplitSize(), 50331648000);
    EXPECT_FALSE(Manager().GetCompression());
    EXPECT_EQ(StoredInts()["SplitSize"], 49152000);

    // The next activation shows the stored choices; the folder stays, the name follows the
    // backup.
    window->GoBack();
    yieldToEvents();
    ASSERT_EQ(window->GetCurrentMainPage(), &page);
    EXPECT_TRUE(page.GetFolderOption().GetValue());
    EXPECT_FALSE(page.GetCompressionBox().GetValue());
    EXPECT_EQ(page.GetSplitSizeList().GetSelection(), 13);
    EXPECT_EQ(text(page.GetPathBox().GetValue()), (root / "usb").string() + "/" + PartName());

    // A stored size that is no entry of the list selects "Automatic".
    for (const std::int32_t storedKib : {0, -7, 1000}) {
        // Going back stores the shown choice; the value is stored after it.
        window->GoBack();
        yieldToEvents();
        app->GetSettings().WriteProjectProfileInt(vanto::String(u"BackupOptions"),
                                                  vanto::String(u"SplitSize"), storedKib);
        window->GoNext();
        yieldToEvents();
        ASSERT_EQ(window->GetCurrentMainPage(), &page);
        EXPECT_EQ(page.GetSplitSizeList().GetSelection(), 0) << storedKib;
    }
}

TEST_F(BackupOptionsGui, BrowseAsksForABackupFileAndTakesTheChoice) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    std::vector<kelvat::SFileRequest> requests;
    std::u16string answer;
    page.SetFileChooser([&](const kelvat::SFileRequest& request) {
        requests.push_back(request);
        return answer;
    });
    const wxString before = page.GetPathBox().GetValue();
    click(page.GetBrowseButton());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(utf8(requests[0].title), "Change Backup Location");
    EXPECT_EQ(utf8(requests[0].filterText),
              "Quilmont Backup Files (*.zubbak)|*.zubbak|All Files|*.*||");
    EXPECT_EQ(utf8(requests[0].defaultExtension), "*.zubbak");
    EXPECT_EQ(utf8(requests[0].moduleKey), "BackupOnBrowse");
    EXPECT_TRUE(requests[0].initialPath.empty());
    EXPECT_EQ(page.GetPathBox().GetValue(), before) << "a cancelled dialog changes nothing";
    answer = u16((root / "chosen" / "Set.zubbak").string());
    click(page.GetBrowseButton());
    EXPECT_EQ(text(page.GetPathBox().GetValue()), (root / "chosen" / "Set.zubbak").string());
}

TEST_F(BackupOptionsGui, APasswordTwiceReachesTheManagerAndNoSetting) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    const fs::path target = root / "protected" / "Secret.zubbak";
    Type(page, target.string());
    tick(page.GetPasswordBox(), true);
    // The 2.81 MB entry: numbered parts of 2949120 bytes.
    chooseEntry(page.GetSplitSizeList(), 2);
    const std::string marker = "Marker-7Qv9-Bkp";

    // Cancel keeps the page and hands no password on.
    {
        pagetest::CDialogAnswer<CPasswordDlg> cancel(
            [](CPasswordDlg& dialog) { click(*dialog.GetCancelButton()); });
        window->GoNext();
        yieldToEvents();
        EXPECT_EQ(cancel.seen, 1);
    }
    EXPECT_EQ(window->GetCurrentMainPage(), &page);
    EXPECT_FALSE(Manager().HasPassword());

    // Four characters are refused by the dialog, which stays; the password twice is taken.
    std::vector<std::string> titles;
    int attempts = 0;
    {
        pagetest::CDialogAnswer<CPasswordDlg> answer([&](CPasswordDlg& dialog) {
            titles.push_back(text(dialog.GetTitle()));
            const wxString typed = attempts++ == 0 ? wxString("abcd") : wxString(marker);
            dialog.GetPasswordEdit()->ChangeValue(typed);
            dialog.GetConfirmationEdit()->ChangeValue(typed);
            click(*dialog.GetOkButton());
        });
        app->shown.clear();
        window->GoNext();
        yieldToEvents();
    }
    EXPECT_EQ(attempts, 2);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], "Enter the password that will protect the backup");
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0],
              "The password that you entered is too short.\nThe minimal number of characters "
              "is: 5.");
    auto* const status = dynamic_cast<CStandInPage*>(window->GetCurrentMainPage());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->name, "CBackupStatusPage");

    // Everything the page chose reached the manager.
    CBackupManager& manager = Manager();
    EXPECT_FALSE(manager.IsWriteToDisc());
    EXPECT_EQ(utf8(manager.GetTargetPath()), target.string());
    EXPECT_TRUE(manager.HasPassword());
    EXPECT_EQ(manager.GetSplitSize(), 2949120);
    EXPECT_TRUE(manager.GetCompression());

    // Only that a password is asked for is stored: the settings file holds no password.
    EXPECT_EQ(StoredInts()["Password"], 1);
    const statusflowtest::SCommandResult dump = statusflowtest::runCommand(
        "sqlite3 " + statusflowtest::quoted(fs::path(vanto::win32::userRegistryFile())) + " .dump");
    ASSERT_EQ(dump.status, 0) << dump.output;
    std::string lower = dump.output;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(lower.find("backupoptions"), std::string::npos);
    EXPECT_EQ(lower.find("marker-7qv9-bkp"), std::string::npos);
    // Nor as the store keeps texts, in UTF-16 written as hexadecimal digits.
    EXPECT_EQ(lower.find("4d00610072006b00650072002d00"), std::string::npos);
}

TEST_F(BackupOptionsGui, Picture) {
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    choose(page.GetFolderOption());
    Type(page, documents + "/Backups/" + PartName());
    tick(page.GetPasswordBox(), true);
    chooseEntry(page.GetSplitSizeList(), 5);
    page.OnTimer();
    Shoot(nullptr, "backup-options");
}

// The machine without recorders: feature 47 forces the folder target.
TEST_F(BackupOptionsGui, WithoutARecorderTheFolderIsTheTarget) {
    ASSERT_TRUE(app->IsFeatureEnabled(47));
    auto* const engine = dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
    ASSERT_NE(engine, nullptr);
    const insertpagestest::SNoDrives noDrives;
    engine->rescanDrives();
    ASSERT_EQ(engine->GetRecorderCount(), 0);
    CBackupOptionsPage* const opened = Open();
    ASSERT_NE(opened, nullptr);
    CBackupOptionsPage& page = *opened;
    EXPECT_FALSE(page.GetDiscOption().IsEnabled());
    EXPECT_TRUE(page.GetFolderOption().GetValue());
    EXPECT_FALSE(Manager().IsWriteToDisc());
    EXPECT_TRUE(page.GetPathBox().IsEnabled());
    EXPECT_EQ(StoredInts()["BackupLocationType"], 1);
}

}  // namespace
