// The scan page of the mobile backup in the main window: the syncer's scan of a folder shown
// item by item, the result texts of every way a scan ends, the page going on by itself when
// there is something to back up, and going back stopping a running scan.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backupsyncerlib/BackupConfiguration.h"
#include "kelvad/animation/Animation.h"
#include "kelvad/backup/mobile/ManagedScanDlg.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "sync/FolderSync/SyncOperation.h"
#include "sync/FolderSync/SyncOperationCursor.h"
#include "sync/MediaSync/SyncDestinationConfiguration.h"
#include "vanto/core/Signal.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace {

using insertpagestest::waitUpTo;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
namespace stdfs = std::filesystem;

vanto::P<vanto::IURI> uriOf(const std::string& text) {
    vanto::P<vanto::IURI> uri;
    vanto::newURIFromString(uri, vanto::String::fromUTF8Bytes(text));
    return uri;
}

vanto::P<vanto::IURI> folderUri(const stdfs::path& path) {
    return uriOf("file://" + path.string() + "/");
}

// A worker in place of the syncer's thread: it answers the start with its code, or reports
// its items from a thread of its own and ends with its result and operations.
class CScriptedThread final : public vanto::CObject, public BackupSync::IMediaSyncerThread {
public:
    // Any value but 0 makes scan return it at once: no thread starts and the listener hears
    // nothing.
    std::int32_t startAnswer = 0;
    // What getLastResult gives after a full run; a cancelled run gives UserAbort instead.
    std::int32_t result = 0;
    // Set the items before the scan starts, because the worker walks them without a lock.
    std::vector<std::string> items;
    // Handed out as it stands; left null, the scan has found nothing to do.
    vanto::P<FolderSync::ISyncOperationCursor> operations;
    // The worker waits after its items until released (or cancelled).
    std::atomic<bool> hold{false};
    // Counts the runs the listener ended by answering false. It is atomic because the worker
    // raises it while the test reads it.
    std::atomic<int> answersFalse{0};

    // The signal starts set because no scan is running yet; isRunning is simply its opposite.
    CScriptedThread() : m_idle(vanto::createSignal()) { m_idle->set(); }
    // hold is cleared before the join: a held worker whose listener keeps answering true would
    // otherwise never leave its loop, and the join would wait forever.
    ~CScriptedThread() override {
        hold = false;
        if (m_worker.joinable()) {
            m_worker.join();
        }
    }
    vanto::P<vanto::ISignal> getIdleSignal() override { return m_idle; }
    bool isRunning() override { return !m_idle->isSet(); }
    vanto::P<MediaSync::CSyncConfiguration> getConfiguration() override { return nullptr; }
    // Starts the worker and returns 0 while it runs. An object serves one started scan, since
    // assigning to m_worker while it is still joinable ends the program; the table test therefore
    // makes a new object for each case.
    std::int32_t scan(bool, BackupSync::IMediaSyncerThreadListener* listener) override {
        if (startAnswer != 0) {
            return startAnswer;
        }
        // Reset before the thread exists. Done later, it could wipe out the set of a worker that
        // has already finished, and the object would look busy for good.
        m_idle->reset();
        // The worker calls the listener after scan has returned, so it captures a counted pointer
        // of its own instead of the bare argument.
        vanto::P<BackupSync::IMediaSyncerThreadListener> kept(listener);
        m_worker = std::thread([this, kept] {
            bool cancelled = false;
            for (const std::string& item : items) {
                // The listener's answer is the way to cancel: false ends the run, and the
                // remaining items are not reported.
                if (!kept->onOperationStart(-1, -1, MediaSync::kScanEntryKind,
                                            vanto::String::fromUTF8Bytes(item), vanto::String())) {
                    cancelled = true;
                    ++answersFalse;
                    break;
                }
            }
            // While held, the worker asks for progress every 5 ms. A cancel shows up as a false
            // answer to such a call, so a silent wait here would never notice it.
            while (hold && !cancelled) {
                if (!kept->onOperationProgress(0, 0)) {
                    cancelled = true;
                    ++answersFalse;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // The order matters: the result is stored first, then the signal is set, then the end
            // is reported. Whoever wakes on the signal or gets onFinished thus reads the final
            // result.
            m_result = cancelled ? MediaSync::MediaSyncResult::UserAbort : result;
            m_idle->set();
            kept->onFinished(0);
        });
        return 0;
    }
    vanto::P<FolderSync::ISyncOperationCursor> getSyncOperations() override { return operations; }
    // Nothing is carried out here: a fixed code is returned and the listener is not used.
    std::int32_t executeSyncOperations(bool, BackupSync::IMediaSyncerThreadListener*) override {
        return 9;
    }
    std::int32_t getLastResult() override { return m_result; }

private:
    vanto::P<vanto::ISignal> m_idle;
    std::thread m_worker;
    std::atomic<std::int32_t> m_result{0};
};

// A page of the flow before and after the scan page.
class CPlainPage final : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// A cursor with a single copy operation, enough for the page to go on. The two files need not
// exist, because the scripted worker hands the cursor over without touching them.
vanto::P<FolderSync::ISyncOperationCursor> oneCopy() {
    const auto cursor = vanto::newObject<FolderSync::CSyncOperationCursor>();
    cursor->add(vanto::newObject<FolderSync::CSyncOperation>(uriOf("file:///phone/a.jpg").get(),
                                                             uriOf("file:///backup/a.jpg").get(),
                                                             FolderSync::SyncOperationType::Copy)
                    .get());
    return cursor;
}

// The window with a configuration that is valid from the start: a source folder, a device name and
// a destination for images. The process id in the folder's name keeps test processes running side
// by side apart.
class ManagedScanGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    ManagedScanGui() {
        m_folder = stdfs::temp_directory_path() / ("mobile-scan-" + std::to_string(::getpid()));
        stdfs::create_directories(m_folder / "phone" / "DCIM");
        stdfs::create_directories(m_folder / "backup");
        configuration = vanto::newObject<backupsyncerlib::CBackupConfiguration>();
        configuration->setSourceFolder(folderUri(m_folder / "phone").get(), false);
        configuration->setDeviceName(vanto::String("Phone"));
        configuration->addDestination(
            MediaSync::createDestinationConfiguration(
                MediaSync::kProfileImages, folderUri(m_folder / "backup" / "Pictures").get())
                .get());
    }
    ~ManagedScanGui() override {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the test program.
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }

    // The page (with a plain page before and after it) shown; the factory makes its worker.
    void show(CManagedScanDlg::ThreadFactory factory = {}, bool newBackup = true) {
        // Builds pages 0 and 2 as plain ones and page 1 as the scan page. An empty factory leaves
        // the page to its own worker, which scans the real folder.
        for (int i = 0; i < 3; ++i) {
            if (i == 1) {
                pages.push_back(std::make_unique<CManagedScanDlg>(*app, configuration, factory));
                page = dynamic_cast<CManagedScanDlg*>(pages.back().get());
                // Records true when the page is entered and false when it is left. The mode is set
                // on entry, before the texts that depend on it are needed, and newBackup is
                // captured by value, so another mode takes another handler.
                page->SetPageChangedHandler([this, newBackup](IMainPage* shown, bool) {
                    changes.push_back(shown != nullptr);
                    if (shown) {
                        page->SetNewBackupMode(newBackup);
                    }
                    return true;
                });
            } else {
                pages.push_back(std::make_unique<CPlainPage>());
            }
            window->AddPage(pages.back().get());
        }
        // The scan page is entered from page 0 as in the flow, so that there is a page to go back
        // to.
        window->ShowPage(0, true);
        yieldToEvents();
        window->ShowPage(1, true);
        yieldToEvents();
    }
    // The file holds nothing but the letter p, so a scan that picks it as an image goes by its
    // name and not by its content.
    void photo(const std::string& name, std::size_t size = 2000) {
        std::ofstream(m_folder / "phone" / "DCIM" / name, std::ios::binary)
            << std::string(size, 'p');
    }
    std::string itemText() const { return page->GetItemText().utf8_string(); }
    std::string frameText() const { return page->GetItemFrameText().utf8_string(); }
    // The frame text is checked too, so that the wait lasts until the result is shown. For a code
    // without a text, such as 12, this stays false, because the frame keeps its scanning text.
    bool scanEnded() { return !page->IsScanning() && frameText() != "Currently scanning:"; }

    // Shared with the page: a change a test makes here, such as an empty device name, counts from
    // the next scan on.
    vanto::P<backupsyncerlib::CBackupConfiguration> configuration;
    // Not owned; the page belongs to pages.
    CManagedScanDlg* page = nullptr;
    std::vector<bool> changes;
    stdfs::path m_folder;
};

TEST_F(ManagedScanGui, TheScanOfAFolderShowsItsItemsAndGoesOnWhenThereIsSomethingToBackUp) {
    // At 10 ms or more for each item, 150 pictures keep the scan visible for at least 1.5 s, time
    // enough for the checks on the running state below.
    for (int i = 0; i < 150; ++i) {
        photo("IMG_" + std::to_string(1000 + i) + ".jpg");
    }
    show();
    EXPECT_EQ(page->GetDescriptionText().utf8_string(),
              "Scanning the mobile device for new data...");
    EXPECT_EQ(changes, std::vector<bool>{true});
    // The items arrive as local paths while the scan runs (each is shown for 10 ms at least).
    ASSERT_TRUE(waitUpTo(5000, [&] { return itemText().rfind(m_folder.string(), 0) == 0; }))
        << itemText();
    EXPECT_EQ(frameText(), "Currently scanning:");
    EXPECT_TRUE(page->IsScanning());
    EXPECT_FALSE(window->GetWizardButton(wizard::kNext)->IsEnabled());
    EXPECT_TRUE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    const wxImage shot = captureWindow(*window);
    saveScreenshot(shot, "mobile-scan");
    {
        // The flow began on a page below the title bar, not on the start page: the footer's
        // picture still stands below the page, and none of it beside the page.
        const wxRect place = page->GetRect();
        // The colours are read halfway between the window's left edge and the page, which needs a
        // margin there: with the page at x 40, column 20 is read.
        ASSERT_GT(place.x, 0);
        const auto colourAt = [&](int y) {
            const int x = place.x / 2;
            return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
        };
        const wxColour beside = colourAt(place.y + place.height / 2);
        // Compares every fourth row of the lower half with the colour at mid-height. A page at y
        // 100 with height 400 is read at rows 300, 304 and so on up to 496.
        for (int y = place.y + place.height / 2; y < place.GetBottom(); y += 4) {
            ASSERT_EQ(colourAt(y), beside) << "y " << y;
        }
    }
    // Something to back up: the page goes on by itself, and the manager gets the operations.
    ASSERT_TRUE(waitUpTo(20000, [&] { return window->GetCurrentPageIndex() == 2; }));
    EXPECT_EQ(page->GetScanResult(), 0);
    const auto operations = page->GetOperations();
    ASSERT_TRUE(operations);
    // At least one operation for each picture; further ones are allowed.
    EXPECT_GE(operations->getCount(), 150);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ManagedScanGui, NothingNewShowsTheTextOfTheMode) {
    // A new backup of a phone without pictures; then the same folder again once its one
    // picture is recorded as backed up.
    show({}, true);
    ASSERT_TRUE(waitUpTo(10000, [&] { return scanEnded(); }));
    EXPECT_EQ(frameText(), "Result:");
    EXPECT_EQ(itemText(),
              "There were no files to back up from the device. There were no files of the "
              "selected type.");
    EXPECT_TRUE(page->IsShowingDone());
    EXPECT_EQ(window->GetCurrentPageIndex(), 1);
    EXPECT_FALSE(window->GetWizardButton(wizard::kNext)->IsEnabled());

    // Leaving the page and entering it again starts a new scan, which now finds this picture and
    // moves on to page 2.
    photo("IMG_1.jpg");
    window->ShowPage(0, false);
    yieldToEvents();
    window->ShowPage(1, true);
    ASSERT_TRUE(waitUpTo(10000, [&] { return window->GetCurrentPageIndex() == 2; }));
    // The scan recorded the picture in the configuration: in an update nothing is left to do.
    window->ShowPage(1, false);
    // Replaces the handler from show, which would set the new-backup mode again on entry. It has
    // to be in place before page 1 is next entered, and it no longer adds to changes.
    page->SetPageChangedHandler([this](IMainPage* shown, bool) {
        if (shown) {
            page->SetNewBackupMode(false);
        }
        return true;
    });
    window->ShowPage(0, false);
    yieldToEvents();
    window->ShowPage(1, true);
    ASSERT_TRUE(waitUpTo(10000, [&] { return scanEnded(); }));
    // Again nothing to copy, as in the first scan, but update mode words it differently.
    EXPECT_EQ(itemText(), "Your backup is already up to date.");
    saveScreenshot(captureWindow(*window), "mobile-scan-up-to-date");
}

TEST_F(ManagedScanGui, EveryEndOfAScanShowsItsText) {
    struct Case {
        const char* what;
        std::int32_t startAnswer;
        std::int32_t result;
        bool valid;
        bool noWorker;
        const char* frame;
        const char* text;
    };
    // startAnswer and result go to the scripted worker, valid decides the device name, and
    // noWorker makes the factory return null. The codes the cases end with all differ, so a result
    // left by the case before cannot satisfy the wait below.
    const Case cases[] = {
        {"invalid configuration", 0, 0, false, false,
         "Error:", "The backup configuration is missing or invalid."},
        {"no worker", 0, 0, true, true, "Error:", "Could not start the scan process."},
        {"no syncer", 13, 0, true, false, "Error:", "Could not create the Syncer component."},
        {"already running", 15, 0, true, false, "Error:", "The scanner is already running."},
        {"device gone", 0, 10, true, false,
         "Error:", "The device has been disconnected or suspended."},
        {"source gone", 0, 5, true, false,
         "Error:", "The source does not exist anymore. Maybe the device was disconnected?"},
        {"full", 0, 11, true, false, "Error:",
         "There is not enough space in the target directory. Please delete some files and try "
         "again."},
        {"cancelled", 0, 8, true, false, "Result:", "Scan was canceled."},
        // A code without a text leaves the page as the scan left it.
        {"code 12", 0, 12, true, false, "Currently scanning:", "/phone/x.jpg"},
    };
    // The factory reads this variable at the time of the call, so a case can swap the worker
    // without building a new page. It is still null when show first enters the page, so that first
    // scan finds no worker.
    vanto::P<CScriptedThread> next;
    show([&](backupsyncerlib::CBackupConfiguration*) -> vanto::P<BackupSync::IMediaSyncerThread> {
        return next;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->ShowPage(0, false);
        yieldToEvents();
        next = c.noWorker ? nullptr : vanto::newObject<CScriptedThread>();
        if (next) {
            next->startAnswer = c.startAnswer;
            next->result = c.result;
            // One item is enough: code 12 has to leave its path on the page.
            next->items = {"file:///phone/x.jpg"};
        }
        // Set on each turn, so the empty name that makes the first case invalid does not carry
        // over to the next.
        configuration->setDeviceName(vanto::String(c.valid ? "Phone" : ""));
        window->ShowPage(1, true);
        // A start answer other than 0 is itself the result: "already running" ends with 15.
        // Without a worker 14 is expected, with an invalid configuration 1 although its result
        // column says 0, and otherwise the worker's result, such as 10 for "device gone".
        ASSERT_TRUE(waitUpTo(5000, [&] {
            return !page->IsScanning() && page->GetScanResult() == (c.startAnswer ? c.startAnswer
                                                                    : c.noWorker  ? 14
                                                                    : c.valid     ? c.result
                                                                                  : 1);
        }));
        yieldToEvents();
        EXPECT_EQ(frameText(), c.frame);
        EXPECT_EQ(itemText(), c.text);
        // A cancelled scan is framed as a result, and code 12 keeps the scanning frame, so neither
        // counts as a failure.
        EXPECT_EQ(page->IsShowingFailure(), std::string(c.frame) == "Error:");
        EXPECT_EQ(window->GetCurrentPageIndex(), 1);
        EXPECT_FALSE(page->GetOperations());
    }
    // Operations found: the page goes on, and the manager can take them.
    window->ShowPage(0, false);
    // Start answer and result stay 0, and the last case left the device name valid, so the
    // operations alone make the difference here.
    next = vanto::newObject<CScriptedThread>();
    next->operations = oneCopy();
    window->ShowPage(1, true);
    ASSERT_TRUE(waitUpTo(5000, [&] { return window->GetCurrentPageIndex() == 2; }))
        << page->GetScanResult() << " " << frameText() << " " << itemText();
    ASSERT_TRUE(page->GetOperations());
    EXPECT_EQ(page->GetOperations()->getCount(), 1);
}

TEST_F(ManagedScanGui, GoingBackStopsTheScanAndItsLateEndIsIgnored) {
    vanto::P<CScriptedThread> worker = vanto::newObject<CScriptedThread>();
    // The page shows this URI without its scheme and device part, with %20 as a space and the
    // slashes as backslashes.
    worker->items = {"wpd:///Internal%20storage/DCIM/IMG_1.jpg#mtp:04e8:6860:R58M"};
    // Without the hold the scan could end by itself before the page is left, and there would be
    // nothing to stop.
    worker->hold = true;
    show([&](backupsyncerlib::CBackupConfiguration*) -> vanto::P<BackupSync::IMediaSyncerThread> {
        return worker;
    });
    ASSERT_TRUE(waitUpTo(5000, [&] { return itemText() == "Internal storage\\DCIM\\IMG_1.jpg"; }));
    const auto before = std::chrono::steady_clock::now();
    window->ShowPage(0, false);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_LT(waited, std::chrono::seconds(2));
    // Checked before any further events are handled: leaving the page has itself waited for the
    // worker to stop.
    EXPECT_TRUE(worker->getIdleSignal()->isSet());
    // hold is still true, so a false answer from the listener is what ended the worker.
    EXPECT_GE(worker->answersFalse.load(), 1);
    EXPECT_EQ(page->GetScanResult(), MediaSync::MediaSyncResult::UserAbort);
    // The worker's end arrives after the page was left: it changes nothing.
    yieldToEvents();
    // The last item is still there and not the text of a cancelled scan.
    EXPECT_EQ(itemText(), "Internal storage\\DCIM\\IMG_1.jpg");
    EXPECT_EQ(window->GetCurrentPageIndex(), 0);
}

// The fake phone of the folder-backed device set, served as "wpd" URIs while it lives: one
// storage with folders of pictures; connected until pulled out.
class CFakePhone {
public:
    explicit CFakePhone(int pictures) {
        // Not const, because mkdtemp writes the generated name over the X characters in this
        // buffer.
        std::string folder =
            (std::filesystem::temp_directory_path() / "tw-scan-phone-XXXXXX").string();
        m_folder = ::mkdtemp(folder.data());
        const std::string phone = m_folder + "/phone";
        stdfs::create_directories(phone + "/data");
        // Written as device.off, not device.txt; the phone joins the set through attach at the
        // end, once its files are complete.
        std::ofstream(phone + "/device.off")
            << "id=mtp:04e8:6860:R58M\nname=Phone\nmanufacturer=Quill\ntype=3\nserial=R58M\n";
        std::ofstream objects(phone + "/objects.txt");
        objects << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t5000\n";
        // Ten pictures a folder: the scan goes back to the phone for every folder.
        for (int i = 0; i < pictures; ++i) {
            // Picture 27 belongs to folder d2, shown as Day2, whose line was written at picture
            // 20. A folder's line thus stands before those of its pictures; 400 pictures make 40
            // folders.
            const std::string folderId = "d" + std::to_string(i / 10);
            if (i % 10 == 0) {
                objects << folderId << "\ts1\tfolder\tDay" << i / 10 << "\t-\t-\t-\t-\n";
            }
            const std::string id = "f" + std::to_string(i);
            // The 5 is the length of the content written on the next line; change the two
            // together.
            objects << id << "\t" << folderId << "\tfile\tIMG_" << i << ".jpg\t-\tJfif\t5\t-\n";
            std::ofstream(phone + "/data/" + id) << "12345";
        }
        // Closed here so that the buffered lines are in the file before the device set is made.
        objects.close();
        set = vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(m_folder);
        imaging = vanto::newObject<vanto::imaging::win32::CImaging>(set);
        // The test addresses the storage by its name, Internal%20storage, and not by its id s1.
        imaging->setUseNameUris(true);
        vanto::getFileSystemManager()->addFileSystem(imaging.get());
        set->attach("phone");
    }
    // Undone in reverse: the file system leaves the manager first, then the imaging object and the
    // set are let go, and the folder they work on is deleted last.
    ~CFakePhone() {
        vanto::getFileSystemManager()->removeFileSystem(imaging.get());
        imaging = nullptr;
        set = nullptr;
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
    }
    // A copy would take the file system out of the manager and delete the folder a second time.
    CFakePhone(const CFakePhone&) = delete;
    CFakePhone& operator=(const CFakePhone&) = delete;

    vanto::P<vanto::imaging::win32::fake::CFakeDeviceSet> set;
    vanto::P<vanto::imaging::win32::CImaging> imaging;

private:
    std::string m_folder;
};

TEST(ManagedScanDevice, APhonePulledDuringTheScanEndsWithItsResultText) {
    // Declared before the window, so it is destroyed after it: the page is gone before the phone's
    // file system leaves the manager.
    CFakePhone phone(400);
    insertpagestest::CInsertWindow bedWindow;
    auto& pages = bedWindow.pages;
    const auto configuration = vanto::newObject<backupsyncerlib::CBackupConfiguration>();
    // The part after # is the id from the phone's description file and has to match it.
    configuration->setSourceFolder(uriOf("wpd:///Internal%20storage/#mtp:04e8:6860:R58M").get(),
                                   false);
    configuration->setDeviceName(vanto::String("Phone"));
    const stdfs::path backup =
        stdfs::temp_directory_path() / ("mobile-pulled-" + std::to_string(::getpid()));
    configuration->addDestination(MediaSync::createDestinationConfiguration(
                                      MediaSync::kProfileImages, folderUri(backup).get())
                                      .get());
    pages.push_back(std::make_unique<CPlainPage>());
    bedWindow.window->AddPage(pages.back().get());
    pages.push_back(std::make_unique<CManagedScanDlg>(*bedWindow.app, configuration));
    auto* const page = dynamic_cast<CManagedScanDlg*>(pages.back().get());
    bedWindow.window->AddPage(page);
    bedWindow.window->ShowPage(0, true);
    yieldToEvents();
    bedWindow.window->ShowPage(1, true);
    // Waits for an item's path to appear, so that the phone is pulled while the scan is under way
    // and not before it has begun.
    ASSERT_TRUE(waitUpTo(8000, [&] { return page->GetItemText().utf8_string().size() > 3; }))
        << page->GetItemText().utf8_string();
    // Pulled out while its pictures are being scanned.
    phone.set->detach("phone");
    ASSERT_TRUE(waitUpTo(15000, [&] { return page->GetItemFrameText() == "Error:"; }))
        << page->GetItemFrameText().utf8_string() << ": " << page->GetItemText().utf8_string();
    const std::int32_t result = page->GetScanResult();
    // Either code is accepted for a phone that vanishes mid-scan; the text is then compared with
    // the one for the code that came.
    EXPECT_TRUE(result == MediaSync::MediaSyncResult::MissingVolume ||
                result == MediaSync::MediaSyncResult::SourceNotExists)
        << result;
    EXPECT_EQ(page->GetItemText(), CManagedScanDlg::GetScanErrorText(result));
    EXPECT_TRUE(page->IsShowingFailure());
    EXPECT_FALSE(page->GetOperations());
    saveScreenshot(captureWindow(*bedWindow.window), "mobile-scan-device-pulled");
    std::error_code ignored;
    // The folder may not exist, as this test does not create it; remove_all does not treat that as
    // an error.
    stdfs::remove_all(backup, ignored);
}

}  // namespace
