// The backup of external devices in the program's main window, started from its
// start page entry: the wizard's mode panel and settings panel as pages of the
// main window, each mode's way through the flow by the panel's buttons and the
// wizard buttons, and the manager's answers on each page (title, help, Back and
// Next).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backupsyncerlib/BackupConfiguration.h"
#include "backupsyncerlib/CommonSettingsPanel.h"
#include "backupsyncerlib/MobileDevices.h"
#include "backupsyncerlib/SelectModePanel.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/backup/mobile/InsertDiscMobileBackupDlg.h"
#include "kelvad/backup/mobile/MobileBackupManager.h"
#include "kelvad/backup/mobile/MobileBackupPages.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/backup/mobile/tests/FakePhoneDevices.h"
#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/WriteStatusRules.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/taskpages/TaskPages.h"
#include "vorx/engine/EngineManager.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vanto::gui::win32::testing::yieldToEvents;

class MobileBackupFlow : public ::testing::Test, public roadtest::CRoadFlow {
protected:
    MobileBackupFlow() {
        m_shotPrefix = "mobile-flow";
        InstallStatusPages(*app);
        InstallMobileBackupPages(*app);
        // The settings page lists one connected phone of the device set (no drive of the
        // machine), with an internal storage and its camera folder.
        std::ofstream(devices.phone / "objects.txt")
            << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t5000000\n"
            << "d1\ts1\tfolder\tDCIM\t-\t-\t-\t-\n";
    }
    ~MobileBackupFlow() override {
        window->ClearPages();
        yieldToEvents();
    }

    kelvat::CMobileBackupManager* manager() const {
        return dynamic_cast<kelvat::CMobileBackupManager*>(
            app->FindWxProjectManager(kMobileBackupProjectType).get());
    }

    // The start page's entry of the backups group; the mode page it leads to, or
    // null.
    CWxMainPage* startFromEntry() {
        if (!clickStartEntry("Backup", "Backup External Devices")) {
            return nullptr;
        }
        waitUpTo(10000, [&] { return current<CWxMainPage>() != nullptr; });
        EXPECT_EQ(app->GetProjectType(), kMobileBackupProjectType);
        return current<CWxMainPage>();
    }

    // A click on a mode button of the panel, as the button reports it.
    void chooseMode(backupsyncerlib::CSelectModePanel& panel, bool update) {
        insertpagestest::click(update ? *panel.getUpdateBackupButton()
                                      : *panel.getNewBackupButton());
        yieldToEvents();
    }

    // The drive of the slot becomes the application's current drive and recorder, and its
    // medium the medium of the project.
    void useDrive(pelk2::testsupport::FakeSlot slot) {
        const auto& engine = app->GetEngineManager();
        for (std::int32_t i = 0; i < engine->GetRecorderCount(); ++i) {
            const auto recorder = vorx::Ref<vorx::IRecorder>::adopt(engine->GetRecorder(i));
            if (readDeviceRecord(recorder.get())
                    .deviceName.find(pelk2::testsupport::CFakeDriveSet::product(slot)) !=
                std::string::npos) {
                app->SetCurrentRecorder(recorder);
                app->SetCurrentDrive(vorx::query<vorx::IDrive>(recorder.get(), vorx::kIdDrive));
                return;
            }
        }
        ADD_FAILURE() << "no recorder for " << pelk2::testsupport::CFakeDriveSet::product(slot);
    }

    mobiletest::CFakePhoneDevices devices{folder};
};

TEST_F(MobileBackupFlow, EachModeLeadsThroughItsPagesFromTheStartPageEntry) {
    CWxMainPage* const modePage = startFromEntry();
    ASSERT_NE(modePage, nullptr) << allMessages();
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(modePage, manager()->GetSelectModePage());
    EXPECT_EQ(manager()->GetCurrentPageKind(), mobilebackup::EPage::kSelectMode);
    auto* const modes = manager()->GetSelectModePanel();
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->IsShownOnScreen());
    // The mode page moves on by its buttons alone: Next is off, Back leads to the
    // start page.
    EXPECT_FALSE(isEnabled(wizard::kNext));
    EXPECT_EQ(window->GetHelpTopic(), "#210100");
    shoot("mobile-flow-mode");

    // A new backup goes straight to the settings page (page 3).
    chooseMode(*modes, false);
    ASSERT_TRUE(
        waitUpTo(5000, [&] { return current<CWxMainPage>() == manager()->GetSettingsPage(); }));
    EXPECT_EQ(manager()->GetCurrentPageKind(), mobilebackup::EPage::kCommonSettings);
    EXPECT_EQ(window->GetHelpTopic(), "#210300");
    auto* const settings = manager()->GetSettingsPanel();
    ASSERT_NE(settings, nullptr);
    // While the page looks for devices, the wizard's buttons wait with it.
    EXPECT_TRUE(waitUpTo(10000, [&] { return !settings->isBusy(); }));
    EXPECT_TRUE(waitUpTo(3000, [&] { return isEnabled(wizard::kBack); }));
    shoot("mobile-flow-settings");

    // The application's next disc of the job is the manager's step 3 (the parts are ready
    // again): with nothing planned the run has written everything and no disc follows.
    EXPECT_FALSE(app->NextDiscOfJob());
    EXPECT_EQ(manager()->GetState(), kelvat::CMobileBackupManager::kAllWritten);

    // Back returns to the mode page; the update goes by the insert-disc page
    // (page 2).
    ASSERT_TRUE(back());
    ASSERT_TRUE(waitUpTo(5000, [&] { return current<CWxMainPage>() == modePage; }));
    chooseMode(*modes, true);
    ASSERT_TRUE(
        waitUpTo(5000, [&] { return current<CManagedInsertDiscMobileBackupDlg>() != nullptr; }));
    EXPECT_EQ(manager()->GetCurrentPageKind(), mobilebackup::EPage::kInsertDisc);
    EXPECT_TRUE(manager()->IsUpdateMode());
    EXPECT_FALSE(isEnabled(wizard::kNext));
    // Back from the insert-disc page leads to the mode page again.
    ASSERT_TRUE(back());
    EXPECT_TRUE(waitUpTo(5000, [&] { return current<CWxMainPage>() == modePage; }));
}

// The write page asks for the next disc of a run in the drive that wrote the disc before, which
// still holds it until the user changes it: that disc holds a part already and is refused as
// not empty, and a blank is taken. Only the first disc of an update may be the last disc of the
// backup, continued.
TEST_F(MobileBackupFlow, TheNextDiscOfARunIsABlankNotTheDiscJustWritten) {
    ASSERT_NE(startFromEntry(), nullptr) << allMessages();
    chooseMode(*manager()->GetSelectModePanel(), false);
    ASSERT_TRUE(
        waitUpTo(5000, [&] { return current<CWxMainPage>() == manager()->GetSettingsPage(); }));
    // The first disc, a CD-R, was written and finished; the run goes on with its second.
    drives.drive(pelk2::testsupport::kBlankCdR).insertDisc(FakeDisc::recorded(Profile::cdR, 2000));
    useDrive(pelk2::testsupport::kBlankCdR);
    app->GetProjectState().discCurrent = 1;
    EXPECT_TRUE(manager()->RequiresEmptyDisc());

    statusflowtest::CReinsertDialogWatch watch;
    {
        CReinsertDlg written(*app, writestatus::insertModeFor(2, kMobileBackupProjectType),
                             nullptr);
        EXPECT_FALSE(written.Run()) << "the disc just written was taken for the next part";
        EXPECT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(written.GetReason(), kReasonDiscNotEmpty);
    }
    drives.drive(pelk2::testsupport::kBlankCdR).insertDisc(FakeDisc::blank(Profile::cdR));
    CReinsertDlg blank(*app, writestatus::insertModeFor(2, kMobileBackupProjectType), nullptr);
    const vorx::Ref<vorx::IDiscInfo> taken = blank.Run();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->IsEmpty());
    EXPECT_EQ(watch.seen.size(), 1u) << "a blank in the drive is taken without a question";
}

// A machine without recorders: the entry says why the backup cannot start and the start page
// stays, with its entries, instead of a mode page whose buttons lead nowhere.
class MobileBackupWithoutRecorder : public MobileBackupFlow {
protected:
    void SetUp() override {
        auto* const engine =
            dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
        ASSERT_NE(engine, nullptr);
        m_noDrives = std::make_unique<roadtest::SNoDrives>();
        engine->rescanDrives();
        ASSERT_EQ(engine->GetRecorderCount(), 0);
    }
    std::unique_ptr<roadtest::SNoDrives> m_noDrives;
};

TEST_F(MobileBackupWithoutRecorder, TheEntrySaysWhyAndTheStartPageStays) {
    ASSERT_TRUE(clickStartEntry("Backup", "Backup External Devices"));
    EXPECT_GE(waitForMessage("No compatible", 5000), 0) << allMessages();
    EXPECT_TRUE(waitUpTo(5000, [&] { return current<CSelectProjectTypeDlg>() != nullptr; }))
        << "the main window stayed on a page of the backup";
    EXPECT_EQ(current<CWxMainPage>(), nullptr);
    EXPECT_EQ(app->shown.size(), 1u) << allMessages();
    shoot("external-devices-backup");
    // The start page still answers: another entry of it starts its task.
    app->shown.clear();
    ASSERT_TRUE(clickStartEntry("Data", "New Disc"));
    EXPECT_TRUE(waitUpTo(5000, [&] { return current<CAddFilesAndDirsDlg>() != nullptr; }))
        << allMessages();
}

}  // namespace
