// The data disc as a user makes it, by clicks from the start page: the compilation put
// together by the add dialog and a drop, edited with New Folder, Rename and Remove, then
// written to an ISO file through the options and image options pages, onto a blank DVD+R with
// verification, and to an image file on a machine without any recorder. What was written is
// read back by outside tools and compared with the sources.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kelvad/datadisc/tests/DataDiscRoadSupport.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "platform/desktop/tests/DbusTestBed.h"
#include "vorx/engine/EngineManager.h"

namespace roadtest {
namespace {

using pelk2::testsupport::kBlankDvdR;
using pelk2::testsupport::kEmptyDrive;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

class DataDiscRoad : public ::testing::Test, public CRoadFlow {
protected:
    // The compilation of every road, made on the page by the user's steps: a folder and two
    // files through the add dialog, a folder and a large file dropped (the size and the
    // fits-on panel follow), a new folder named by its label edit, a file renamed and two
    // removed. The page afterwards; what the disc must hold is in files and tree.
    CAddFilesAndDirsDlg* compile() {
        const stdfs::path src = source({{"photos/a.txt", "first photo note\n"},
                                        {"photos/trip/b.txt", "second photo note\n"},
                                        {"photosphere.txt", "a sibling of the folder\n"},
                                        {"readme.txt", "read me first\n"}});
        statusflowtest::writePatternFile(src / "photos" / "scan.bin", 2 * 1024 * 1024, 3);
        statusflowtest::writePatternFile(src / "drop" / "pattern.bin", 300 * 1024, 7);
        statusflowtest::writeTree(src / "drop", {{"deep/inner.txt", "dropped deep\n"}});
        // A large file the disc never gets: the user drops it, sees it no longer fits on a
        // CD and removes it again. Its blocks are never read, so it is sparse.
        const stdfs::path huge = folder / "big" / "huge.bin";
        stdfs::create_directories(huge.parent_path());
        std::ofstream(huge, std::ios::binary).close();
        stdfs::resize_file(huge, 900ull * 1024 * 1024);

        CAddFilesAndDirsDlg* const page = startFromStartPage();
        if (!page) {
            return nullptr;
        }
        EXPECT_TRUE(page->GetEntries().empty());
        shoot("datadisc-road-empty");
        const double emptyBar = barValue();
        const std::string emptyCaption = sizeCaption();

        // Add: two selections while the dialog stays open.
        EXPECT_TRUE(
            addAll(*page, {{src / "photos"}, {src / "readme.txt", src / "photosphere.txt"}}));
        EXPECT_EQ(rowNames(*page),
                  (std::vector<std::string>{"photos", "photosphere.txt", "readme.txt"}));
        const std::string addedCaption = sizeCaption();
        EXPECT_NE(addedCaption, emptyCaption);
        EXPECT_GE(barValue(), emptyBar);
        const std::vector<std::string> smallFits = fitsOn();
        EXPECT_TRUE(!recorders || !smallFits.empty()) << "a few megabytes fit on every family";
        shoot("datadisc-road-added");

        // A drop of a folder and of the large file.
        EXPECT_TRUE(dropOn(*page, {src / "drop", huge}));
        EXPECT_EQ(rowNames(*page), (std::vector<std::string>{"drop", "photos", "huge.bin",
                                                             "photosphere.txt", "readme.txt"}));
        EXPECT_GT(barValue(), emptyBar);
        const std::vector<std::string> largeFits = fitsOn();
        EXPECT_TRUE(!recorders || largeFits.size() < smallFits.size())
            << "900 MB fit on fewer families than a few megabytes";
        EXPECT_NE(sizeCaption(), addedCaption);
        shoot("datadisc-road-dropped");

        // New Folder, named by the user in its label edit.
        press(*page, addfilesids::kNewFolder);
        EXPECT_TRUE(typeLabel(*page, "Empty Folder"));
        // Rename the read-me file by the Rename button.
        selectRows(*page, {"readme.txt"});
        press(*page, addfilesids::kRename);
        EXPECT_TRUE(typeLabel(*page, "notes.txt"));
        shoot("datadisc-road-renamed");
        // Remove the large file and the sibling; the question is answered Yes.
        selectRows(*page, {"huge.bin", "photosphere.txt"});
        {
            pagetest::CDialogAnswer<CDontShowAgainDlgSmall> yes(
                [](CDontShowAgainDlgSmall& question) { question.OnYes(); });
            press(*page, addfilesids::kRemove);
            EXPECT_EQ(yes.seen, 1) << "Remove asks first";
        }
        EXPECT_EQ(rowNames(*page),
                  (std::vector<std::string>{"drop", "Empty Folder", "photos", "notes.txt"}));
        EXPECT_EQ(fitsOn(), smallFits) << "without the large file it fits where it did";
        shoot("datadisc-road-compiled");

        files = {{"photos/a.txt", src / "photos/a.txt"},
                 {"photos/scan.bin", src / "photos/scan.bin"},
                 {"photos/trip/b.txt", src / "photos/trip/b.txt"},
                 {"notes.txt", src / "readme.txt"},
                 {"drop/pattern.bin", src / "drop/pattern.bin"},
                 {"drop/deep/inner.txt", src / "drop/deep/inner.txt"}};
        tree = {"Empty Folder/",    "drop/",        "drop/deep/",       "drop/deep/inner.txt",
                "drop/pattern.bin", "notes.txt",    "photos/",          "photos/a.txt",
                "photos/scan.bin",  "photos/trip/", "photos/trip/b.txt"};
        return page;
    }

    // What the outside tools read of the image: its tree and its files.
    void expectImageHoldsTheCompilation(const stdfs::path& image) {
        ASSERT_TRUE(stdfs::exists(image));
        EXPECT_TRUE(passesIsovfy(image));
        EXPECT_EQ(isoinfoTree(image), tree);
        EXPECT_EQ(xorrisoTree(image), tree);
        EXPECT_TRUE(extractsAs(image, folder / "extracted", files, tree));
    }

    std::map<std::string, stdfs::path> files;
    std::set<std::string> tree;
    // The fits-on panel names the families of the recorders: without one it names none.
    bool recorders = true;
};

// A private desktop whose notification daemon is python-dbusmock's, there before the program
// starts, as the user's desktop is.
struct SDesktop {
    SDesktop()
        : desktopFolder(stdfs::temp_directory_path() /
                        ("tw-road-desktop-" + std::to_string(::getpid()))),
          bed(TW_DBUS_BED, desktopFolder) {}
    ~SDesktop() {
        std::error_code ignored;
        stdfs::remove_all(desktopFolder, ignored);
    }
    stdfs::path desktopFolder;
    CDbusTestBed bed;
};

class DataDiscRoadOnADesktop : public SDesktop, public DataDiscRoad {};

TEST_F(DataDiscRoadOnADesktop, ToAnIsoFileWithTheCompletionNotice) {
    ASSERT_TRUE(bed.ready());
    ASSERT_NE(compile(), nullptr) << allMessages();
    // While the image is written the user works in another program: it holds the focus from
    // the moment the user clicks Next on the image options page.
    const vanto::gui::win32::testing::CInputLock input;
    COtherProgramInFront other;
    ASSERT_TRUE(other.Focused());
    wxTimer keepFocus;
    keepFocus.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { other.TakeFocus(); });
    keepFocus.Start(20);
    EXPECT_TRUE(waitUpTo(5000, [&] { return !window->IsActive(); }));
    const stdfs::path target = folder / "out" / "road.iso";
    ASSERT_NE(writeIsoFile(target), nullptr);
    ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
    keepFocus.Stop();
    shoot("datadisc-road-written");
    expectImageHoldsTheCompilation(target);
    // The program was not in front: the notice of the finished image reached the desktop's
    // notification daemon.
    const std::string notices = bed.waitForLog("notifications.log", "Notify");
    EXPECT_NE(notices.find("saved successfully"), std::string::npos) << notices;
}

TEST_F(DataDiscRoad, ToAVerifiedDvdPlusR) {
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    ASSERT_NE(compile(), nullptr) << allMessages();
    auto* const options = nextUntil<CInsertAndOptionsPage>(2);
    ASSERT_NE(options, nullptr) << allMessages();
    // The image file box may be on from an earlier image of the run: the disc is wanted.
    if (options->GetImageFileBox()->IsShown() && options->GetImageFileBox()->GetValue()) {
        check(*options->GetImageFileBox(), false);
    }
    ASSERT_EQ(chooseDrive(kBlankDvdR), kStateAccepted) << allMessages();
    ASSERT_TRUE(toggleOption(writeoptions::kOptionVerify, true));
    shoot("datadisc-road-dvd-options");
    before = app->shown.size();
    ASSERT_TRUE(next());
    ASSERT_NE(waitForPage<CWriteStatusDlg>(), nullptr);
    ASSERT_GE(outcome("recorded and verified successfully"), 0) << allMessages();
    shoot("datadisc-road-dvd-written");
    const stdfs::path medium = folder / "medium.img";
    ASSERT_TRUE(drives.saveMedium(kBlankDvdR, medium));
    expectImageHoldsTheCompilation(medium);
}

// While it lives, this thread and the threads it starts are refused what the file modes refuse,
// the superuser too: the right to write into any folder is taken from the effective set.
class CFileModesHold {
public:
    CFileModesHold() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_held = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~CFileModesHold() {
        if (m_held) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }
    CFileModesHold(const CFileModesHold&) = delete;
    CFileModesHold& operator=(const CFileModesHold&) = delete;
    bool Held() const { return m_held || ::geteuid() != 0; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_held = false;
};

// An image file into a folder the user may not write into: the message names the file and the
// system's reason, and the progress bar stays where the work stopped.
TEST_F(DataDiscRoad, IntoAReadOnlyFolderTheMessageNamesTheFileAndTheReason) {
    ASSERT_NE(compile(), nullptr) << allMessages();
    const stdfs::path locked = folder / "locked";
    stdfs::create_directories(locked);
    stdfs::permissions(locked, stdfs::perms::owner_read | stdfs::perms::owner_exec |
                                   stdfs::perms::group_read | stdfs::perms::group_exec);
    const CFileModesHold modes;
    ASSERT_TRUE(modes.Held());
    const stdfs::path target = locked / "road.iso";
    CWriteStatusDlg* const page = writeIsoFile(target);
    ASSERT_NE(page, nullptr) << allMessages();
    const int told = outcome("road.iso");
    ASSERT_GE(told, 0) << allMessages();
    const std::string& message = app->shown[static_cast<std::size_t>(told)];
    EXPECT_NE(message.find(target.string()), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_FALSE(shownMessage("saved successfully")) << allMessages();
    EXPECT_LT(page->GetProgressBar()->GetPos(), 100);
    EXPECT_FALSE(stdfs::exists(target));
    shoot("readonly-target-error");
    stdfs::permissions(locked, stdfs::perms::owner_all);

    // "Go back" leads to the compilation to choose another target: the title bar names the
    // data disc's task, not the image file of the run that failed.
    wxCommandEvent back(wxEVT_MENU, 1018);
    wxQueueEvent(window, back.Clone());
    ASSERT_TRUE(waitUpTo(5000, [&] { return current<CAddFilesAndDirsDlg>() != nullptr; }));
    const std::string task = app->ExpandString(vanto::String(u"%PROJECTTYPE%")).toStdString();
    EXPECT_EQ(task.find("Disc Image"), std::string::npos) << task;
    EXPECT_FALSE(app->IsWritingToImage());
}

// The shipped program on a machine without recorders: no fake drive is registered.
class DataDiscRoadWithoutDrives : public DataDiscRoad {
protected:
    void SetUp() override {
        auto* const engine =
            dynamic_cast<vorx::engine::CEngineManager*>(app->GetEngineManager().get());
        ASSERT_NE(engine, nullptr);
        m_noDrives = std::make_unique<SNoDrives>();
        engine->rescanDrives();
        ASSERT_EQ(engine->GetDriveCount(), 0);
        recorders = false;
    }
    std::unique_ptr<SNoDrives> m_noDrives;
};

TEST_F(DataDiscRoadWithoutDrives, ToAnImageFileOnly) {
    ASSERT_NE(compile(), nullptr) << allMessages();
    const stdfs::path target = folder / "out" / "nodrive.iso";
    ASSERT_NE(writeIsoFile(target), nullptr) << allMessages();
    ASSERT_GE(outcome("saved successfully"), 0) << allMessages();
    expectImageHoldsTheCompilation(target);
}

}  // namespace
}  // namespace roadtest
