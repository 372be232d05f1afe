/*
 * Runs the skinned message dialog for real and checks its buttons, initial focus, results,
 * appearance and scaling. Because a modal call blocks the test, each test starts a timer first,
 * and its handler inspects and ends the dialog from inside the modal event loop. Most tests go
 * through runDialog, which records what was shown and then calls an action such as a click or a
 * close. The last test passes no skin provider and answers the native GTK dialog instead.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "common/skin/BaseSkinProviderFallback.h"
#include "common/skin/SkinnedMessageDialog.h"
#include "common/skin/tests/TestDisplay.h"
#include "vanto/core/URI.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace common::skin {
namespace {

namespace gt = vanto::gui::win32::testing;

// The picture formats, registered as the application registers them.
void registerPictureLoaders() {
    // A static local is initialised once, so the loader is added a single time however many tests
    // ask for it.
    static const bool registered = [] {
        vanto::gui::getImageManager()->addImageLoader(
            vanto::newObject<vanto::gui::format::mng::CMNGLoader>().get());
        return true;
    }();
    (void)registered;
}

// Each call builds a new provider over the default skin. The loaders come first so that they are
// in place before the provider can ask for a picture.
vanto::P<vanto::gui::IBaseSkinProvider> defaultChain() {
    registerPictureLoaders();
    const std::string folder = std::string(TW_RESOURCE_DIR) + "/skins/default/default/baseskin";
    return vanto::newObject<CBaseSkinProviderFallback>(std::vector<vanto::P<vanto::IURI>>{
        vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(folder))});
}

// Looks only at direct children of the dialog and compares the whole label. Returns null when no
// button matches.
wxButton* buttonLabelled(wxWindow& dialog, const wxString& label) {
    for (wxWindow* child : dialog.GetChildren()) {
        auto* button = dynamic_cast<wxButton*>(child);
        if (button != nullptr && button->GetLabel() == label) {
            return button;
        }
    }
    return nullptr;
}

// What a shown dialog looked like, and how the test ended it.
struct SSeen {
    // Labels of the buttons that were visible, in a set, so their order in the dialog does not
    // matter.
    std::set<std::string> shown;
    std::string focused;
    // Set once the dialog has been inspected. It keeps later timer ticks from acting again, and
    // tells the test that the dialog did appear.
    bool seen = false;
};

// Runs the dialog; once it is on screen, notes its buttons and focus, then act ends it.
std::int64_t runDialog(CSkinnedMessageDialog& dialog, SSeen& seen,
                       const std::function<void(wxDialog&)>& act) {
    // showModal64 returns only when the dialog ends, so the work is done in a timer handler that
    // its event loop calls every 50 ms. Ticks before the dialog is on screen do nothing. The
    // handler refers to locals and parameters, which is sound because the timer is stopped before
    // this function returns.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (seen.seen || !dialog.IsShownOnScreen()) {
            return;
        }
        // Lets pending events, such as the focus change, be handled before the focus is read.
        gt::yieldToEvents();
        seen.seen = true;
        for (const char* label :
             {"Retry", "Continue", "Yes", "No", "Ignore", "Rename", "Ok", "Cancel", "Abort"}) {
            // The dialog must hold all nine buttons as direct children, with the unused ones
            // hidden, since the lookup result is used without a null check.
            if (buttonLabelled(dialog, label)->IsShown()) {
                seen.shown.insert(label);
            }
        }
        const wxWindow* focus = wxWindow::FindFocus();
        seen.focused = focus != nullptr ? focus->GetLabel().ToStdString() : "";
        act(dialog);
    });
    timer.Start(50);
    const std::int64_t result = dialog.showModal64();
    timer.Stop();
    return result;
}

// A real click on the button with the label.
std::function<void(wxDialog&)> click(const char* label) {
    // The button is looked up when the action runs, not when it is made, because the dialog does
    // not exist yet at that point. The label is kept as a pointer, so it must be a literal or live
    // as long.
    return [label](wxDialog& dialog) {
        wxButton* button = buttonLabelled(dialog, label);
        wxUIActionSimulator sim;
        // Aims at the middle of the button in screen coordinates: the top left corner plus half
        // the size.
        sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        gt::yieldToEvents();
        sim.MouseClick();
    };
}

// The close box: the window is asked to close.
void closeBox(wxDialog& dialog) {
    // The result depends on the buttons: the cases below expect wxID_NO for a yes-no dialog, and
    // wxID_CANCEL for ok-cancel and for a lone Continue.
    dialog.Close();
}

TEST(SkinnedMessageDialog, ButtonsFocusAndResults) {
    const gt::CInputLock input;
    struct Case {
        const char* name;
        // The extra buttons sit above the 32 bits of the wxWidgets styles, hence the 64-bit type
        // before the shift. 7 << 32 sets bits 32 to 34 for Abort, Retry and Ignore, and 10 << 32
        // sets bits 33 and 35 for Retry and Continue, so the shared bit 33 is Retry.
        std::int64_t style;
        std::function<void(wxDialog&)> act;
        std::set<std::string> shown;
        // Label of the button expected to have the focus. Empty means that the focus is not
        // checked for this case.
        std::string focused;
        std::int64_t result;
    } const cases[] = {
        {"yes-no, No clicked",
         wxYES | wxNO | wxICON_QUESTION,
         click("No"),
         {"Yes", "No"},
         "Yes",
         wxID_NO},
        {"yes-no, closed", wxYES | wxNO | wxICON_QUESTION, closeBox, {"Yes", "No"}, "Yes", wxID_NO},
        {"yes-no, no default",
         wxYES | wxNO | wxNO_DEFAULT,
         click("Yes"),
         {"Yes", "No"},
         "No",
         wxID_YES},
        {"ok-cancel, closed", wxOK | wxCANCEL, closeBox, {"Ok", "Cancel"}, "Ok", wxID_CANCEL},
        {"ok, Ok clicked", wxOK | wxICON_HAND, click("Ok"), {"Ok"}, "Ok", wxID_OK},
        {"abort-retry-ignore",
         std::int64_t{7} << 32,
         click("Retry"),
         {"Abort", "Retry", "Ignore"},
         "",
         kMessageRetry},
        {"retry-continue-cancel",
         (std::int64_t{10} << 32) | wxCANCEL,
         click("Cancel"),
         {"Retry", "Continue", "Cancel"},
         "Continue",
         wxID_CANCEL},
        {"rename-cancel",
         kMessageRename | wxCANCEL | wxNO_DEFAULT,
         click("Rename"),
         {"Rename", "Cancel"},
         "Cancel",
         kMessageRename},
        {"continue, closed", kMessageContinue, closeBox, {"Continue"}, "Continue", wxID_CANCEL},
    };
    const auto provider = defaultChain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSkinnedMessageDialog dialog(provider, nullptr, "Write the disc now?", "Tarnwell", c.style);
        SSeen seen;
        EXPECT_EQ(runDialog(dialog, seen, c.act), c.result);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.shown, c.shown);
        if (!c.focused.empty()) {
            EXPECT_EQ(seen.focused, c.focused);
        }
    }
}

// ShowModal has an int result, too narrow for the extra buttons' 64-bit values. It gives wxID_OK
// for them, and getResult holds the button that was really pressed.
TEST(SkinnedMessageDialog, ShowModalReportsExtraButtonsAsOk) {
    const gt::CInputLock input;
    CSkinnedMessageDialog dialog(defaultChain(), nullptr, "The disc is full.", "Tarnwell",
                                 kMessageIgnore | kMessageAbort);
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (dialog.IsShownOnScreen()) {
            // Stopped before the click, because click runs events itself and a further tick could
            // then start a second click.
            timer.Stop();
            click("Ignore")(dialog);
        }
    });
    timer.Start(50);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.getResult(), kMessageIgnore);
}

TEST(SkinnedMessageDialog, Screenshot) {
    const gt::CInputLock input;
    CSkinnedMessageDialog dialog(defaultChain(), nullptr,
                                 "The disc in drive \"BD-RE Writer\" already holds a session.\n"
                                 "Add the new files as a further session, or erase the disc first?",
                                 "Write data disc", wxYES | wxNO | wxCANCEL | wxICON_QUESTION);
    SSeen seen;
    wxImage shot;
    // The picture has to be taken before Close, while the dialog is still on screen. With Yes, No
    // and Cancel all present, closing is expected to answer No.
    const std::int64_t result = runDialog(dialog, seen, [&](wxDialog& shown) {
        shot = gt::captureWindow(shown);
        shown.Close();
    });
    gt::saveScreenshot(shot, "skin-message");
    EXPECT_EQ(result, wxID_NO);
    ASSERT_TRUE(shot.IsOk());
    // The icon shows the skin's question picture: its blue disc fills the icon's centre.
    const wxWindow* icon = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (dynamic_cast<wxStaticBitmap*>(child) != nullptr) {
            icon = child;
        }
    }
    ASSERT_NE(icon, nullptr);
    // The icon's position is relative to the dialog, as are the pixels of the capture. For an icon
    // 75 pixels wide the probe falls on its column 25, 12 to the left of the middle at 37.
    const wxPoint centre = icon->GetPosition() + icon->GetSize() / 2 + wxPoint(-12, 0);
    EXPECT_EQ(wxColour(shot.GetRed(centre.x, centre.y), shot.GetGreen(centre.x, centre.y),
                       shot.GetBlue(centre.x, centre.y)),
              wxColour(0x2F, 0x6F, 0xD0));
    // The dialog stands on the skin's "FormBackground".
    EXPECT_EQ(wxColour(shot.GetRed(2, 2), shot.GetGreen(2, 2), shot.GetBlue(2, 2)),
              wxColour(0xF4, 0xF5, 0xF7));
}

// At 144 DPI the icon is 112 pixels and the message wraps at 750 pixels instead of 500.
TEST(SkinnedMessageDialog, ScalesWithTheScreenDpi) {
    const auto provider = defaultChain();
    // Finds the first static text among the direct children. The cast on the null return gives
    // both return statements the same type, which a lambda without a declared return type needs.
    const auto textOf = [](wxWindow& dialog) {
        for (wxWindow* child : dialog.GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                return text;
            }
        }
        return static_cast<wxStaticText*>(nullptr);
    };
    // A message between 550 and 700 pixels wide in the message's font.
    wxString message;
    {
        CSkinnedMessageDialog probe(provider, nullptr, "", "", wxOK);
        // Measures with the dialog's own font, so the length suits any machine. Words are added
        // until the text reaches 620 pixels, which is over the limit of 500 at 96 DPI and under
        // the 750 at 144.
        while (textOf(probe)->GetTextExtent(message).x < 620) {
            message += "session ";
        }
        message.Trim();
        probe.Destroy();
    }
    // The icon grows with the DPI and is cut to whole pixels: 75 * 144 / 96 = 112.5, which gives
    // 112.
    struct Case {
        std::int32_t dpi;
        wxSize icon;
        bool wraps;
    } const cases[] = {{96, wxSize(75, 75), true}, {144, wxSize(112, 112), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        // Set before the dialog is built, so that its layout is made for this DPI.
        testing::setTestMonitorDpi(c.dpi);
        CSkinnedMessageDialog dialog(provider, nullptr, message, "Tarnwell", wxOK);
        wxSize icon;
        wxString wrapped;
        SSeen seen;
        runDialog(dialog, seen, [&](wxDialog& shown) {
            for (wxWindow* child : shown.GetChildren()) {
                if (dynamic_cast<wxStaticBitmap*>(child) != nullptr) {
                    icon = child->GetSize();
                }
            }
            // A wrapped message carries line breaks in its label, so a newline there shows that
            // the text was broken.
            wrapped = textOf(shown)->GetLabel();
            shown.Close();
        });
        // The other tests count on a 96 DPI monitor, so the value is put back as soon as the
        // dialog has ended.
        testing::setTestMonitorDpi(96);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(wrapped.Contains("\n"), c.wraps) << wrapped;
    }
}

// Without a skin the toolkit's own message dialog is shown; its answer is the result.
TEST(SkinnedMessageDialog, WithoutSkinThePlainDialogAnswers) {
    // The null provider selects the plain dialog. Retry is requested as well, to show that the
    // native dialog leaves it out.
    CSkinnedMessageDialog dialog(nullptr, nullptr, "Eject the disc?", "Tarnwell",
                                 wxYES | wxNO | kMessageRetry);
    bool answered = false;
    int buttons = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // The native dialog is not one of the wxWidgets children, so it is searched for among
        // GTK's top-level windows.
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            // Only a message dialog that is already mapped gets an answer, and only once, since
            // the timer keeps ticking until the modal call returns.
            if (!answered && GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window)) {
                GList* children = gtk_container_get_children(
                    GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(window))));
                buttons = static_cast<int>(g_list_length(children));
                g_list_free(children);
                answered = true;
                // Answers as a press on No would, which ends the modal call with wxID_NO.
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_NO);
            }
        }
        g_list_free(windows);
    });
    timer.Start(50);
    EXPECT_EQ(dialog.showModal64(), wxID_NO);
    EXPECT_TRUE(answered);
    EXPECT_EQ(buttons, 2);  // Yes and No; no extra buttons
}

}  // namespace
}  // namespace common::skin
