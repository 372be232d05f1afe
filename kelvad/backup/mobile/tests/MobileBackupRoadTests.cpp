// The backup of a phone onto discs as the user makes it, by clicks in the program's main window:
// the start page's entry, a new backup, the phone chosen in the settings page's device tree
// with its images and music, the scan, and three small CD-Rs written through the spanning
// insert and write pages; every disc carries the status file and all discs together hold the
// phone's images and music. Then two files change on the phone and one is added: the update's
// insert-disc page refuses an earlier disc of the backup and a disc of no backup, accepts the
// last disc, and just those three files are written onto the next disc. The phone is a fake
// MTP device of the device set, connected from the start; the CD-R drive's device path is a
// file that holds the blocks of the disc put in for the update, so that the program reads each
// disc's status file as it reads /dev/srN of a real drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/radiobut.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include "backupsyncerlib/BackupConfiguration.h"
#include "backupsyncerlib/CommonSettingsPanel.h"
#include "backupsyncerlib/MobileDevices.h"
#include "backupsyncerlib/SelectModePanel.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/backup/mobile/InsertDiscMobileBackupDlg.h"
#include "kelvad/backup/mobile/ManagedScanDlg.h"
#include "kelvad/backup/mobile/MobileBackupManager.h"
#include "kelvad/backup/mobile/MobileBackupPages.h"
#include "kelvad/backup/mobile/MobileBackupRules.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "kelvad/backup/mobile/tests/FakePhoneDevices.h"
#include "kelvad/datadisc/tests/DataDiscSpanningRoadSupport.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/WriteStatusForDiscSpanning.h"
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"
#include "vanto/core/URI.h"

namespace {

namespace stdfs = std::filesystem;
using pelk2::testsupport::CFakeDriveSet;
using pelk2::testsupport::kBlankCdR;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using statusflowtest::quoted;
using statusflowtest::runCommand;
using vanto::gui::win32::testing::yieldToEvents;

// -- Small CD-Rs --

// The CD family's capacities four times smaller than the spanning road's: an 80-minute CD-R
// holds about 3 MB, so that files of a few hundred KB span three discs. The other families
// keep the spanning road's sizes.
constexpr std::int64_t kCdDivisor = spanroad::kFamilyDivisors[0] * 4;

std::int64_t smallCapacity(std::int32_t type, std::int64_t hintSectors) {
    if (VORX_GetDiscTypeCategory(type) != 0) {
        return spanroad::shrunkCapacity(type, hintSectors);
    }
    return VORX_GetMaximumDiscCapacity(type,
                                       hintSectors < 0 ? hintSectors : hintSectors * kCdDivisor) /
           kCdDivisor;
}

// A blank CD-R of the small capacity.
FakeDisc smallBlankCdR() {
    FakeDisc disc = FakeDisc::blank(Profile::cdR);
    disc.capacity = static_cast<std::uint32_t>(smallCapacity(1, -1));
    return disc;
}

// -- The CD-R drive's device file --

// Made before the fake drives: the CD-R drive is attached with a file as its device path.
// A disc put in with a file store over that file is read through it by the program's own
// status-file reading.
class CCdRDeviceFile {
public:
    CCdRDeviceFile()
        : m_path(stdfs::path(::testing::TempDir()) /
                 ("mobile-road-cdr-" + std::to_string(::getpid()) + ".medium")) {
        CFakeDriveSet::setDevicePath(kBlankCdR, m_path.string());
    }
    ~CCdRDeviceFile() {
        CFakeDriveSet::setDevicePath(kBlankCdR, {});
        std::error_code ignored;
        stdfs::remove(m_path, ignored);
    }
    CCdRDeviceFile(const CCdRDeviceFile&) = delete;
    CCdRDeviceFile& operator=(const CCdRDeviceFile&) = delete;

    const stdfs::path& devicePath() const { return m_path; }

private:
    stdfs::path m_path;
};

// A disc as it came out of the drive: its description and its blocks.
struct SWrittenDisc {
    FakeDisc disc;
    std::vector<std::uint8_t> blocks;
};

// While it lives, the main window is pictured once while the write page writes (the write
// runs on the page's worker; the timer fires in whatever loop the GUI thread runs meanwhile,
// also the page's own while it prepares a disc).
class CWritingPicture : public wxTimer {
public:
    using PageFinder = std::function<CManagedWriteStatusForDiscSpanning*()>;
    CWritingPicture(PageFinder page, std::function<void()> shoot)
        : m_page(std::move(page)), m_shoot(std::move(shoot)) {
        Start(20);
    }
    ~CWritingPicture() override { Stop(); }
    CWritingPicture(const CWritingPicture&) = delete;
    CWritingPicture& operator=(const CWritingPicture&) = delete;

    void Notify() override {
        CManagedWriteStatusForDiscSpanning* const page = m_page();
        if (taken || !page || !page->IsWriting()) {
            return;
        }
        // Some of the disc written first.
        if (++m_ticks >= 5) {
            taken = true;
            m_shoot();
        }
    }

    bool taken = false;

private:
    PageFinder m_page;
    std::function<void()> m_shoot;
    int m_ticks = 0;
};

// -- The phone --

// One file of the phone: its folder on the phone, its name, its size and the seed of its
// bytes.
struct SPhoneFile {
    std::string folder;
    std::string name;
    std::size_t bytes;
    std::uint32_t seed;
};

// When the phone's files were made, and the step their seed moves their modification time by
// (framework microseconds): a file that changes gets a new seed, and so a later time.
constexpr std::int64_t kPhoneTime = 1'765'000'000'000'000;
constexpr std::int64_t kSecond = 1'000'000;

// The phone's storage as the fake device set reads it (objects.txt and the data files), and
// the same tree of the chosen kinds (images and music) below expected for the comparison with
// the discs.
void writePhone(const stdfs::path& phone, const stdfs::path& expected,
                const std::vector<SPhoneFile>& files) {
    stdfs::create_directories(phone / "data");
    std::ofstream objects(phone / "objects.txt");
    objects << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t500000000\n";
    std::map<std::string, std::string> folders;
    for (const SPhoneFile& file : files) {
        if (folders.emplace(file.folder, "d" + std::to_string(folders.size() + 1)).second) {
            objects << folders[file.folder] << "\ts1\tfolder\t" << file.folder << "\t-\t-\t-\t-\n";
        }
    }
    std::error_code ignored;
    stdfs::remove_all(expected, ignored);
    int id = 0;
    for (const SPhoneFile& file : files) {
        const std::string object = "f" + std::to_string(++id);
        const bool music = file.name.ends_with(".mp3");
        const bool image = file.name.ends_with(".jpg");
        const char* const format = music ? "Mp3" : image ? "Jfif" : "Text";
        objects << object << '\t' << folders[file.folder] << "\tfile\t" << file.name << '\t'
                << file.name << '\t' << format << '\t' << file.bytes << "\t-\t" << kPhoneTime
                << '\t' << kPhoneTime + file.seed * kSecond << "\t-\n";
        statusflowtest::writePatternFile(phone / "data" / object, file.bytes, file.seed);
        if (music || image) {
            statusflowtest::writePatternFile(
                expected / "Internal storage" / file.folder / file.name, file.bytes, file.seed);
        }
    }
}

// -- The road --

class MobileBackupRoad : protected CCdRDeviceFile,
                         public ::testing::Test,
                         public roadtest::CRoadFlow {
protected:
    MobileBackupRoad() {
        m_shotPrefix = "mobile-road";
        InstallStatusPages(*app);
        InstallMobileBackupPages(*app);
        // The program's temporary files, where the splitter copies the phone's files.
        for (const SGuiStep& step : app->MakeGuiSequence().start) {
            if (std::string_view(step.name) == "temporary files") {
                EXPECT_TRUE(step.run());
            }
        }
        drives.drive(kBlankCdR).insertDisc(smallBlankCdR());
    }
    ~MobileBackupRoad() override {
        window->ClearPages();
        yieldToEvents();
    }

    kelvat::CMobileBackupManager* manager() const {
        return dynamic_cast<kelvat::CMobileBackupManager*>(
            app->FindWxProjectManager(kMobileBackupProjectType).get());
    }

    // The start page's entry and the mode button.
    bool startWithMode(bool update) {
        if (!clickStartEntry("Backup", "Backup External Devices")) {
            return false;
        }
        if (!waitUpTo(10000, [&] { return current<CWxMainPage>() != nullptr; }) || !manager()) {
            ADD_FAILURE() << "no mode page: " << allMessages();
            return false;
        }
        backupsyncerlib::CSelectModePanel* const modes = manager()->GetSelectModePanel();
        insertpagestest::click(update ? *modes->getUpdateBackupButton()
                                      : *modes->getNewBackupButton());
        yieldToEvents();
        return true;
    }

    // A click on a toggle or radio button, as the button reports it.
    template <typename Button>
    static void press(Button& button, wxEventType type) {
        button.SetValue(true);
        wxCommandEvent event(type, button.GetId());
        event.SetEventObject(&button);
        event.SetInt(1);
        button.GetEventHandler()->ProcessEvent(event);
    }

    // On the settings page of a new backup: the phone chosen in the device tree with its
    // images and music, then Next.
    bool choosePhoneImagesAndMusic() {
        backupsyncerlib::CCommonSettingsPanel* const settings = manager()->GetSettingsPanel();
        const auto phoneRoot =
            vanto::newObject<vanto::CURI>(vanto::String("wpd:///#mtp:04e8:6860:R58M"));
        if (!waitUpTo(20000, [&] {
                return !settings->isBusy() && settings->getTree()->findItem(*phoneRoot).IsOk();
            })) {
            ADD_FAILURE() << "the phone is not in the device tree";
            return false;
        }
        EXPECT_TRUE(settings->getTree()->selectUri(phoneRoot.get()));
        press(*settings->getSelectedTypesRadio(), wxEVT_RADIOBUTTON);
        for (wxToggleButton* const button :
             {static_cast<wxToggleButton*>(settings->getImagesButton()),
              static_cast<wxToggleButton*>(settings->getMusicButton())}) {
            if (!button->GetValue()) {
                press(*button, wxEVT_TOGGLEBUTTON);
            }
        }
        yieldToEvents();
        shoot("mobile-road-settings");
        return next();
    }

    // From the scan to the spanning insert page with the blank CD-R chosen; the page.
    CManagedInsertAndOptionsForDiscSpanning* scanToInsertPage() {
        auto* const page = waitForPage<CManagedInsertAndOptionsForDiscSpanning>(60000);
        if (!page) {
            CManagedScanDlg* const scan = current<CManagedScanDlg>();
            shoot("mobile-road-scan-stopped");
            ADD_FAILURE() << "the scan did not lead on: " << allMessages() << " scan page "
                          << (scan ? scan->GetScanResult() : -1);
            return nullptr;
        }
        if (page->GetImageFileBox()->IsShown() && page->GetImageFileBox()->GetValue()) {
            check(*page->GetImageFileBox(), false);
        }
        EXPECT_EQ(chooseDrive(kBlankCdR), kStateAccepted) << allMessages();
        return page;
    }

    // The disc in the CD-R drive as it is now.
    SWrittenDisc takeDisc() {
        const FakeDisc disc = drives.drive(kBlankCdR).disc();
        std::uint32_t blocks = 0;
        for (const auto& track : disc.tracks) {
            blocks = std::max(blocks, track.start + track.length);
        }
        return {disc, drives.drive(kBlankCdR).readBlocks(0, blocks)};
    }

    // Puts the disc into the CD-R drive over its device file.
    void putIn(const SWrittenDisc& written) {
        {
            std::ofstream out(devicePath(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(written.blocks.data()),
                      static_cast<std::streamsize>(written.blocks.size()));
        }
        drives.drive(kBlankCdR).insertDisc(
            written.disc,
            std::make_unique<platform::scsi::fake::CFileStore>(devicePath().string()));
    }

    // Next on the insert page, then the discs written until the manager has finished (a
    // fresh small blank for every next disc, the written discs kept); whether it finished.
    // With a picture, the main window is pictured while the first disc is written.
    bool writeDiscs(spanroad::CNextDiscAnswer& answer, std::vector<SWrittenDisc>& written,
                    const char* picture = nullptr) {
        answer.blank = smallBlankCdR;
        answer.beforeInsert = [&](int) { written.push_back(takeDisc()); };
        // The first disc is written slowly enough to be pictured while it is written.
        if (picture) {
            drives.drive(kBlankCdR).setRealWriteTime(std::chrono::milliseconds(150));
        }
        CWritingPicture writing(
            [this, picture]() -> CManagedWriteStatusForDiscSpanning* {
                return picture ? current<CManagedWriteStatusForDiscSpanning>() : nullptr;
            },
            [this, picture] {
                shoot(picture);
                drives.drive(kBlankCdR).setRealWriteTime({});
            });
        if (!next()) {
            ADD_FAILURE() << "Next cannot be clicked on the insert page";
            return false;
        }
        if (!waitForPage<CManagedWriteStatusForDiscSpanning>()) {
            return false;
        }
        const bool done = waitUpTo(120000, [&] {
            return manager()->GetState() == kelvat::CMobileBackupManager::kFinished ||
                   manager()->GetState() == kelvat::CMobileBackupManager::kAllWritten;
        });
        drives.drive(kBlankCdR).setRealWriteTime({});
        waitUpTo(20000, [&] { return isEnabled(wizard::kNext) || isEnabled(wizard::kBack); });
        answer.keepWritten();
        written.push_back(takeDisc());
        EXPECT_TRUE(done) << "state " << manager()->GetState() << ": " << allMessages();
        EXPECT_TRUE(!picture || writing.taken) << "no picture of a disc being written";
        return done;
    }

    // What the run's messages and the manager tell (for a failure's text).
    std::string facts() {
        std::ostringstream out;
        out << "state " << manager()->GetState() << ", " << manager()->GetOperations().size()
            << " operations, splitter " << manager()->GetSplitter().GetTotalSize() << " bytes in "
            << manager()->GetSplitter().GetFileCount() << " files: " << allMessages();
        for (const CMobileBackupOperation& operation : manager()->GetOperations()) {
            out << "\n  " << operation.GetKind() << " "
                << operation.GetSource()->toString().toStdString() << " -> "
                << operation.GetPath().toStdString();
        }
        return out.str();
    }

    // The files of a disc image extracted below into (with the status file); their paths.
    static std::set<std::string> extract(const stdfs::path& image, const stdfs::path& into) {
        std::error_code ignored;
        stdfs::remove_all(into, ignored);
        stdfs::create_directories(into);
        const statusflowtest::SCommandResult result =
            runCommand("xorriso -osirrox on -indev " + quoted(image) + " -extract / " +
                       quoted(into) + " 2>&1");
        EXPECT_EQ(result.status, 0) << result.output;
        std::set<std::string> files;
        for (const std::string& name : roadtest::walk(into)) {
            if (name.back() != '/') {
                files.insert(name);
            }
        }
        return files;
    }

    // Every disc holds the status file; all discs' other files together are the expected tree
    // (diff -r), each file on one disc only.
    void expectDiscsHold(const std::vector<stdfs::path>& images, const stdfs::path& expected,
                         const std::string& name) {
        const stdfs::path together = folder / (name + "-together");
        std::error_code ignored;
        stdfs::remove_all(together, ignored);
        stdfs::create_directories(together);
        std::map<std::string, int> discsOf;
        for (std::size_t disc = 0; disc < images.size(); ++disc) {
            const stdfs::path into = folder / (name + "-disc-" + std::to_string(disc + 1));
            std::set<std::string> files = extract(images[disc], into);
            EXPECT_EQ(files.erase("zubsync.cfg"), 1u)
                << "disc " << disc + 1 << " holds no status file";
            stdfs::remove(into / "zubsync.cfg", ignored);
            for (const std::string& file : files) {
                ++discsOf[file];
            }
            const statusflowtest::SCommandResult copied =
                runCommand("cp -a " + quoted(into) + "/. " + quoted(together));
            EXPECT_EQ(copied.status, 0) << copied.output;
        }
        for (const auto& [file, count] : discsOf) {
            EXPECT_EQ(count, 1) << file << " is on " << count << " discs";
        }
        const statusflowtest::SCommandResult diff =
            runCommand("diff -r " + quoted(expected) + " " + quoted(together) + " 2>&1");
        EXPECT_EQ(diff.status, 0) << diff.output;
    }

    // While the road runs, the engine reads the small capacities.
    spanroad::CShrunkDiscTypes small{*app, &smallCapacity};
    // The phone of the device set, connected.
    mobiletest::CFakePhoneDevices devices{folder};
    const stdfs::path& phone = devices.phone;
};

TEST_F(MobileBackupRoad, APhonesImagesAndMusicSpanThreeDiscsAndTheUpdateAddsWhatChanged) {
    if (!spanroad::discToolsPresent()) {
        GTEST_SKIP() << "xorriso, isoinfo or 7z missing";
    }
    ASSERT_TRUE(small.bound);
    std::vector<SPhoneFile> files = {
        {"DCIM", "IMG_0001.jpg", 900 * 1024, 1}, {"DCIM", "IMG_0002.jpg", 800 * 1024, 2},
        {"DCIM", "IMG_0003.jpg", 750 * 1024, 3}, {"DCIM", "IMG_0004.jpg", 700 * 1024, 4},
        {"DCIM", "IMG_0005.jpg", 650 * 1024, 5}, {"Music", "first.mp3", 900 * 1024, 6},
        {"Music", "second.mp3", 800 * 1024, 7},  {"Music", "third.mp3", 750 * 1024, 8},
        {"Documents", "notes.txt", 2000, 9},
    };
    writePhone(phone, folder / "expected", files);

    // -- A new backup: three discs --
    ASSERT_TRUE(startWithMode(false));
    ASSERT_TRUE(
        waitUpTo(5000, [&] { return current<CWxMainPage>() == manager()->GetSettingsPage(); }));
    ASSERT_TRUE(choosePhoneImagesAndMusic());
    ASSERT_NE(scanToInsertPage(), nullptr);
    // The scan leaves the text file out.
    EXPECT_EQ(manager()->GetOperations().size(), 8u) << facts();
    spanroad::CNextDiscAnswer answer(drives, kBlankCdR, Profile::cdR, folder / "discs");
    std::vector<SWrittenDisc> written;
    ASSERT_TRUE(writeDiscs(answer, written, "mobile-writing")) << facts();
    ASSERT_EQ(answer.images.size(), 3u) << ::testing::PrintToString(answer.requests) << facts();
    expectDiscsHold(answer.images, folder / "expected", "new");

    // -- The phone changes: two files differ, one is new --
    files[0].seed = 11;
    files[5].bytes = 400 * 1024;
    files[5].seed = 16;
    files.push_back({"DCIM", "IMG_0006.jpg", 300 * 1024, 21});
    writePhone(phone, folder / "expected-after", files);
    writePhone(folder / "changed-phone", folder / "changed", {files[0], files[5], files.back()});

    // -- The update: only the last disc of the backup is taken --
    ASSERT_TRUE(startWithMode(true));
    auto* const insert = waitForPage<CManagedInsertDiscMobileBackupDlg>();
    ASSERT_NE(insert, nullptr) << allMessages();
    const auto mediumText = [&] { return insert->GetMediumLabel()->GetLabel().utf8_string(); };
    struct SRefused {
        const char* what;
        std::int32_t reason;
        const char* text;
    };
    // An earlier disc of the backup, and a data CD of no backup.
    statusflowtest::writeTree(folder / "foreign", {{"letter.txt", "not a backup\n"}});
    const stdfs::path foreignIso =
        statusflowtest::makeIso(folder / "foreign", folder / "foreign.iso");
    std::ifstream foreignFile(foreignIso, std::ios::binary);
    const SWrittenDisc foreign{statusflowtest::recordedFrom(Profile::cdR, foreignIso),
                               {std::istreambuf_iterator<char>(foreignFile), {}}};
    const std::pair<SRefused, const SWrittenDisc*> refused[] = {
        {{"the second disc", mobilebackup::kReasonNotLastDisc,
          "The CD-R is not the last disc of the previous mobile backup."},
         &written[1]},
        {{"a data CD", mobilebackup::kReasonNoStatusFile, "The CD-R is not a mobile backup disc."},
         &foreign},
    };
    bool chosen = false;
    for (const auto& [expected, disc] : refused) {
        SCOPED_TRACE(expected.what);
        putIn(*disc);
        if (!chosen) {
            EXPECT_EQ(chooseDrive(kBlankCdR, kStateRejected), kStateRejected);
            chosen = true;
        }
        EXPECT_TRUE(waitUpTo(10000,
                             [&] {
                                 return insert->GetState() == kStateRejected &&
                                        insert->GetReason() == expected.reason;
                             }))
            << "state " << insert->GetState() << " reason " << insert->GetReason();
        EXPECT_TRUE(waitUpTo(3000, [&] { return mediumText() == expected.text; })) << mediumText();
        EXPECT_FALSE(isEnabled(wizard::kNext));
    }
    putIn(written[2]);
    EXPECT_TRUE(waitUpTo(10000, [&] { return insert->GetState() == kStateAccepted; }))
        << "state " << insert->GetState() << " reason " << insert->GetReason() << ": "
        << mediumText();
    EXPECT_TRUE(waitUpTo(3000, [&] { return isEnabled(wizard::kNext); }));
    ASSERT_TRUE(next());
    // The settings are those of the backup on the disc.
    ASSERT_TRUE(
        waitUpTo(5000, [&] { return current<CWxMainPage>() == manager()->GetSettingsPage(); }));
    backupsyncerlib::CCommonSettingsPanel* const settings = manager()->GetSettingsPanel();
    EXPECT_TRUE(waitUpTo(20000, [&] { return !settings->isBusy(); }));
    EXPECT_TRUE(manager()->GetConfiguration()->checkValid());
    ASSERT_TRUE(waitUpTo(5000, [&] { return isEnabled(wizard::kNext); }));
    ASSERT_TRUE(next());
    drives.drive(kBlankCdR).insertDisc(smallBlankCdR());
    ASSERT_NE(scanToInsertPage(), nullptr);
    EXPECT_EQ(manager()->GetOperations().size(), 3u) << facts();
    spanroad::CNextDiscAnswer more(drives, kBlankCdR, Profile::cdR, folder / "update");
    std::vector<SWrittenDisc> added;
    ASSERT_TRUE(writeDiscs(more, added)) << facts();
    ASSERT_EQ(more.images.size(), 1u) << facts();
    expectDiscsHold(more.images, folder / "changed", "update");
}

}  // namespace
