// The insert-disc page of a backup's update in the main window over the fake drives: the
// status file the page reads from the disc decides. A disc without one, with one that is not
// valid, or one of the backup's earlier discs is refused with its text and Next stays off; the
// last disc is accepted with its free space measured, and its configuration goes to the
// manager once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/stattext.h>

#include "backupsyncerlib/BackupConfiguration.h"
#include "kelvad/animation/Animation.h"
#include "kelvad/backup/mobile/InsertDiscMobileBackupDlg.h"
#include "kelvad/backup/mobile/MobileBackupRules.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "platform/scsi/fake/FakeMmcDrive.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/URI.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::entryOf;
using insertpagestest::waitUpTo;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kDvdPlusRwWithData;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
namespace stdfs = std::filesystem;

enum class EStatus { none, invalid, earlier, last };

class InsertDiscMobileBackupGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    InsertDiscMobileBackupGui() {
        m_folder = stdfs::temp_directory_path() / ("mobile-insert-" + std::to_string(::getpid()));
        stdfs::create_directories(m_folder / "phone");
        stdfs::create_directories(m_folder / "backup");
        // The page stands after a page of the flow, as it does in a backup's update.
        pages.push_back(std::make_unique<CMainPage>());
        window->AddPage(pages.back().get());
        pages.push_back(std::make_unique<CManagedInsertDiscMobileBackupDlg>(
            *app, [this](vorx::IDiscInfo* disc) {
                ++reads;
                return disc ? configurationOf(status) : nullptr;
            }));
        page = dynamic_cast<CManagedInsertDiscMobileBackupDlg*>(pages.back().get());
        window->ShowPage(window->AddPage(page), true);
        yieldToEvents();
    }
    ~InsertDiscMobileBackupGui() override {
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }

    // A configuration as the status file of the kind would give it.
    vanto::P<backupsyncerlib::CBackupConfiguration> configurationOf(EStatus kind) const {
        if (kind == EStatus::none) {
            return nullptr;
        }
        auto configuration = vanto::newObject<backupsyncerlib::CBackupConfiguration>();
        if (kind == EStatus::invalid) {
            return configuration;
        }
        const auto folder = [](const stdfs::path& path) {
            return vanto::newObject<vanto::CURI>(vanto::String("file://") +
                                                 vanto::String(path.string().c_str()) +
                                                 vanto::String("/"));
        };
        configuration->setSourceFolder(folder(m_folder / "phone").get(), false);
        configuration->setDeviceName(vanto::String("Phone"));
        configuration->addDestination(
            vanto::newObject<MediaSync::CSyncDestinationConfiguration>(
                vanto::String(".*\\.jpg"), folder(m_folder / "backup"), 0, 0)
                .get());
        configuration->setMediaNumber(kind == EStatus::last ? 3 : 2);
        configuration->setLastMedium(kind == EStatus::last);
        return configuration;
    }

    bool nextEnabled() const { return window->GetWizardButton(wizard::kNext)->IsEnabled(); }
    std::string mediumText() const { return page->GetMediumLabel()->GetLabel().utf8_string(); }

    // The slot's drive chosen, and the verdict with its reason waited for.
    void choose(pelk2::testsupport::FakeSlot slot, std::int32_t state, std::int32_t reason) {
        const int entry = entryOf(*page->GetDriveList(), slot);
        ASSERT_GE(entry, 0);
        chooseEntry(*page->GetDriveList(), entry);
        EXPECT_TRUE(waitUpTo(
            8000, [&] { return page->GetState() == state && page->GetReason() == reason; }))
            << "state " << page->GetState() << " reason " << page->GetReason();
        yieldToEvents();
    }

    CManagedInsertDiscMobileBackupDlg* page = nullptr;
    EStatus status = EStatus::none;
    int reads = 0;

private:
    stdfs::path m_folder;
};

TEST_F(InsertDiscMobileBackupGui, OnlyTheLastDiscOfTheBackupIsAcceptedAndEachOtherDiscHasItsText) {
    struct SCase {
        EStatus status;
        std::int32_t reason;
        const char* text;
    };
    const SCase refused[] = {
        {EStatus::none, mobilebackup::kReasonNoStatusFile,
         "The DVD+RW is not a mobile backup disc."},
        {EStatus::invalid, mobilebackup::kReasonInvalidStatusFile,
         "The DVD+RW is not a mobile backup disc."},
        {EStatus::earlier, mobilebackup::kReasonNotLastDisc,
         "The DVD+RW is not the last disc of the previous mobile backup."},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.text);
        status = c.status;
        choose(kDvdPlusRwWithData, kStateRejected, c.reason);
        EXPECT_EQ(mediumText(), c.text);
        EXPECT_FALSE(nextEnabled());
        EXPECT_EQ(page->GetFreeSpace(), -1);
        if (c.status == EStatus::earlier) {
            window->Raise();
            yieldToEvents();
            saveScreenshot(captureWindow(*window), "mobile-insert-earlier-disc");
        }
    }
    // A refused disc is read again while it stays in the drive.
    const int before = reads;
    EXPECT_TRUE(waitUpTo(3000, [&] { return reads > before + 1; }));

    // The last disc, a CD-R whose session is open: accepted, its free space measured, Next
    // enabled.
    status = EStatus::last;
    FakeDisc open = FakeDisc::recorded(Profile::cdR, 2000);
    open.status = platform::scsi::fake::DiscStatus::appendable;
    drives.drive(kBlankCdR).insertDisc(open);
    choose(kBlankCdR, kStateAccepted, mobilebackup::kReasonLastDisc);
    EXPECT_TRUE(nextEnabled());
    EXPECT_GT(page->GetFreeSpace(), 0);
    window->Raise();
    waitUpTo(3000, [&] {
        return !page->GetAnimation()->IsRunning() || page->GetAnimation()->IsLooping();
    });
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "mobile-insert-last-disc");
    // The accepted disc is not read again.
    const int accepted = reads;
    for (int i = 0; i < 10; ++i) {
        wxMilliSleep(100);
        yieldToEvents();
    }
    EXPECT_EQ(reads, accepted);

    // Its configuration goes to the manager once.
    const vanto::P<backupsyncerlib::CBackupConfiguration> taken = page->TakeConfiguration();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->isLastMedium());
    EXPECT_FALSE(page->TakeConfiguration());
}

TEST_F(InsertDiscMobileBackupGui, ABlankDiscIsRefusedAsEmptyWithoutReadingAStatusFile) {
    status = EStatus::last;
    drives.drive(kBlankCdR).insertDisc(FakeDisc::blank(Profile::cdR));
    choose(kBlankCdR, kStateRejected, kReasonDiscEmpty);
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(nextEnabled());
}

// A last disc that is closed takes nothing more: it is accepted, and the update is written to
// new discs (no free space, no recorder handed over).
TEST_F(InsertDiscMobileBackupGui, AClosedLastDiscIsAcceptedWithoutFreeSpace) {
    status = EStatus::last;
    drives.drive(kBlankCdR).insertDisc(FakeDisc::recorded(Profile::cdR, 2000));
    choose(kBlankCdR, kStateAccepted, mobilebackup::kReasonNoFreeSpace);
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(page->GetFreeSpace(), -1);
    EXPECT_FALSE(app->GetCurrentRecorder());
}

}  // namespace
