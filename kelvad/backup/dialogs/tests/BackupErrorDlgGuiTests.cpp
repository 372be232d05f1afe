// The backup error dialog as a real window in the program's own skin, driven through its
// events from inside its modal loop: each button's result, Escape and the close box, the path
// without trailing separators and shortened in its middle, the hidden ignore buttons, and Show
// Location asking a file manager of the test's own over a private session bus; with a
// screenshot.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "kelvad/backup/dialogs/BackupErrorDlg.h"
#include "kelvad/backup/dialogs/tests/BackupDialogsTestSupport.h"
#include "kelvad/util/tests/BusSupport.h"
#include "kelvad/util/tests/PeerSupport.h"
#include "vanto/core/System.h"

namespace {

using namespace dialogs_test;
using backupdialogs_test::whileModalEnded;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Runs CBackupErrorDlg through its modal loop and checks what the caller gets back. A test sets
// the texts first, then hands whileModalEnded two callbacks: the action blocks in DoModal, and the
// drive runs while the window is open, checks it and presses a button that ends it. A result the
// action stored is compared after the loop has returned. The fixture holds the skin the windows
// need, so it has to outlive the dialog in each test body. The Show Location test adds a second
// thread that plays the file manager, and its order of set-up and join matters.
constexpr char16_t kTitle[] = u"An error occurred while backing up";

class BackupErrorDlgTest : public ::testing::Test {
protected:
    // Runs after the test body has destroyed its dialog but before the fixture's members go, so
    // events still queued are handled while the skin exists.
    void TearDown() override { yieldToEvents(); }

    // GoogleTest builds a new fixture for each test, so each one starts with its own skin, made
    // before any dialog of the body.
    controlstest::CShippedSkin skin;
};

// The table of ways out is shared with the restore's error question; the two dialogs differ in the
// result of Ignore All, which is 5000 here.
TEST_F(BackupErrorDlgTest, EachWayOutGivesItsResult) {
    for (const backupdialogs_test::SWayOut& way : backupdialogs_test::errorQuestionWaysOut(5000)) {
        SCOPED_TRACE(way.name);
        // A new dialog for each way out, so that no result of the way before can be taken for this
        // one's.
        CBackupErrorDlg dialog(nullptr, kTitle);
        dialog.SetFileName(u"/home/anna/Dokumente/Steuer 2016.pdf");
        dialog.SetMessage(u"Permission denied");
        // 0 is not among the expected results (2, 3, 4, 5 and 5000), so a DoModal that did not
        // store its result fails the comparison below.
        int result = 0;
        EXPECT_TRUE(whileModalEnded<CBackupErrorDlg>(
            [&] { result = dialog.DoModal(); },
            [&](CBackupErrorDlg& shown) { backupdialogs_test::leaveBy(shown, way); }));
        EXPECT_EQ(result, way.result);
    }
}

TEST_F(BackupErrorDlgTest, ShowsThePathTheMessageAndTheButtonsByKey) {
    struct {
        const char16_t* given;
        const char* shown;
    } const paths[] = {
        {u"/home/anna/Data/", "/home/anna/Data"},
        {u"/home/anna/Data//", "/home/anna/Data"},
        {u"/home/anna/a.txt", "/home/anna/a.txt"},
        {u"/", "/"},
        {u"", ""},
    };
    // The table pins the limits of the trimming: two trailing separators go as well as one, while
    // the root "/" stays, since trimming it would leave no path.
    for (const auto& path : paths) {
        EXPECT_EQ(utf8(CBackupErrorDlg::DisplayPath(path.given)), path.shown);
    }

    CBackupErrorDlg dialog(nullptr, kTitle);
    // Ends in a separator on purpose: the label must come out one character shorter than the text
    // given to SetFileName.
    const std::u16string folder =
        u"/home/anna/Bilder/Urlaub 2016/Kroatien/Tag 3 – Plitvicer Seen/unsortiert/RAW/";
    dialog.SetFileName(folder);
    dialog.SetLocation(folder);
    dialog.SetMessage(
        u"The folder could not be read: Permission denied. It is left out of the backup "
        u"unless you try again.");
    EXPECT_TRUE(whileModalEnded<CBackupErrorDlg>(
        [&] { dialog.DoModal(); },
        [&](CBackupErrorDlg& shown) {
            EXPECT_EQ(utf8(shown.GetTitle()), utf8(std::u16string(kTitle)));
            EXPECT_EQ(utf8(shown.GetFileNameLabel()->GetLabel()), "File:");
            EXPECT_EQ(utf8(shown.GetFileNameText()->GetLabel()),
                      utf8(folder.substr(0, folder.size() - 1)));
            // With this style the control shortens only what it draws, and GetLabel still returns
            // the whole text. That is why the label above is compared with the full path and the
            // shortening is checked by the flag.
            EXPECT_TRUE(shown.GetFileNameText()->HasFlag(wxST_ELLIPSIZE_MIDDLE));
            // GetLabel keeps the "&" that marks the access key, so these comparisons cover the
            // keys too; Ignore All has none.
            EXPECT_EQ(utf8(shown.GetButton(CBackupErrorDlg::kRetryId)->GetLabel()), "&Retry");
            EXPECT_EQ(utf8(shown.GetButton(CBackupErrorDlg::kIgnoreId)->GetLabel()), "&Ignore");
            EXPECT_EQ(utf8(shown.GetButton(CBackupErrorDlg::kIgnoreAllId)->GetLabel()),
                      "Ignore All");
            EXPECT_EQ(utf8(shown.GetButton(CBackupErrorDlg::kAbortId)->GetLabel()), "&Abort");
            EXPECT_EQ(utf8(shown.GetButton(CBackupErrorDlg::kShowLocationId)->GetLabel()),
                      "&Show Location");
            // SetIgnoreAllowed has not been called here, so this also checks that ignoring is
            // offered by default.
            for (const int id : {CBackupErrorDlg::kRetryId, CBackupErrorDlg::kIgnoreId,
                                 CBackupErrorDlg::kIgnoreAllId, CBackupErrorDlg::kAbortId,
                                 CBackupErrorDlg::kShowLocationId}) {
                EXPECT_TRUE(shown.GetButton(id)->IsShown()) << id;
            }
            // Refresh only marks the window for painting and Update paints it at once; without
            // both the capture could show an unpainted window.
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            saveScreenshot(captureWindow(shown), "backup-error");
            // The press ends the dialog, so it comes after the checks and the screenshot.
            press(shown, CBackupErrorDlg::kAbortId);
        }));
}

TEST_F(BackupErrorDlgTest, WithoutIgnoringOnlyRetryAbortAndShowLocationAreOffered) {
    CBackupErrorDlg dialog(nullptr, kTitle);
    dialog.SetFileName(u"/media/usb/backup/Fotos.zubbak");
    dialog.SetMessage(u"No space left on device");
    // Set before DoModal; the drive then finds both ignore buttons hidden and the other three
    // still there.
    dialog.SetIgnoreAllowed(false);
    int result = 0;
    EXPECT_TRUE(whileModalEnded<CBackupErrorDlg>(
        [&] { result = dialog.DoModal(); },
        [&](CBackupErrorDlg& shown) {
            EXPECT_TRUE(shown.GetButton(CBackupErrorDlg::kRetryId)->IsShown());
            EXPECT_TRUE(shown.GetButton(CBackupErrorDlg::kAbortId)->IsShown());
            EXPECT_TRUE(shown.GetButton(CBackupErrorDlg::kShowLocationId)->IsShown());
            EXPECT_FALSE(shown.GetButton(CBackupErrorDlg::kIgnoreId)->IsShown());
            EXPECT_FALSE(shown.GetButton(CBackupErrorDlg::kIgnoreAllId)->IsShown());
            press(shown, CBackupErrorDlg::kRetryId);
        }));
    EXPECT_EQ(result, CBackupErrorDlg::kResultRetry);
}

TEST_F(BackupErrorDlgTest, ShowLocationAsksTheFileManagerForTheItemAndLeavesTheDialogOpen) {
    vanto::testing::TemporaryFolder root;
    // A bus of the test's own keeps the request away from the file manager of the desktop the test
    // runs on.
    const utiltest::CPrivateBus bus(root.path());
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
    // Has to be in place before the first press, because the dialog finds the session bus through
    // this variable.
    const utiltest::CScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // The spaces and the "#" are there for the URI: an unescaped "#" would begin a fragment and
    // cut the file name short.
    const std::filesystem::path file = root.path() / "Steuer #3 2016.pdf";
    std::ofstream(file) << "x";
    // The folder differs from run to run, so the expected URI is computed; the check for the
    // escaped name at the end pins the escaping itself.
    const std::string expected =
        vanto::getSystem()
            ->getUriFromPath(vanto::String::fromUTF8(file.string().c_str()))
            ->toASCIIString()
            .toStdString();

    utiltest::CFakeBusService first(bus.address(), "org.freedesktop.FileManager1",
                                    "org.freedesktop.FileManager1", "ShowItems");
    // The last fatal assertion before the thread starts. A failed ASSERT returns from the test,
    // and destroying a std::thread that has not been joined ends the whole program, so between
    // here and the join only EXPECT may be used.
    ASSERT_TRUE(first.owned());
    // The file manager answers on a thread of its own while the dialog waits for it.
    bool answered = false;
    // Answers two calls, one for each press. The && skips the second wait when the first fails, so
    // the flag is true only if both were answered.
    std::thread manager([&] { answered = first.answerOneCall() && first.answerOneCall(); });

    CBackupErrorDlg dialog(nullptr, kTitle);
    dialog.SetFileName(file.u16string());
    dialog.SetLocation(file.u16string());
    dialog.SetMessage(u"Input/output error");
    int result = 0;
    EXPECT_TRUE(whileModalEnded<CBackupErrorDlg>([&] { result = dialog.DoModal(); },
                                                 [&](CBackupErrorDlg& shown) {
                                                     press(shown, CBackupErrorDlg::kShowLocationId);
                                                     yieldToEvents();
                                                     EXPECT_TRUE(shown.IsModal())
                                                         << "Show Location leaves the dialog open";
                                                     // A second press shows that the button works again
                                                     // after an answered request.
                                                     press(shown, CBackupErrorDlg::kShowLocationId);
                                                     yieldToEvents();
                                                     EXPECT_TRUE(shown.IsModal());
                                                     press(shown, CBackupErrorDlg::kIgnoreId);
                                                 }));
    // Joined before the flag and the recorded call data are read, since the other thread writes
    // them.
    manager.join();
    EXPECT_TRUE(answered) << "both presses reached the file manager";
    EXPECT_EQ(result, CBackupErrorDlg::kResultIgnore);
    // D-Bus notation for an array of strings followed by one string: the URIs to show and the
    // start-up id.
    EXPECT_EQ(first.signature, "ass");
    // Two calls with one URI and one start-up id each give four strings: URIs at 0 and 2, ids at 1
    // and 3. The assertion keeps the indexes below in range.
    ASSERT_EQ(first.strings.size(), 4u);
    EXPECT_EQ(first.strings[0], expected);
    EXPECT_EQ(first.strings[2], expected);
    EXPECT_NE(expected.find("Steuer%20%233%202016.pdf"), std::string::npos) << expected;
    EXPECT_EQ(first.strings[1], "") << "no start-up id";
}

}  // namespace
