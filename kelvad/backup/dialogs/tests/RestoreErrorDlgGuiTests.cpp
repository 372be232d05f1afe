// The restore's error question as a real window in the program's own skin, driven through its
// events from inside its modal loop: each button's result, Escape and the close box, the path
// shortened in its middle, "Other Location..." hidden without a location, asking the save
// dialog for a file and the folder browser for a folder, a cancelled choice keeping the
// question open; with a screenshot.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/stattext.h>

#include <vector>

#include "kelvad/backup/dialogs/RestoreBackupErrorDlg.h"
#include "kelvad/backup/dialogs/tests/BackupDialogsTestSupport.h"
#include "kelvad/dialogs/BrowseFolderDialog.h"
#include "kelvad/filedialog/FileDialogRequests.h"

namespace {

using namespace dialogs_test;
using backupdialogs_test::whileModalEnded;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using Dlg = CRestoreBackupErrorDlg;

// Checks the restore's error question and the replacement path it can bring back. Tests fill the
// dialog, run it through whileModalEnded and compare the result once the modal loop is over.
// Whether a location was set decides if another one can be chosen, and its flag decides how: a
// file goes to the chooser callback, which the tests replace, and a folder to a real folder
// browser that runs as a second modal loop inside the first. An empty choice or a cancelled
// browser must leave the question open with its old location. The fixture keeps the skin alive
// beyond each dialog and handles leftover events first.
class RestoreErrorDlgTest : public ::testing::Test {
protected:
    void TearDown() override { yieldToEvents(); }

    controlstest::CShippedSkin skin;
};

TEST_F(RestoreErrorDlgTest, EachWayOutGivesItsResult) {
    // 5100 is this dialog's result for Ignore All; the other ways out give the same results as in
    // the backup's dialog.
    for (const backupdialogs_test::SWayOut& way : backupdialogs_test::errorQuestionWaysOut(5100)) {
        SCOPED_TRACE(way.name);
        Dlg dialog(nullptr);
        dialog.SetFileText(u"/home/anna/Restore/Steuer 2016.pdf");
        dialog.SetMessage(u"Permission denied");
        // No way out gives 0, so a result that was not stored is noticed.
        int result = 0;
        EXPECT_TRUE(
            whileModalEnded<Dlg>([&] { result = dialog.DoModal(); },
                                 [&](Dlg& shown) { backupdialogs_test::leaveBy(shown, way); }));
        EXPECT_EQ(result, way.result);
    }
}

TEST_F(RestoreErrorDlgTest, ShowsThePathTheMessageAndTheButtonsByKey) {
    Dlg dialog(nullptr);
    const std::u16string path =
        u"/home/anna/Bilder/Urlaub 2016/Kroatien/Tag 3 – Plitvicer Seen/unsortiert/RAW/"
        u"IMG_4711.CR2";
    dialog.SetFileText(path);
    // The shown text and the location are set separately. The location makes "Other Location..."
    // appear among the buttons below, and true says that it is a file.
    dialog.SetLocation(path, true);
    dialog.SetMessage(
        u"The file could not be written: No space left on device. Make room on the target or "
        u"choose another location for it.");
    EXPECT_TRUE(whileModalEnded<Dlg>(
        [&] { dialog.DoModal(); },
        [&](Dlg& shown) {
            EXPECT_EQ(utf8(shown.GetTitle()), "An error occurred while restoring");
            EXPECT_EQ(utf8(shown.GetFileLabel()->GetLabel()), "File:");
            // The control keeps the whole path as its label and shortens only the drawing, which
            // the flag on the next line stands for.
            EXPECT_EQ(utf8(shown.GetFileText()->GetLabel()), utf8(path));
            EXPECT_TRUE(shown.GetFileText()->HasFlag(wxST_ELLIPSIZE_MIDDLE));
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kRetryId)->GetLabel()), "&Retry");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kIgnoreId)->GetLabel()), "&Ignore");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kIgnoreAllId)->GetLabel()), "Ignore All");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kOtherLocationId)->GetLabel()),
                      "&Other Location...");
            EXPECT_EQ(utf8(shown.GetButton(Dlg::kAbortId)->GetLabel()), "&Abort");
            // The default item is the button that Enter presses, here Retry.
            EXPECT_EQ(shown.GetDefaultItem(), shown.GetButton(Dlg::kRetryId));
            for (const int id : {Dlg::kRetryId, Dlg::kIgnoreId, Dlg::kIgnoreAllId,
                                 Dlg::kOtherLocationId, Dlg::kAbortId}) {
                EXPECT_TRUE(shown.GetButton(id)->IsShown()) << id;
            }
            // Forces the window to paint before it is captured.
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            saveScreenshot(captureWindow(shown), "restore-error");
            press(shown, Dlg::kAbortId);
        }));
}

// SetLocation is left out on purpose: setting the shown text alone must not bring the button.
TEST_F(RestoreErrorDlgTest, AnErrorWithoutALocationOffersNoOtherLocation) {
    Dlg dialog(nullptr);
    dialog.SetFileText(u"/home/anna/Restore/");
    dialog.SetMessage(u"Read-only file system");
    EXPECT_TRUE(whileModalEnded<Dlg>([&] { dialog.DoModal(); },
                                     [&](Dlg& shown) {
                                         EXPECT_FALSE(
                                             shown.GetButton(Dlg::kOtherLocationId)->IsShown());
                                         EXPECT_TRUE(shown.GetButton(Dlg::kRetryId)->IsShown());
                                         press(shown, Dlg::kRetryId);
                                     }));
}

TEST_F(RestoreErrorDlgTest, OtherLocationForAFileAsksTheSaveDialog) {
    Dlg dialog(nullptr);
    dialog.SetFileText(u"/media/usb/Steuer 2016.pdf");
    dialog.SetLocation(u"/media/usb/Steuer 2016.pdf", true);
    dialog.SetMessage(u"Read-only file system");
    std::vector<kelvat::SFileRequest> requests;
    // One answer for each press, taken from the front: the empty text stands for a cancelled save
    // dialog, the second is the chosen path. Another press in the drive needs another answer here.
    std::vector<std::u16string> answers = {u"", u"/home/anna/Steuer 2016.pdf"};
    // Stands in for the save dialog, so no second window opens. It captures by reference and
    // therefore works on the lists of this test.
    dialog.SetFileChooser([&](const kelvat::SFileRequest& request) {
        requests.push_back(request);
        const std::u16string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    int result = 0;
    EXPECT_TRUE(whileModalEnded<Dlg>(
        [&] { result = dialog.DoModal(); },
        [&](Dlg& shown) {
            press(shown, Dlg::kOtherLocationId);
            yieldToEvents();
            EXPECT_TRUE(shown.IsModal()) << "a cancelled save dialog keeps the question";
            // The cancelled choice must not have replaced the location with the empty answer.
            EXPECT_EQ(utf8(shown.GetLocation()), "/media/usb/Steuer 2016.pdf");
            // This time the chooser returns a path, and the dialog ends by itself without a
            // further button.
            press(shown, Dlg::kOtherLocationId);
        }));
    EXPECT_EQ(result, Dlg::kResultOtherLocation);
    EXPECT_EQ(utf8(dialog.GetLocation()), "/home/anna/Steuer 2016.pdf");
    // One request for each press, the cancelled one included; asserted, since the first is read
    // below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(utf8(requests[0].title), "Save file at different location");
    EXPECT_EQ(utf8(requests[0].filterText), "All Files (*.*)|*.*||");
    EXPECT_EQ(utf8(requests[0].moduleKey), "OtherRestoreLocationDlg");
}

TEST_F(RestoreErrorDlgTest, OtherLocationForAFolderAsksTheFolderBrowser) {
    vanto::testing::TemporaryFolder root;
    const std::filesystem::path chosen = root.path() / "Elsewhere";
    // The folder has to exist before the browser opens, because the drive selects it there.
    std::filesystem::create_directories(chosen);
    Dlg dialog(nullptr);
    dialog.SetFileText(u"/media/usb/Fotos/");
    // false marks a folder, which is what sends the choice to the folder browser instead of the
    // save dialog.
    dialog.SetLocation(u"/media/usb/Fotos/", false);
    dialog.SetMessage(u"Read-only file system");
    // Must not be called for a folder. If it is, the test fails, and the empty text returned
    // counts as a cancelled choice.
    dialog.SetFileChooser([](const kelvat::SFileRequest&) {
        ADD_FAILURE() << "a folder is not asked with the save dialog";
        return std::u16string();
    });
    int result = 0;
    EXPECT_TRUE(whileModalEnded<Dlg>(
        [&] { result = dialog.DoModal(); },
        [&](Dlg& shown) {
            // Cancelled first: the question stays.
            EXPECT_TRUE(whileModal<CBrowseFolderDialog>(
                [&] { press(shown, Dlg::kOtherLocationId); },
                [&](CBrowseFolderDialog& browser) { press(browser, wxID_CANCEL); }));
            yieldToEvents();
            EXPECT_TRUE(shown.IsModal()) << "a cancelled browser keeps the question";
            // The press does not return until the browser has closed, so it is the action of an
            // inner whileModal, whose drive works on the browser. Choosing a folder there then
            // ends the outer question too.
            EXPECT_TRUE(whileModal<CBrowseFolderDialog>(
                [&] { press(shown, Dlg::kOtherLocationId); },
                [&](CBrowseFolderDialog& browser) {
                    EXPECT_TRUE(browser.SelectPath(chosen.u16string()));
                    press(browser, wxID_OK);
                }));
        }));
    EXPECT_EQ(result, Dlg::kResultOtherLocation);
    // Compared as paths and not as texts, so a doubled separator between two names would make no
    // difference.
    EXPECT_EQ(std::filesystem::path(utf8(dialog.GetLocation())), chosen);
}

}  // namespace
