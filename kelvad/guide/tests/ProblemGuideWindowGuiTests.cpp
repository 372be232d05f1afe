// The troubleshooting window as a real window over the guide's own pages: link clicks
// navigate, Back and Forward walk the history, only the guide's commands reach the main window,
// web addresses reach the desktop's opener, Close hides; the settings dialog stores its box.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

#include "common/components/wx/tests/FolderTestSupport.h"
#include "common/skin/SkinMessageOverride.h"
#include "common/skin/SkinTraverser.h"
#include "kelvad/browser/tests/BrowserTestSupport.h"
#include "kelvad/controls/IconButton.h"
#include "kelvad/guide/ProblemGuideBrowser.h"
#include "kelvad/guide/ProblemGuideHost.h"
#include "kelvad/guide/ProblemGuideSettings.h"
#include "kelvad/minihtml/HTMLElements.h"
#include "kelvad/minihtml/tests/RecordingOpener.h"
#include "kelvad/support/tests/SupportTestSupport.h"
#include "kelvad/util/tests/UtilTestHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// The application's side: the setting, the suite's skin and the pages' colours from it.
class CTestGuideHost : public IProblemGuideHost {
public:
    // The traverser is built from skin, which works because skin is declared before it and so is
    // initialised first.
    CTestGuideHost()
        : skin(common::components::wx::testing::defaultSkin()),
          traverser(std::make_shared<common::skin::CBaseSkinMessageOverride>(), skin) {}

    bool GetShowProblemGuide() override { return show; }
    // Only records the value and leaves show as it is, so a test can tell what was stored and sets
    // show itself for the next dialog.
    void SetShowProblemGuide(bool value) override { stored.push_back(value); }
    void SkinWindow(wxWindow* window) override { traverser.skinWindow(window); }
    SProblemGuidePageLook GetPageLook() override {
        SProblemGuidePageLook look;
        look.background = skin->getColor(vanto::gui::EColor::FormBackground);
        look.foreground = skin->getColor(vanto::gui::EColor::FormForeground);
        return look;
    }

    bool show = true;
    std::vector<bool> stored;
    vanto::P<vanto::gui::IBaseSkinProvider> skin;
    common::skin::CBaseSkinTraverser traverser;
};

// Sets up a main frame that collects menu command ids and a guide browser created as its child,
// with pages served from the real guide catalogue. The tests drive it by links and buttons and
// read the history, the commands and the host's stored values.
class ProblemGuideWindow : public ::testing::Test {
protected:
    // The image loaders and the skin folder are set before the browser is created, and the
    // catalogue is built before any page is asked for.
    ProblemGuideWindow() {
        utiltest::registerTestImageLoaders();
        app.defaultSkinImagesFolder =
            utf8ToWstring(std::string(TW_RESOURCE_DIR) + "/skins/default/default/images/");
        guide.BuildCatalogue();
        main = new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxPoint(0, 0), wxSize(900, 700));
        main->Bind(wxEVT_MENU,
                   [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
        browser = new CProblemGuideBrowser(host);
        EXPECT_TRUE(browser->Create(main));
        browser->SetTitle("Troubleshooting");
        browser->SetHTMLGenerator(&pages);
    }
    // Destroy() on a top-level window defers the deletion, so the events are run here, while the
    // host and the page source that the browser refers to are still alive.
    ~ProblemGuideWindow() override {
        browser->Destroy();
        main->Destroy();
        yieldToEvents();
    }

    void click(const std::string& href) { browser_test::clickLink(*browser, href); }
    static void press(wxWindow* button) { browser_test::pressButton(button); }
    // An empty history gives "-", which keeps it apart from the guide's start page, whose address
    // is the empty string.
    std::u16string current() const { return browser->GetHistory().Current().value_or(u"-"); }

    support_test::FakeApp app;
    CProblemGuide guide;
    CTestGuideHost host;
    // Holds references to guide and host, so it is declared after both.
    CProblemGuidePageSource pages{guide, host};
    wxFrame* main = nullptr;
    CProblemGuideBrowser* browser = nullptr;
    std::vector<int> commands;
};

// Walks the history to problem/6 and suggestion/2, back twice to the start and forward once. The
// next click then replaces suggestion/2 by suggestion/11.
TEST_F(ProblemGuideWindow, LinksNavigateAndBackAndForwardWalkTheHistory) {
    main->Show();
    browser->Show();
    browser->Navigate(u"");
    click("problem/6");
    EXPECT_EQ(current(), u"problem/6");
    EXPECT_EQ(browser->GetHTMLControl()->GetErrorText(), "");
    yieldToEvents();
    saveScreenshot(captureWindow(*browser), "problem-guide");

    click("suggestion/2");
    EXPECT_EQ(current(), u"suggestion/2");
    press(browser->GetBackButton());
    EXPECT_EQ(current(), u"problem/6");
    press(browser->GetBackButton());
    EXPECT_EQ(current(), u"");
    EXPECT_FALSE(browser->GetBackButton()->IsEnabled());
    press(browser->GetForwardButton());
    EXPECT_EQ(current(), u"problem/6");
    // Following a link drops the forward entries.
    click("suggestion/11");
    EXPECT_FALSE(browser->GetForwardButton()->IsEnabled());
    // Going to the start page by a link appends a new entry, although the same address already
    // stands first; the history keeps duplicates.
    click("");
    EXPECT_EQ(browser->GetHistory().GetEntries(),
              (std::vector<std::u16string>{u"", u"problem/6", u"suggestion/11", u""}));

    // Resizing keeps the two buttons at the top right.
    const wxRect close = browser->GetCloseButton()->GetRect();
    // The gap to the right edge is measured before the window grows by 120 by 40 pixels, and must
    // be the same afterwards, while y must not change.
    const int toRight = browser->GetClientSize().x - close.GetRight();
    browser->SetClientSize(browser->GetClientSize() + wxSize(120, 40));
    yieldToEvents();
    EXPECT_EQ(browser->GetClientSize().x - browser->GetCloseButton()->GetRect().GetRight(),
              toRight);
    EXPECT_EQ(browser->GetCloseButton()->GetRect().y, close.y);

    // Close only hides the window.
    press(browser->GetCloseButton());
    EXPECT_FALSE(browser->IsShown());
    // The four entries survive hiding, so a window shown again still has its history.
    EXPECT_EQ(browser->GetHistory().GetEntries().size(), 4u);
}

// Clicks the guide's two commands on pages that offer them, then feeds in foreign addresses
// directly and checks where each one ends up.
TEST_F(ProblemGuideWindow, OnlyTheGuidesCommandsAndWebAddressesLeaveTheGuide) {
    const minihtml_test::CRecordingOpener opener("guide-opener");
    browser->SetDesktopOpener(opener.path());
    browser->Navigate(u"suggestion/3");
    click("command://1040");
    // The command reaches the frame through the event loop, so the test waits for it; the
    // assertion also guards the later reads of commands.
    ASSERT_TRUE(waitFor([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int>{1040});
    browser->Navigate(u"suggestion/22");
    click("command://1070");
    ASSERT_TRUE(waitFor([&] { return commands.size() == 2; }));
    EXPECT_EQ(commands.back(), 1070);

    // Addresses of a page text that the guide does not own.
    browser->OnLinkClicked("command://9999");
    browser->OnLinkClicked("command://32838");
    browser->OnLinkClicked("https://example.org/help");
    browser->OnLinkClicked("file:///etc/passwd");
    // Gives a command that was posted by mistake the chance to arrive before the count is checked;
    // otherwise the check for 2 could pass too early.
    yieldToEvents();
    // The opener's record may appear with a delay, hence the wait before its content is compared.
    EXPECT_TRUE(waitFor([&] { return !opener.opened().empty(); }));
    EXPECT_EQ(commands.size(), 2u);
    EXPECT_EQ(opener.opened(), "1|https://example.org/help\n");
    // Only the file address became a page (the table of contents).
    EXPECT_EQ(
        browser->GetHistory().GetEntries(),
        (std::vector<std::u16string>{u"suggestion/3", u"suggestion/22", u"file:///etc/passwd"}));
}

// Runs the dialog twice from the settings button: once unticked and confirmed with OK, once ticked
// and cancelled. The stored list must hold just the one value from the first run.
TEST_F(ProblemGuideWindow, SettingsStoreTheBoxOnOkOnly) {
    main->Show();
    browser->Show();
    browser->Navigate(u"");
    yieldToEvents();
    // The settings button runs the dialog modally: look at it, untick the box, OK.
    bool sawDialog = false;
    // Queued before the button is pressed, because the press blocks in ShowModal until the dialog
    // ends; the callback runs inside the dialog's own event loop.
    wxTheApp->CallAfter([&] {
        auto* const dialog = dynamic_cast<CProblemGuideSettings*>(wxGetActiveWindow());
        CProblemGuideSettings* settings = dialog;
        if (settings == nullptr) {
            // The active window need not be the dialog, for instance when the desktop gives it no
            // focus, so it is also looked up among the children of the browser, its parent.
            for (wxWindow* child : browser->GetChildren()) {
                if ((settings = dynamic_cast<CProblemGuideSettings*>(child)) != nullptr) {
                    break;
                }
            }
        }
        ASSERT_NE(settings, nullptr);
        // Proves after the modal call that the callback really ran and found the dialog, as its
        // checks would otherwise be skipped unnoticed.
        sawDialog = true;
        EXPECT_EQ(settings->GetTitle(), "Troubleshooting Help Settings");
        EXPECT_TRUE(settings->GetAllowedBox()->IsChecked());
        yieldToEvents();
        saveScreenshot(captureWindow(*settings), "guide-settings");
        settings->GetAllowedBox()->SetValue(false);
        press(settings->FindWindow(wxID_OK));
    });
    press(browser->GetSettingsButton());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(host.stored, std::vector<bool>{false});

    // Cancel changes nothing.
    host.show = false;
    // The second dialog is a new object that reads the host again, so its box starts unticked now
    // that show is false.
    wxTheApp->CallAfter([&] {
        for (wxWindow* child : browser->GetChildren()) {
            if (auto* const settings = dynamic_cast<CProblemGuideSettings*>(child)) {
                EXPECT_FALSE(settings->GetAllowedBox()->IsChecked());
                settings->GetAllowedBox()->SetValue(true);
                // Ends the dialog with Cancel's result directly, without going through OnOK, the
                // one place that stores the box.
                settings->EndModal(wxID_CANCEL);
            }
        }
    });
    press(browser->GetSettingsButton());
    // Had the ticked box been stored, the list would be false, true.
    EXPECT_EQ(host.stored, std::vector<bool>{false});
}

}  // namespace
