// The shut-down question after a write: the skin's countdown section, the countdown's run to
// zero, its place in the dialog, and the application's actions after a write asking with the
// dialog, against a private system bus whose logind is python-dbusmock's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>

#include "kelvad/taskpages/ShutDownDlg.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/AfterBurnTestSupport.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "platform/desktop/tests/DbusTestBed.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using afterburntest::CDialogAnswer;
using insertpagestest::click;
using insertpagestest::placeAwayFromPointer;
using insertpagestest::runModally;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;

// A skin description with the countdown section of the given timeout and no background.
std::string skinWithTimeout(int seconds) {
    // The values differ from the defaults (Arial, 50, red, bold), so a field that was not read
    // shows up in the comparison.
    return "<skin version=\"18\"><shutdowndialog><timeout value=\"" + std::to_string(seconds) +
           "\"/><timeoutfont name=\"DejaVu Sans\" size=\"40\" color=\"#102030\" "
           "bold=\"false\"/></shutdowndialog></skin>";
}

// Whatever the description leaves out keeps its default: 60 seconds in Arial 50, red and bold. No
// input makes the reader fail; a text that cannot be used gives the defaults as well.
TEST(ShutDownSkin, TheCountdownSectionOfTheSkinDescription) {
    struct SCase {
        const char* what;
        std::string text;
        std::int32_t timeout;
        std::string face;
        std::int32_t size;
        // Red is in the low byte, the reverse of the skin's notation: "#102030" becomes 0x302010,
        // and 0x0000FF is pure red.
        std::uint32_t colour;
        bool bold, italic, underline;
    };
    // In the text that does not parse, the 5 stands before the fault and is still not taken, so
    // the timeout stays 60. In the styles row bold="1" turns off the default bold, since a given
    // value other than "true" means off, while the absent face and size stay Arial and 50.
    const SCase cases[] = {
        {"no skin text", "", 60, "Arial", 50, 0x0000FF, true, false, false},
        {"a skin without the section", "<skin><waitdialog/></skin>", 60, "Arial", 50, 0x0000FF,
         true, false, false},
        {"a text that does not parse", "<skin><shutdowndialog><timeout value=\"5\"></skin>", 60,
         "Arial", 50, 0x0000FF, true, false, false},
        {"an empty section", "<skin><shutdowndialog/></skin>", 60, "Arial", 50, 0x0000FF, true,
         false, false},
        {"timeout and font", skinWithTimeout(5), 5, "DejaVu Sans", 40, 0x302010, false, false,
         false},
        {"timeout 0", skinWithTimeout(0), 0, "DejaVu Sans", 40, 0x302010, false, false, false},
        // Only the text "true" switches a style on; the colour defaults to red.
        {"styles",
         "<skin><shutdowndialog><timeoutfont italic=\"true\" underline=\"yes\" bold=\"1\"/>"
         "</shutdowndialog></skin>",
         60, "Arial", 50, 0x0000FF, false, true, false},
        {"a timeout that is no number",
         "<skin><shutdowndialog><timeout value=\"soon\"/></shutdowndialog></skin>", 60, "Arial", 50,
         0x0000FF, true, false, false},
    };
    for (const SCase& test : cases) {
        // The folder does not exist, so no background image can be loaded in any row.
        const SShutDownSkin skin = readShutDownSkin(test.text, "/nowhere/");
        EXPECT_EQ(skin.timeout, test.timeout) << test.what;
        EXPECT_EQ(skin.fontFace, test.face) << test.what;
        EXPECT_EQ(skin.fontSize, test.size) << test.what;
        EXPECT_EQ(skin.colour, test.colour) << test.what;
        EXPECT_EQ(skin.bold, test.bold) << test.what;
        EXPECT_EQ(skin.italic, test.italic) << test.what;
        EXPECT_EQ(skin.underline, test.underline) << test.what;
        EXPECT_FALSE(skin.background) << test.what;
    }
    // At least two digits are shown and anything below zero is held at "00". Values from 100 up
    // keep their digits: 120 is "120", neither cut nor turned into minutes.
    const struct {
        std::int32_t seconds;
        const char* text;
    } digits[] = {{60, "60"}, {5, "05"},   {1, "01"},   {0, "00"},
                  {-1, "00"}, {-30, "00"}, {120, "120"}};
    for (const auto& each : digits) {
        EXPECT_EQ(countDownText(each.seconds), each.text) << each.seconds;
    }
}

class ShutDownDlgGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    ShutDownDlgGui() : CInsertApp(CFeatureSet{29}) {}

    // Gives an empty folder on every call, deleting what an earlier call with the same name left
    // there.
    static std::string folder(const char* name) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("kelvad-shutdown-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path.string();
    }

    // The countdown's ticks as its timer delivers them.
    static void countTicks(CShutDownDlg& dialog, int& ticks) {
        // The counter is captured by reference, so it has to live as long as the timer can fire.
        dialog.GetCountDown().Bind(
            wxEVT_TIMER,
            [&ticks](wxTimerEvent& event) {
                ++ticks;
                // Skip passes the event on to the countdown's own handler. Without it the test
                // would swallow the ticks and the dialog would never reach zero.
                event.Skip();
            },
            CShutDownDlg::kIdCountDownTimer);
    }
};

TEST_F(ShutDownDlgGui, TheDefaultSkinsCountdownSitsCentredBelowTheHeader) {
    CShutDownDlg dialog(*app, nullptr);
    wxSize client;
    wxRect place;
    wxString digits;
    bool background = false;
    // The sizes and the text are read while the dialog is up and copied out, to be compared after
    // it has closed.
    const int result = runModally(dialog, [&] {
        client = dialog.GetClientSize();
        place = dialog.GetCountDown().GetRect();
        digits = dialog.GetCountDown().GetText();
        background = dialog.GetCountDown().HasBackground();
        EXPECT_EQ(dialog.GetTitle(), "Shutting down...");
        EXPECT_EQ(dialog.GetDescription(), "Your system will be shut down in:");
        EXPECT_EQ(dialog.GetShutDownButton().GetLabel(), "Shut Down Now");
        EXPECT_EQ(dialog.GetCancelButton().GetLabel(), "&Cancel");
        EXPECT_EQ(dialog.GetDefaultItem(), &dialog.GetShutDownButton());
        EXPECT_TRUE(dialog.GetCountDown().GetTimer().IsRunning());
        EXPECT_EQ(dialog.GetCountDown().GetTimer().GetInterval(), CShutDownDlg::kTickMs);
        placeAwayFromPointer(dialog);
        vanto::gui::win32::testing::yieldToEvents();
        EXPECT_FALSE(saveScreenshot(captureWindow(dialog), "shutdown-dialog").empty());
        // Cancel ends the modal loop; otherwise the countdown would run its full minute and end
        // with OK.
        click(dialog.GetCancelButton());
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // The shipped skin's panel gives the countdown its size and its minute.
    EXPECT_TRUE(background);
    EXPECT_EQ(dialog.GetCountDown().GetTimeout(), 60);
    // A tick may pass before the text is read, so 59 is as good as 60.
    EXPECT_TRUE(digits == "60" || digits == "59") << digits;
    EXPECT_EQ(place.GetSize(), wxSize(220, 120));
    // The client area is given in dialog units, which depend on the font and must be converted,
    // whereas the countdown's 220 by 120 are pixels.
    EXPECT_EQ(client, dialog.ConvertDialogToPixels(wxSize(379, 221)));
    const int header = dialog.ConvertDialogToPixels(wxSize(0, 30)).y;
    // Centred across the whole width, but in height only within the space below the header. With a
    // client area of 758 by 442 and a header of 60 pixels, x is (758 - 220) / 2 = 269 and y is 60
    // + (442 - 60 - 120) / 2 = 191.
    EXPECT_EQ(place.x, (client.x - place.width) / 2);
    EXPECT_EQ(place.y, header + (client.y - header - place.height) / 2);
}

TEST_F(ShutDownDlgGui, FiveSecondsCountDownToZeroAndEndWithOk) {
    CShutDownDlg dialog(*app, nullptr, skinWithTimeout(5));
    std::vector<wxString> shown;
    // A second timer samples the text every 50 ms from inside the dialog's modal loop, because
    // ShowModal does not return before the countdown is over.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const wxString text = dialog.GetCountDown().GetText();
        // Only a changed text is kept, and only while the dialog is modal, so the list holds each
        // step of the countdown once.
        if (dialog.IsModal() && (shown.empty() || shown.back() != text)) {
            shown.push_back(text);
        }
    });
    watch.Start(50);
    const auto started = std::chrono::steady_clock::now();
    const int result = dialog.ShowModal();
    const auto took = std::chrono::steady_clock::now() - started;
    watch.Stop();
    EXPECT_EQ(result, wxID_OK);
    // Measured with the steady clock, which a change of the system time does not move. Only the
    // lower bound is checked, as a busy machine may take longer.
    EXPECT_GE(took, std::chrono::seconds(5));
    // Without a skin background the countdown keeps the template's box.
    EXPECT_FALSE(dialog.GetCountDown().HasBackground());
    EXPECT_EQ(dialog.GetCountDown().GetSize(), dialog.ConvertDialogToPixels(wxSize(128, 66)));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "05");
    // Comparing the strings works as a comparison of numbers because each has two digits, which
    // the next loop checks. A value missed between two samples does no harm, as the texts need
    // only fall.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LT(shown[i], shown[i - 1]) << i;
    }
    for (const wxString& text : shown) {
        EXPECT_EQ(text.length(), 2u) << text;
    }
    // The countdown ended at zero and goes no lower.
    EXPECT_EQ(dialog.GetCountDown().GetText(), "00");
    EXPECT_FALSE(dialog.GetCountDown().GetTimer().IsRunning());
}

// A timeout of zero does not end the dialog on opening: it still comes up and waits for one tick
// of its timer.
TEST_F(ShutDownDlgGui, TimeoutZeroEndsWithOkAtTheFirstTick) {
    CShutDownDlg dialog(*app, nullptr, skinWithTimeout(0));
    int ticks = 0;
    countTicks(dialog, ticks);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(dialog.GetCountDown().GetText(), "00");
}

TEST_F(ShutDownDlgGui, ShutDownNowEndsWithOkAtOnce) {
    CShutDownDlg dialog(*app, nullptr, skinWithTimeout(30));
    int ticks = 0;
    countTicks(dialog, ticks);
    EXPECT_EQ(runModally(dialog, [&] { click(dialog.GetShutDownButton()); }), wxID_OK);
    // No tick was delivered, so the button ended the dialog and not the countdown, which would
    // also have given OK.
    EXPECT_EQ(ticks, 0);
}

// The actions after a write with shut-down switched on: the dialog asks; Cancel keeps the
// machine running, "Shut Down Now" reaches logind.
TEST_F(ShutDownDlgGui, TheActionsAfterAWriteAskWithTheDialog) {
    // The private bus has to be up before the actions run, so that the request to power off goes
    // to the mock and not to the machine's own logind.
    const CDbusTestBed bed(TW_DBUS_BED, folder("bed"));
    ASSERT_TRUE(bed.ready());
    InstallTaskPages(*app);
    app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShutDownAfterBurn"), 1);
    {
        // The answer lives only in its block, so each run of the actions has its own handler and
        // its own count of dialogs.
        CDialogAnswer<CShutDownDlg> answer([](CShutDownDlg& dialog) {
            EXPECT_TRUE(dialog.GetCountDown().GetTimer().IsRunning());
            click(dialog.GetCancelButton());
        });
        // The result is false after Cancel and after "Shut Down Now" alike, so only logind's log
        // tells the two apart.
        EXPECT_FALSE(app->RunAfterWriteActions(false, vanto::String(u"")));
        EXPECT_EQ(answer.answered(), 1);
    }
    EXPECT_EQ(bed.log("logind.log").find("PowerOff"), std::string::npos);
    {
        CDialogAnswer<CShutDownDlg> answer(
            [](CShutDownDlg& dialog) { click(dialog.GetShutDownButton()); });
        EXPECT_FALSE(app->RunAfterWriteActions(false, vanto::String(u"")));
        EXPECT_EQ(answer.answered(), 1);
    }
    // The mock writes its log from another process, so the entry may come a little after the call;
    // the test waits for it. The False is logind's "interactive" argument: no authentication
    // prompt is wanted.
    const std::string logind = bed.waitForLog("logind.log", "PowerOff");
    EXPECT_NE(logind.find("PowerOff False"), std::string::npos) << logind;
    // The dialog asked; no message box did.
    EXPECT_TRUE(app->shown.empty());
    // The setting is switched off again so that nothing done later with this application asks for
    // a shut-down.
    app->SetShutDownAfterBurn(false);
}

}  // namespace
