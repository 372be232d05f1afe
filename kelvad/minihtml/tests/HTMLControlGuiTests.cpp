/*
 * Runs the HTML control in a real window and checks its layout, its links and its scrolling. The
 * fixture builds frame, panel and control anew for each test; the tests load a page, let pending
 * events run, and then send mouse or scroll events straight to the control's window. Results are
 * read from the flow layout, from the native scroll bar and from a recording opener or link
 * handler.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "kelvad/minihtml/HTMLControl.h"
#include "kelvad/minihtml/HTMLElements.h"
#include "kelvad/minihtml/tests/RecordingOpener.h"
#include "kelvad/util/ImageConversion.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using tw::minihtml::CHTMLControl;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The suite's own picture, for the image boxes of the pages shown here.
vanto::P<vanto::gui::IImage> discPicture(const std::string&) {
    const wxImage image(std::string(TW_RESOURCE_DIR) + "/icons/tarnwell-32.png", wxBITMAP_TYPE_PNG);
    // An unreadable picture gives a null image instead of failing the test here.
    if (!image.IsOk()) {
        return {};
    }
    return fromWxImage(image, vanto::gui::CRGBAPixelFormat::rgba32());
}

// A dialog-coloured frame with the control in a client edge, as the pages embed it.
class HTMLControlWindow : public ::testing::Test {
protected:
    HTMLControlWindow() {
        frame =
            new wxFrame(nullptr, wxID_ANY, "Troubleshooting", wxDefaultPosition, wxSize(520, 600));
        panel = new wxPanel(frame);
        panel->SetBackgroundColour(wxColour(0xF4, 0xF5, 0xF7));
        control = std::make_unique<CHTMLControl>(panel, tw::minihtml::kBorderClientEdge);
        control->SetImageSource(&discPicture);
        frame->Show();
        // Lets the frame settle first, because the control's size is taken from the panel's client
        // area: an 8 pixel margin on each side, hence 16 off both dimensions.
        yieldToEvents();
        control->SetPosition(wxRect(panel->FromDIP(wxPoint(8, 8)),
                                    panel->GetClientSize() - panel->FromDIP(wxSize(16, 16))));
        control->Show(true);
        yieldToEvents();
    }
    ~HTMLControlWindow() override {
        // The control goes before the frame, whose destruction takes the child windows with it.
        // Destroy only schedules the deletion of a top-level window, so events must run once more.
        control.reset();
        frame->Destroy();
        yieldToEvents();
    }

    bool loadFixture() {
        return control->SetHTML(readFile(std::string(TW_MINIHTML_FIXTURES) + "/minihtml.html"));
    }

    // The first run of a link, in client coordinates.
    wxPoint linkPoint(const std::string& href) const {
        // Elements lie in document coordinates, so the scroll position is subtracted to get a
        // window position; the 2 pixels move the point inside the run. An unknown link records a
        // failure and yields the origin, and the test continues.
        const auto& layout = control->GetFlowLayout();
        for (const auto& element : layout.GetElements()) {
            const auto* run = dynamic_cast<const tw::minihtml::CHTMLText*>(element.get());
            if (run != nullptr && !run->IsBlank() && run->GetLink() &&
                run->GetLink()->href == href) {
                return wxPoint(
                    run->GetX() + 2 - layout.GetScrollPosition(tw::minihtml::kScrollHorizontal),
                    run->GetY() + 2 - layout.GetScrollPosition(tw::minihtml::kScrollVertical));
            }
        }
        ADD_FAILURE() << "no link " << href;
        return {};
    }

    // Sends the button release alone, without a press, and bypasses the system's event queue, so
    // the handler has finished when this returns.
    void release(wxEventType type, wxPoint at) const {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(control->GetWindow());
        control->GetWindow()->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame;
    wxPanel* panel;
    std::unique_ptr<CHTMLControl> control;
};

TEST_F(HTMLControlWindow, ShowsFloatsListsLinksAndFonts) {
    const std::string fixture = std::string(TW_MINIHTML_FIXTURES) + "/minihtml.html";
    // Needs xmllint on the search path; without it the command's status is not 0 and this
    // expectation fails, though the test goes on.
    EXPECT_EQ(std::system(("xmllint --noout '" + fixture + "'").c_str()), 0) << "well-formed";
    ASSERT_TRUE(loadFixture()) << control->GetErrorText();
    yieldToEvents();
    const auto& layout = control->GetFlowLayout();
    EXPECT_GT(layout.GetLines().size(), 10u);
    EXPECT_FALSE(layout.GetScrollBar(tw::minihtml::kScrollHorizontal).shown);
    saveScreenshot(captureWindow(*frame), "minihtml");
}

TEST_F(HTMLControlWindow, WithoutAHandlerOnlyWebLinksReachTheDesktop) {
    // Takes the place of the desktop's opener, so the test starts no browser and can read back
    // what would have been opened.
    const minihtml_test::CRecordingOpener opener("minihtml-opener");
    control->SetDesktopOpener(opener.path());
    ASSERT_TRUE(control->SetHTML(
        "<html><body><a href=\"file:///etc/passwd\">file</a> <a href=\"command://32838\">cmd</a> "
        "<a href=\"javascript:alert(1)\">js</a> <a href=\"https://example.org/a?b=1;c\">web</a>"
        "</body></html>"));
    yieldToEvents();
    // The addresses to be refused come first and the web address last, with all three mouse
    // buttons used among them.
    release(wxEVT_LEFT_UP, linkPoint("file:///etc/passwd"));
    release(wxEVT_MIDDLE_UP, linkPoint("command://32838"));
    release(wxEVT_RIGHT_UP, linkPoint("javascript:alert(1)"));
    release(wxEVT_RIGHT_UP, linkPoint("https://example.org/a?b=1;c"));
    // The opener runs as a process of its own, so its record appears some time after the click.
    EXPECT_TRUE(waitFor([&] { return !opener.opened().empty(); }));
    // The record shows the argument count before the address. The semicolon in the address would
    // end a command in a shell, so its arrival in one piece shows that none was involved.
    EXPECT_EQ(opener.opened(), "1|https://example.org/a?b=1;c\n")
        << "one argument, the web address only";
}

// Links go to the handler, which may replace the document from inside the click.
class CReplacingHandler : public CHTMLControl::ILinkHandler {
public:
    void OnLink(CHTMLControl& control, const std::string& href,
                const std::string* target) override {
        // Both strings are used up before SetHTML, as they may belong to the page being replaced.
        // A dash marks a link without a target.
        links.push_back(href + "|" + (target != nullptr ? *target : "-"));
        control.SetHTML("<html><body>page " + href + "</body></html>");
    }
    std::vector<std::string> links;
};

TEST_F(HTMLControlWindow, AHandlerGetsEveryLinkAndMayReplaceThePage) {
    CReplacingHandler handler;
    control->SetLinkHandler(&handler);
    ASSERT_TRUE(
        control->SetHTML("<html><body><a href=\"next\" target=\"main\">go</a></body></html>"));
    yieldToEvents();
    release(wxEVT_LEFT_UP, linkPoint("next"));
    EXPECT_EQ(handler.links, std::vector<std::string>{"next|main"});
    const auto& elements = control->GetFlowLayout().GetElements();
    // The new page "page next" makes a word, a blank and a word, so the link's address is the
    // element at index 2.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(dynamic_cast<const tw::minihtml::CHTMLText&>(*elements[2]).GetText(), u"next");
    // The handler is a local that dies before the fixture's control does, so it has to be
    // detached.
    control->SetLinkHandler(nullptr);
}

TEST_F(HTMLControlWindow, ScrollBarsAndTheContentMoveTogether) {
    std::string body;
    // Sixty lines are more than the window can show, which forces the vertical bar.
    for (int i = 0; i < 60; ++i) {
        body += "Line " + std::to_string(i) + "<br/>";
    }
    ASSERT_TRUE(control->SetHTML("<html><body>" + body + "</body></html>"));
    yieldToEvents();
    wxWindow* window = control->GetWindow();
    const auto& layout = control->GetFlowLayout();
    // A reference, so the expectations below see the position as it changes.
    const auto& bar = layout.GetScrollBar(tw::minihtml::kScrollVertical);
    ASSERT_TRUE(bar.shown);
    EXPECT_EQ(window->GetScrollRange(wxVERTICAL), bar.range);
    wxScrollWinEvent track(wxEVT_SCROLLWIN_THUMBTRACK, 150, wxVERTICAL);
    track.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(track);
    // The layout's own position and the native bar are checked separately, as each could move
    // without the other.
    EXPECT_EQ(bar.position, 150);
    EXPECT_EQ(window->GetScrollPos(wxVERTICAL), 150);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // A rotation equal to the delta is one notch, taking the position from 150 to 110.
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    window->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(bar.position, 110) << "one notch forward scrolls up by 40";
    // A layout after a resize keeps the place instead of showing the top with the bar below.
    control->SetPosition(wxRect(wxPoint(8, 8), window->GetSize() - wxSize(0, 40)));
    control->Layout(-1);
    EXPECT_EQ(bar.position, 110);
    EXPECT_EQ(window->GetScrollPos(wxVERTICAL), 110);
}

}  // namespace
