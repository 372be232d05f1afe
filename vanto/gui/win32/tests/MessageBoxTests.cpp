/*
 * Tests message boxes from the inside out: first the plain functions that map answers and styles,
 * then a box that cannot come up, then real dialogs worked by a CModalDialogDriver. A shown box
 * blocks its caller until it is answered, so the driver has to exist before the call and acts from
 * its timer. The thread running through all of it is that a missing or unknown answer must not
 * turn into agreement where the set offers a way to cancel.
 */
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <future>
#include <thread>

#include "vanto/core/Cast.h"
#include "vanto/gui/MessageBoxInterfaces.h"
#include "vanto/gui/WindowSystem.h"
#include "vanto/gui/win32/MessageBox.h"
#include "vanto/gui/win32/WindowSystemCreator.h"
#include "vanto/gui/win32/tests/ModalDialogDriver.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using testing::buttonLabelOf;
using testing::buttonOf;
using testing::CModalDialogDriver;

// The factory as the window system registers it; the window system lives for the test.
IMessageBoxFactory& messageBoxFactory() {
    // Created on the first call and shared by all tests after that. The factory is returned as a
    // plain reference while the local pointer to it ends here, so it depends on the window system
    // keeping it alive.
    static const P<IWindowSystem> windowSystem = createWindowSystem();
    const P<IBase> factory =
        windowSystem->getCoreWindowFactory(String(u"vanto.gui.MessageBoxFactory"));
    return *strictCast<IMessageBoxFactory>(factory.get());
}

TEST(MessageBox, AnswersAreMappedToTheResultCodesOfTheButtonSet) {
    struct Case {
        std::int32_t buttons;
        int answer;
        std::int32_t result;
    };
    // The same answer means different things in different sets. Retry is wxID_OK in Retry/Cancel,
    // but Abort/Retry/Ignore is built on Cancel, Yes and No, which makes Retry wxID_YES there.
    // Abort has no code of its own here and gives Cancel. Set 9 is unknown and gives Ok for
    // whatever answer is listed. Yes/No without an answer gives Ok, which is neither of its two
    // buttons.
    const Case cases[] = {
        {kMessageButtonsOkCancel, wxID_OK, kMessageResultOk},
        {kMessageButtonsOkCancel, wxID_CANCEL, kMessageResultCancel},
        {kMessageButtonsYesNo, wxID_YES, kMessageResultYes},
        {kMessageButtonsYesNo, wxID_NO, kMessageResultNo},
        {kMessageButtonsYesNoCancel, wxID_CANCEL, kMessageResultCancel},
        {kMessageButtonsRetryCancel, wxID_OK, kMessageResultRetry},
        {kMessageButtonsRetryCancel, wxID_CANCEL, kMessageResultCancel},
        {kMessageButtonsAbortRetryIgnore, wxID_CANCEL, kMessageResultCancel},
        {kMessageButtonsAbortRetryIgnore, wxID_YES, kMessageResultRetry},
        {kMessageButtonsAbortRetryIgnore, wxID_NO, kMessageResultIgnore},
        {9, wxID_OK, kMessageResultOk},
        {9, wxID_CANCEL, kMessageResultOk},
        // A box that never came up: no set with Cancel or Abort may read that as consent.
        {kMessageButtonsOkCancel, wxID_NONE, kMessageResultCancel},
        {kMessageButtonsYesNoCancel, wxID_NONE, kMessageResultCancel},
        {kMessageButtonsRetryCancel, wxID_NONE, kMessageResultCancel},
        {kMessageButtonsAbortRetryIgnore, wxID_NONE, kMessageResultCancel},
        {kMessageButtonsYesNo, wxID_NONE, kMessageResultOk},
        {9, wxID_NONE, kMessageResultOk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageBoxResultOf(c.buttons, c.answer), c.result)
            << "set " << c.buttons << ", answer " << c.answer;
    }
}

TEST(MessageBox, UnknownIconAndButtonSetShowInformationAndOkAlone) {
    // Neither 7 as icon nor 9 as button set is known. The masks pick the icon and button bits out
    // of the style, so other flags may be set without failing the test.
    const long style = messageBoxStyleOf(7, 9);
    EXPECT_EQ(style & wxICON_MASK, wxICON_INFORMATION);
    EXPECT_EQ(style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
    // Three buttons are had from Yes, No and Cancel; the mask includes wxOK to prove that no
    // fourth one is added.
    EXPECT_EQ(messageBoxStyleOf(kMessageIconQuestion, kMessageButtonsAbortRetryIgnore) &
                  (wxICON_MASK | wxOK | wxCANCEL | wxYES_NO),
              wxICON_QUESTION | wxYES_NO | wxCANCEL);
}

TEST(MessageBox, ABoxThatCannotBeShownNeverGivesConsent) {
    const P<IMessageBox> box =
        messageBoxFactory().createMessageBox(String(u"Overwrite"), String(u"Overwrite the file?"),
                                             kMessageIconQuestion, kMessageButtonsYesNoCancel);
    // Before the first show there is no result, which is a different code from Cancel.
    EXPECT_EQ(box->getResult(), kMessageResultNone);
    // Away from the GUI thread the box cannot come up.
    const std::int32_t answer =
        std::async(std::launch::async, [&box] { return box->show(); }).get();
    // No dialog means no answer, and for a set with Cancel this is read as Cancel. It is also
    // stored, replacing the initial None.
    EXPECT_EQ(answer, kMessageResultCancel);
    EXPECT_EQ(box->getResult(), kMessageResultCancel);
    box->setButtons(kMessageButtonsOkCancel);
    // The async policy forces a second thread; a deferred call would run in get() on this very
    // thread and open the box for real. Waiting in get() also keeps the captured box valid.
    EXPECT_EQ(std::async(std::launch::async, [&box] { return box->show(); }).get(),
              kMessageResultCancel);
}

TEST(MessageBox, EscapeOnAYesNoCancelBoxAnswersCancel) {
    const testing::CInputLock input;
    bool labelled = false;
    int escapes = 0;
    CModalDialogDriver driver(
        {[&labelled](GtkWidget* dialog) {
             // All three labels are read in one step that runs once, before Escape closes the
             // dialog and its buttons are gone.
             labelled = buttonLabelOf(dialog, GTK_RESPONSE_YES) == "yes" &&
                        buttonLabelOf(dialog, GTK_RESPONSE_NO) == "no" &&
                        buttonLabelOf(dialog, GTK_RESPONSE_CANCEL) == "cancel";
             testing::saveScreenshot(testing::captureDialog(dialog), "peer-message-box");
             return true;
         },
         // Pressed again on later ticks while the box stays open: the
         // display hands the key to the box once it has the focus.
         [&escapes](GtkWidget* dialog) {
             gdk_window_focus(gtk_widget_get_window(dialog), GDK_CURRENT_TIME);
             wxUIActionSimulator sim;
             sim.MouseMove(testing::screenCentreOf(dialog));
             sim.Char(WXK_ESCAPE);
             ++escapes;
             // The step never reports done, so it is repeated on each tick until the dialog
             // disappears. The driver therefore does not finish, and the test counts the presses
             // instead.
             return false;
         }});
    const P<IMessageBox> box = messageBoxFactory().createMessageBox(
        String(u"Replace disc image"),
        String(u"The image \"Holiday 2026.iso\" already exists. Replace it with the new copy?"),
        kMessageIconWarning, kMessageButtonsYesNoCancel);
    EXPECT_EQ(box->show(), kMessageResultCancel);
    EXPECT_EQ(box->getResult(), kMessageResultCancel);
    EXPECT_GE(escapes, 1);
    EXPECT_TRUE(labelled);
}

TEST(MessageBox, AbortRetryIgnoreButtonsAnswerTheirCodes) {
    struct Case {
        const char* label;
        int response;
        std::int32_t result;
    };
    const testing::CInputLock input;
    const Case cases[] = {
        {"abort", GTK_RESPONSE_CANCEL, kMessageResultCancel},
        {"retry", GTK_RESPONSE_YES, kMessageResultRetry},
        {"ignore", GTK_RESPONSE_NO, kMessageResultIgnore},
    };
    for (const Case& c : cases) {
        std::string label;
        // Each round needs a new driver, as one that ran its steps has stopped. The label is
        // copied before the click because the click ends the dialog; if no step ran it stays empty
        // and the comparison below fails.
        CModalDialogDriver driver({[&label, &c](GtkWidget* dialog) {
            label = buttonLabelOf(dialog, c.response);
            gtk_button_clicked(GTK_BUTTON(buttonOf(dialog, c.response)));
            return true;
        }});
        const std::int32_t answer = messageBoxFactory().showMessageBox(
            nullptr, String(u"Reading the disc"), String(u"Sector 1834 cannot be read."),
            kMessageIconError, kMessageButtonsAbortRetryIgnore);
        // Label and result are checked together, so that a button with the right code but the
        // wrong caption is noticed: response Yes must read "retry" and answer Retry.
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(answer, c.result) << c.label;
    }
}

}  // namespace
}  // namespace vanto::gui::win32
