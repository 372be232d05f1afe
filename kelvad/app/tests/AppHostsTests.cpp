// What the application object offers the libraries that ask it through hosts: the about box
// and its text, the common dialogs' and shell views' skinning, the medium panel's names and
// size classes, and the one opener of web addresses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "common/skin/WindowMap.h"
#include "kelvad/about/AboutBox.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/dialogs/DialogSkinHost.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/mediainfo/MediaInfoHost.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "kelvad/textviews/MyRichEditCtrl.h"
#include "kelvad/util/ControlSkinValues.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/win32/SystemInformation.h"

namespace {

namespace fs = std::filesystem;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// The ampersand in the query matters: it must be escaped in the about text's markup but reach the
// opener as it is.
constexpr char16_t kMakerAddress[] = u"https://www.maker.example/start?lang=en&from=about";

class AppHosts : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kelvad-apphosts-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // The application goes first because its home folder lies below the root that is removed
        // next.
        app.reset();
        fs::remove_all(root);
    }
    // ASSERT_TRUE works only in functions returning void, so the application is left in the
    // fixture's member and not returned.
    void MakeApp(CFeatureSet features = CFeatureSet{1}) {
        app = makeShellTestApp((root / "home").string(), std::move(features));
        ASSERT_TRUE(app->LoadEngine());
        // The about box and the skin's painters scale by the desktop's monitors, which wx
        // reports here.
        if (auto* const information = dynamic_cast<vanto::win32::CSystemInformation*>(
                vanto::getSystemInformation().get())) {
            // Installed only if the system information in use is this class; any other
            // implementation is left as it is.
            information->setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
        }
    }
    // Expected texts go through the application's own expansion, so the tests need not know the
    // version numbers.
    std::u16string Expanded(const char16_t* text) {
        return app->ExpandString(vanto::String(text), -1).toStdU16String();
    }
    // An opener that writes the arguments it gets, one a line, into "opened".
    void UseRecordingOpener() {
        // The script writes to a temporary name and then renames it within the same folder, so a
        // reader waiting for "opened" never finds it half written. The temporary stream closes the
        // script at the end of its statement, before it is made executable.
        const fs::path script = root / "opener";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \""
                              << (root / "opened.tmp").string() << "\"\nmv \""
                              << (root / "opened.tmp").string() << "\" \""
                              << (root / "opened").string() << "\"\n";
        ::chmod(script.c_str(), 0700);
        app->SetDesktopOpener(script.string());
    }
    // Waits for the opener, which runs as its own process, and returns an empty string if nothing
    // arrives in time. The file is removed after reading, so the next call waits for the next
    // address and does not find the old one.
    std::string Opened() {
        if (!waitFor([this] { return fs::exists(root / "opened"); })) {
            return "";
        }
        std::ifstream in(root / "opened");
        std::ostringstream text;
        text << in.rdbuf();
        fs::remove(root / "opened");
        return text.str();
    }

    fs::path root;
    ShellTestAppPtr app;
};

TEST_F(AppHosts, TheAboutTextNamesTheProductTheMakerAndTheCredits) {
    MakeApp();
    app->WriteProfileString(vanto::String(u"General"), vanto::String(u"CompanyWebAddress"),
                            vanto::String(kMakerAddress));
    const std::u16string text = app->GetAboutText().toStdU16String();
    const std::u16string product =
        Expanded(u"%APPNAME% - Version %APPDISPLAYVER% - [%APPVERSIONLONG%]");
    // A placeholder the application does not know would stay unexpanded in both texts, and the
    // comparison below would still match. This rules that out.
    EXPECT_EQ(product.find(u'%'), std::u16string::npos);
    // A reverse search limited to position 0 tests that the text begins with this markup.
    EXPECT_EQ(text.rfind(u"<about><p><b>" + product + u"</b><br/>", 0), 0u);
    EXPECT_NE(text.find(u"<br/>Copyright &copy; 2017 Quilmont<br/>"), std::u16string::npos);
    // The address stays character data of the markup.
    EXPECT_NE(text.find(u"<br/>https://www.maker.example/start?lang=en&amp;from=about</p>"),
              std::u16string::npos);
    // The credits follow, expanded like the rest: wxWidgets is always among them.
    const std::u16string credits = app->GetCreditsText().toStdU16String();
    // An empty string is found in any text, so without this the next check could pass with no
    // credits at all.
    ASSERT_FALSE(credits.empty());
    EXPECT_NE(text.find(Expanded(credits.c_str())), std::u16string::npos);
    EXPECT_NE(text.find(u"uses the wxWidgets library"), std::u16string::npos);
    EXPECT_EQ(text.find(u'%'), std::u16string::npos) << "every placeholder expanded";

    // An empty setting leaves the maker's own address.
    app->WriteProfileString(vanto::String(u"General"), vanto::String(u"CompanyWebAddress"),
                            vanto::String(u""));
    EXPECT_NE(app->GetAboutText().toStdU16String().find(u"<br/>https://www.quilmont.example/</p>"),
              std::u16string::npos);
}

TEST_F(AppHosts, TheAboutBoxOpensFromTheApplicationAndHandsItsLinksToTheOpener) {
    MakeApp();
    UseRecordingOpener();
    app->WriteProfileString(vanto::String(u"General"), vanto::String(u"CompanyWebAddress"),
                            vanto::String(kMakerAddress));
    bool shown = false;
    app->onRun = [&](wxDialog& mainWindow) {
        // Queued before the box opens: ShowAboutBox blocks in the box's own event loop, and that
        // loop is what runs this function. The captured references stay valid because the call
        // below returns only after the box is closed.
        wxTheApp->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* const box = dynamic_cast<CAboutBox*>(window);
                // Other top-level windows, the main window among them, are passed over. If no
                // about box is found, shown stays false and the last check of the test fails.
                if (box == nullptr || !box->IsModal()) {
                    continue;
                }
                shown = true;
                yieldToEvents();
                EXPECT_EQ(box->GetParent(), &mainWindow);
                EXPECT_EQ(box->GetTitle().utf8_string().rfind("About ", 0), 0u);
                EXPECT_TRUE(box->GetHeader()) << "the skin's pictures from the skins folder";
                // Refresh only marks the box for painting; Update paints it at once, so the
                // screenshot shows the finished content.
                box->Refresh();
                box->Update();
                yieldToEvents();
                vanto::gui::win32::testing::saveScreenshot(
                    vanto::gui::win32::testing::captureWindow(*box), "app-about-box");
                CMyRichEditCtrl& text = *box->GetTextControl();
                const wxString link = "https://www.maker.example/start?lang=en&from=about";
                const long start = text.GetValue().Find(link);
                EXPECT_NE(start, wxNOT_FOUND) << text.GetValue();
                // A click on a link arrives as two events, button down and button up, both
                // carrying the link's range in the text. They are sent directly, so the test does
                // not depend on where the pointer is.
                for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                    wxMouseEvent mouse(type);
                    wxTextUrlEvent event(text.GetId(), mouse, start,
                                         start + static_cast<long>(link.length()) - 1);
                    event.SetEventObject(&text);
                    event.SetString(link);
                    text.GetEventHandler()->ProcessEvent(event);
                }
                // The trailing line break comes from the script, which ends each argument with
                // one. The address arrives with a plain ampersand, not the markup's entity.
                EXPECT_EQ(Opened(), link.utf8_string() + "\n");
                // Pressing OK ends the modal loop; without it ShowAboutBox would not return and
                // RunGui would not finish.
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(box->GetOkButton());
                box->GetOkButton()->GetEventHandler()->ProcessEvent(ok);
                return;
            }
        });
        app->ShowAboutBox(&mainWindow);
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(shown);
}

TEST_F(AppHosts, TheCommonDialogsAndShellViewsAreSkinnedThroughTheApplication) {
    // With the control-skin feature the application has a control skin for them.
    MakeApp(CFeatureSet{1, 81});
    EXPECT_NE(getDialogSkinHost(), nullptr);
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        // Set before the assertions, which leave only this lambda when they fail. It tells that
        // the function was reached, not that it ran to its end.
        ran = true;
        ASSERT_TRUE(app->GetControlSkin());
        const std::optional<std::uint32_t> background =
            controlSkinColour(app->GetControlSkinProvider().get(), 2);
        ASSERT_TRUE(background);
        // The skin packs a colour with red in the lowest byte: 0x00332211 gives red 0x11, green
        // 0x22 and blue 0x33.
        const wxColour skinBackground(*background & 0xFF, (*background >> 8) & 0xFF,
                                      (*background >> 16) & 0xFF);
        // The dialog is never shown, so the colour and the button's painter checked below must
        // already be in place after construction.
        CDontShowAgainDlgSmall dialog(nullptr, u"General", u"AppHostsProbe", u"Probe", u"A notice.",
                                      3);
        EXPECT_EQ(dialog.GetBackgroundColour(), skinBackground);
        EXPECT_TRUE(
            common::skin::CWindowMap::instance().contains(dialog.GetFirstButton()->GetHandle()))
            << "the button has the skin's painter";
        EXPECT_FALSE(
            common::skin::CWindowMap::instance().contains(dialog.GetIconControl()->GetHandle()))
            << "the picture draws its own background";
        EXPECT_NE(dialog.GetIconControl()->GetBackgroundColour(), skinBackground);

        wxDialog view(nullptr, wxID_ANY, "view");
        auto* const button = new wxButton(&view, wxID_ANY, "Button");
        // The button exists before this call, which skins the window together with the children it
        // already has.
        SkinShellView(&view);
        EXPECT_EQ(view.GetBackgroundColour(), skinBackground);
        EXPECT_TRUE(common::skin::CWindowMap::instance().contains(button->GetHandle()));
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);
    yieldToEvents();
    // The skinning lasts as long as the application object.
    app.reset();
    EXPECT_EQ(getDialogSkinHost(), nullptr);
    wxDialog after(nullptr, wxID_ANY, "after");
    const wxColour before = after.GetBackgroundColour();
    SkinShellView(&after);
    EXPECT_EQ(after.GetBackgroundColour(), before) << "no skinner after the application";
}

TEST_F(AppHosts, TheMediumPanelGetsTheProgramsNamesAndTheEnginesSizeClasses) {
    // Made without MakeApp, which would load the engine at once; the answer without an engine has
    // to be checked first.
    app = makeShellTestApp((root / "home").string(), CFeatureSet{1});
    IMediaInfoHost* const host = getMediaInfoHost();
    ASSERT_NE(host, nullptr);
    // The same type and size give 6 in the table below, so the -1 comes from the missing engine
    // and not from the medium.
    EXPECT_EQ(host->GetDiscSizeClass(14, 100'000'000'000), -1) << "no engine bound yet";
    ASSERT_TRUE(app->LoadEngine());
    EXPECT_EQ(host->GetDiscTypeName(9), u"DVD+R DL (Double Layer)");
    EXPECT_EQ(host->GetDiscTypeName(99), u"unknown disc");
    // The class depends on type and capacity together: type 14 is class 4 with 25 GB and class 6
    // with 100 GB. Type 18 has none and gives -1 even with the engine loaded.
    const struct {
        std::int32_t type;
        std::int64_t bytes;
        std::int32_t sizeClass;
    } cases[] = {
        {1, 700'000'000, 0},      {9, 8'500'000'000, 3},    {14, 25'000'000'000, 4},
        {14, 100'000'000'000, 6}, {15, 128'000'000'000, 7}, {18, 30'000'000'000, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host->GetDiscSizeClass(c.type, c.bytes), c.sizeClass) << c.type << " " << c.bytes;
    }
    // The compatibility page is a setting; unset or empty it is the outside party's page.
    EXPECT_EQ(host->GetMDiscCompatibilityPage(), kDefaultMDiscCompatibilityPage);
    app->WriteProfileString(vanto::String(u"General"), vanto::String(u"MDiscCompatibilityPage"),
                            vanto::String(u"https://mdisc.example/drives/"));
    EXPECT_EQ(host->GetMDiscCompatibilityPage(), u"https://mdisc.example/drives/");
    app->WriteProfileString(vanto::String(u"General"), vanto::String(u"MDiscCompatibilityPage"),
                            vanto::String(u""));
    EXPECT_EQ(host->GetMDiscCompatibilityPage(), kDefaultMDiscCompatibilityPage);
    // The host is withdrawn together with the application, so the pointer fetched above must not
    // be used from here on.
    app.reset();
    EXPECT_EQ(getMediaInfoHost(), nullptr);
}

TEST_F(AppHosts, OnlyWebAddressesReachTheDesktopOpenerAsItsOneArgument) {
    MakeApp();
    UseRecordingOpener();
    // The first address holds a space and an ampersand, which a shell would split or interpret.
    // The one without a host shows that an accepted scheme alone is not enough.
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://www.maker.example/a b?x=1&y=2", true},
        {"http://www.maker.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(app->OpenWebAddress(c.address), c.opened);
        if (c.opened) {
            // Fetched for each accepted address, which also removes the file. Only then does the
            // last check speak for the refused ones.
            const std::string opened = Opened();
            // Only the beginning is compared, which leaves open how the space in the first address
            // is passed on.
            EXPECT_EQ(opened.rfind("http", 0), 0u) << opened;
            // The script writes one line per argument, so an address split at its space would give
            // two line breaks.
            EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
        }
    }
    EXPECT_FALSE(fs::exists(root / "opened")) << "nothing refused was handed on";
}

}  // namespace
