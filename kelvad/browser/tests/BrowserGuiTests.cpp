/*
 * Exercises CBrowser as a live window: a child dialog of a frame, fed from a small set of fixed
 * pages. Links and buttons are worked through the helpers of browser_test, and the results are
 * read from the history, the list of requested pages, the ids of menu commands that reach the
 * frame, and the XML text of the run report. Commands and opened web addresses arrive
 * asynchronously, so the tests wait for them before they compare.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <tinyxml.h>
#include <unistd.h>

#include "kelvad/browser/Browser.h"
#include "kelvad/browser/tests/BrowserTestSupport.h"
#include "kelvad/controls/IconButton.h"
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

// Pages of a small guide; an address it does not know gives a page that does not parse.
class CGuidePages : public IHTMLGenerator {
public:
    // Each request is noted before the lookup, so requested also counts renders of unknown
    // addresses. The fallback page leaves its p element open, which is what makes the parse fail.
    std::u16string GenerateHTML(const std::u16string& address) override {
        requested.push_back(address);
        const auto page = pages.find(address);
        return page != pages.end() ? page->second : u"<html><body><p>broken</body></html>";
    }

    std::map<std::u16string, std::u16string> pages = {
        {u"",
         u"<html><body><p><b>Troubleshooting: Table of Contents</b></p>"
         u"<p>Click on the following topics to read more about them:</p><ol>"
         u"<li><a href=\"problem/1\">The disc could not be written</a></li>"
         u"<li><a href=\"problem/2\">The drive is not found</a></li></ol></body></html>"},
        {u"problem/1",
         u"<html><body><p><b>The disc could not be written</b><br/><br/>The write process was "
         u"stopped by the drive.</p><p>Here are some things that you could try to solve the "
         u"problem:</p><ol><li>Lower the write speed.</li><li>Send a "
         u"<a href=\"command://32838\">problem report</a>.</li><li>Read the <a "
         u"href=\"https://example.org/help\">online help</a>.</li></ol><p><a "
         u"href=\"\">Go to Table of Contents</a></p></body></html>"},
        {u"problem/2", u"<html><body><p>The drive is not found.</p></body></html>"},
    };
    std::vector<std::u16string> requested;
};

// The main window: it counts the commands that reach it.
class BrowserWindow : public ::testing::Test {
protected:
    // The loaders and the skin folder have to be in place before Create, because OnInitDialog
    // looks up the button icons during that call.
    BrowserWindow() {
        // The buttons' icons come from the program's own default skin.
        utiltest::registerTestImageLoaders();
        app.defaultSkinImagesFolder =
            utf8ToWstring(std::string(TW_RESOURCE_DIR) + "/skins/default/default/images/");
        main =
            new wxFrame(nullptr, wxID_ANY, "Tarnwell Suite", wxDefaultPosition, wxSize(640, 480));
        main->Bind(wxEVT_MENU,
                   [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
        browser = new CBrowser;
        EXPECT_TRUE(browser->Create(main));
        browser->SetTitle("Troubleshooting");
        browser->SetHTMLGenerator(&pages);
    }
    // The browser goes before its parent, which would otherwise destroy it first and leave the
    // pointer dangling. Destruction of top-level windows can be deferred, so events are run while
    // app and pages still exist.
    ~BrowserWindow() override {
        browser->Destroy();
        main->Destroy();
        yieldToEvents();
    }

    void click(const std::string& href) { browser_test::clickLink(*browser, href); }

    void press(CIconButton* button) { browser_test::pressButton(button); }

    // Gives the whole report as XML text, so a test can search it or compare its length.
    std::string report() {
        TiXmlPrinter printer;
        app.report.Accept(&printer);
        return printer.Str();
    }

    support_test::FakeApp app;
    CGuidePages pages;
    wxFrame* main;
    CBrowser* browser;
    std::vector<int> commands;
};

// The history runs as follows: the first page and problem/1 give two entries; Back and Forward
// move between them; the link to the contents appends a third; the last Back stops at the middle
// entry, where both buttons are enabled.
TEST_F(BrowserWindow, BackForwardAndACommandLink) {
    main->Show();
    browser->Show();
    browser->Navigate(u"");
    EXPECT_FALSE(browser->GetBackButton()->IsEnabled());
    EXPECT_FALSE(browser->GetForwardButton()->IsEnabled());
    click("problem/1");
    EXPECT_TRUE(browser->GetBackButton()->IsEnabled());
    click("command://32838");
    // The command is queued, so it reaches the frame only once events are processed.
    EXPECT_TRUE(waitFor([&] { return !commands.empty(); }));
    EXPECT_EQ(commands, std::vector<int>{32838}) << "posted to the main window";
    EXPECT_EQ(browser->GetHistory().GetEntries().size(), 2u) << "a command is no page";
    press(browser->GetBackButton());
    EXPECT_EQ(browser->GetHistory().Current(), u"");
    EXPECT_FALSE(browser->GetBackButton()->IsEnabled());
    EXPECT_TRUE(browser->GetForwardButton()->IsEnabled());
    press(browser->GetForwardButton());
    EXPECT_EQ(browser->GetHistory().Current(), u"problem/1");
    click("");
    press(browser->GetBackButton());
    EXPECT_TRUE(browser->GetBackButton()->IsEnabled());
    EXPECT_TRUE(browser->GetForwardButton()->IsEnabled());
    // One request for each page shown, going back and forward included: the browser asks for a
    // page anew and keeps no copy. The command adds none.
    EXPECT_EQ(pages.requested, (std::vector<std::u16string>{u"", u"problem/1", u"", u"problem/1",
                                                            u"", u"problem/1"}));
    EXPECT_EQ(report().find("Error while parsing xml:"), std::string::npos);
    browser->SetClientSize(browser->FromDIP(wxSize(380, 330)));
    yieldToEvents();
    saveScreenshot(captureWindow(*browser), "browser-dialog");
}

TEST_F(BrowserWindow, SecureWebAddressesGoToTheDesktopNotToTheHistory) {
    const minihtml_test::CRecordingOpener opener("browser-opener");
    browser->SetDesktopOpener(opener.path());
    browser->Navigate(u"problem/1");
    click("https://example.org/help");
    // The opener is a separate program, so its record may appear some time after the click.
    EXPECT_TRUE(waitFor([&] { return !opener.opened().empty(); }));
    EXPECT_EQ(opener.opened(), "1|https://example.org/help\n");
    EXPECT_EQ(browser->GetHistory().GetEntries().size(), 1u);
}

TEST_F(BrowserWindow, APageThatDoesNotParseIsRecordedInTheRunReport) {
    browser->Navigate(u"problem/99");
    const std::string text = report();
    EXPECT_NE(text.find("Error while parsing xml:"), std::string::npos) << text;
    EXPECT_NE(text.find("broken"), std::string::npos) << "the page's text\n" << text;
    // A good page clears the error text of the one before.
    browser->Navigate(u"problem/2");
    EXPECT_EQ(browser->GetHTMLControl()->GetErrorText(), "");
    // This page parses but has no body. SetHTML refuses it with an empty error text, so Render
    // reports nothing.
    pages.pages[u"nobody"] = u"<html><head/></html>";
    const std::size_t before = report().size();
    browser->Navigate(u"nobody");
    EXPECT_EQ(report().size(), before) << "no parse error, nothing recorded";
}

TEST_F(BrowserWindow, TheHTMLAreaFollowsTheEdgesAndTheFirstSizeIsTheSmallest) {
    browser->Show();
    yieldToEvents();
    // Measured after the first events have run, so that later differences come from the resize
    // alone.
    const wxSize first = browser->GetClientSize();
    const wxRect html = browser->GetHTMLControl()->GetWindow()->GetRect();
    const wxRect back = browser->GetBackButton()->GetRect();
    browser->SetClientSize(first + wxSize(100, 50));
    yieldToEvents();
    EXPECT_EQ(browser->GetHTMLControl()->GetWindow()->GetRect(),
              wxRect(html.GetPosition(), html.GetSize() + wxSize(100, 50)));
    EXPECT_EQ(browser->GetBackButton()->GetRect(), back);
    EXPECT_EQ(browser->GetMinClientSize(), first);
}

}  // namespace
