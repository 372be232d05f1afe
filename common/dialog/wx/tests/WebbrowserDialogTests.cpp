// The web-browser dialog on pages of a local server: a plain request and a form post reach the
// server as such, a page of the dialog's origin resizes the dialog through its external object
// while a page of another origin is refused, the listener's veto keeps the page, the Close
// button's result, the title band and DPI scaling, with a screenshot.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/timer.h>
#include <wx/webview.h>
#include <wx/wx.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/components/wx/TitleWindow.h"
#include "common/dialog/wx/WebbrowserDialog.h"
#include "common/dialog/wx/tests/DialogTestSupport.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "vanto/core/URI.h"
#include "webbrowser/wx/WebBrowserWindow.h"

namespace common::dialog::wx {
namespace {

using namespace testing;
using vanto::String;

// The caller's side: records the addresses it was asked about and refuses downloads and pop-up
// windows, the way the skin pages catch the address of a skin file.
class CRecorder : public vanto::CObject, public CwxWebbrowser::IWebBrowserListener {
public:
    bool onBeforeNavigate(const vanto::IURI& uri) override {
        const std::string url = uri.toString().toStdString();
        navigations.push_back(url);
        return url.find("/download/") == std::string::npos;
    }
    bool onNewWindow(const vanto::IURI& uri) override {
        newWindows.push_back(uri.toString().toStdString());
        return false;
    }
    bool asked(const std::string& part) const {
        for (const std::string& url : navigations) {
            if (url.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> navigations;
    std::vector<std::string> newWindows;
};

struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
};

// How often the user's timer looks at the page, and how long one step may wait for it.
constexpr int kTickMs = 50;
constexpr auto kStepTimeout = std::chrono::seconds(30);

class WebbrowserDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The browser engine runs its pages in a sandbox made of user namespaces; where the
        // machine offers none (a CI container running as root), these tests alone run the
        // engine without it, by the engine's documented switch.
        if (tw_test::runProgram({"unshare", "--user", "--map-root-user", "true"}) != 0) {
            setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        }
        s_log = std::filesystem::temp_directory_path() /
                ("tw-browser-requests-" + std::to_string(getpid()) + ".jsonl");
        setenv("TW_BROWSER_REQUEST_LOG", s_log.c_str(), 1);
        s_server = new tw_test::TestHttpServer();
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
        std::filesystem::remove(s_log);
    }
    void SetUp() override { std::filesystem::remove(s_log); }
    void TearDown() override { common::skin::testing::setTestMonitorDpi(96); }

    // An address of the dialog's origin.
    static std::string url(const std::string& path) { return s_server->url(path); }
    // The same path at another origin: the server's second port.
    static std::string otherUrl(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(s_server->rawPort()) + path;
    }
    // The server's log, one JSON line per request.
    static std::string requests() {
        std::ifstream in(s_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Shows the dialog on the address and runs the steps while it is modal, each once its
    // condition holds; then clicks Close. A step that does not come within the time-out closes
    // the dialog early and fails the test.
    int run(const std::string& address, const std::optional<webbrowser::TFormFields>& fields,
            std::vector<Step> steps) {
        std::size_t next = 0;
        bool busy = false;
        auto started = std::chrono::steady_clock::now();
        wxTimer user;
        user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // A step may run the GUI's events itself (a script or a capture does).
            if (busy) {
                return;
            }
            busy = true;
            if (next < steps.size()) {
                if (steps[next].ready()) {
                    steps[next++].act();
                    started = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - started > kStepTimeout) {
                    ADD_FAILURE() << "step " << next << " did not come";
                    next = steps.size();
                }
            }
            if (next == steps.size()) {
                user.Stop();
                clickClose();
            }
            busy = false;
        });
        user.Start(kTickMs);
        const int result =
            dialog->show(vanto::CURI(String::fromUTF8Bytes(address)), fields, recorder);
        user.Stop();
        EXPECT_EQ(next, steps.size());
        return result;
    }

    void clickClose() {
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* const button = dynamic_cast<wxButton*>(child)) {
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->GetEventHandler()->ProcessEvent(click);
                return;
            }
        }
        ADD_FAILURE() << "no Close button";
    }

    wxWebView* view() const {
        auto* const window =
            dynamic_cast<webbrowser::win32::CWebBrowserWindow*>(dialog->getBrowserWindow().get());
        return window != nullptr ? window->getWebView() : nullptr;
    }
    void script(const std::string& text) const { view()->RunScript(wxString::FromUTF8(text)); }
    std::function<bool()> titleIs(const std::string& title) const {
        return [this, title] { return view() != nullptr && view()->GetCurrentTitle() == title; };
    }
    // Lets the page's events run for a while: for checks that something does not happen.
    static std::function<bool()> after(int milliseconds) {
        auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
        return [since, milliseconds] {
            const auto now = std::chrono::steady_clock::now();
            if (!*since) {
                *since = now;
            }
            return now - **since >= std::chrono::milliseconds(milliseconds);
        };
    }

    static inline tw_test::TestHttpServer* s_server = nullptr;
    static inline std::filesystem::path s_log;
    vanto::P<CRecorder> recorder = vanto::newObject<CRecorder>();
    std::unique_ptr<CwxWebbrowser, std::function<void(CwxWebbrowser*)>> dialog{
        new CwxWebbrowser(nullptr, "Skins"), [](CwxWebbrowser* d) { d->Destroy(); }};
};

TEST_F(WebbrowserDialogTest, SameOriginPagesResizeTheDialogOthersAreRefused) {
    wxSize shownSize;
    bool titleBandShown = true;
    const std::string layoutError = "error:Type 'Number' expected in 'html::js::Handler::toInt()'";
    const int result =
        run(url("/skins"), std::nullopt,
            {
                {titleIs("Skins and themes"),
                 [&] {
                     shownSize = dialog->GetSize();
                     titleBandShown = dialog->getTitlePanel()->IsShown();
                 }},
                {[] { return true; },
                 [&] {
                     script(
                         "window.external.layout(800, 600).then("
                         "function (v) { document.title = 'layout:' + v; });");
                 }},
                {titleIs("layout:undefined"),
                 [&] {
                     EXPECT_EQ(dialog->GetSize(), wxSize(800, 600));
                     script(
                         "window.external.translate('x').then("
                         "function (v) { document.title = 'translate:' + v; });");
                 }},
                {titleIs("translate:translate"),
                 [&] {
                     script(
                         "window.external.layout('wide', 700).then("
                         "function () { document.title = 'answered'; },"
                         "function (e) { document.title = 'error:' + e.message; });");
                 }},
                {titleIs(layoutError),
                 [&] {
                     EXPECT_EQ(dialog->GetSize(), wxSize(800, 600));
                     // Zero and negative lengths leave the size alone; three arguments are no
                     // layout and answer with the name.
                     script(
                         "Promise.all([window.external.layout(0, 700),"
                         " window.external.layout(900, -1), window.external.layout(1, 2, 3)])"
                         ".then(function (v) { document.title = 'all:' + v.join('|'); });");
                 }},
                {titleIs("all:||layout"),
                 [&] {
                     EXPECT_EQ(dialog->GetSize(), wxSize(800, 600));
                     script("location.href = '" + otherUrl("/skins?other") + "';");
                 }},
                {[&] {
                     return view()->GetCurrentURL().Contains(std::to_string(s_server->rawPort())) &&
                            view()->GetCurrentTitle() == "Skins and themes";
                 },
                 [&] {
                     // The page of another origin finds the functions, but the program does not
                     // answer it, not even with a message it forged.
                     script(
                         "window.webkit.messageHandlers.tarnwellExternal.postMessage("
                         "'0\\n[1,\"layout\",[[\"n\",\"700\"],[\"n\",\"500\"]]]');"
                         "window.external.layout(700, 500).then("
                         "function () { document.title = 'answered'; },"
                         "function (e) { document.title = 'refused:' + e.message; });");
                 }},
                {titleIs("refused:This page may not call the program."),
                 [&] { EXPECT_EQ(dialog->GetSize(), wxSize(800, 600)); }},
                {after(300), [&] { EXPECT_EQ(dialog->GetSize(), wxSize(800, 600)); }},
            });
    EXPECT_EQ(result, CwxWebbrowser::kCloseResult);
    // Nothing was put into the title band: it is not shown.
    EXPECT_FALSE(titleBandShown);
    EXPECT_EQ(shownSize, wxSize(640, 510));
    EXPECT_TRUE(recorder->asked(otherUrl("/skins?other")));
}

TEST_F(WebbrowserDialogTest, APlainRequestIsAGetAndTheListenersVetoKeepsThePage) {
    wxImage picture;
    auto* const title = new common::components::wx::CTitleWindow(dialog->getTitlePanel(), wxID_ANY);
    wxImage band(8, 56);
    for (int y = 0; y < band.GetHeight(); ++y) {
        for (int x = 0; x < band.GetWidth(); ++x) {
            band.SetRGB(x, y, 0x24 + y / 2, 0x52 + y / 2, 0x7a + y);
        }
    }
    title->setBackgroundBitmap(wxBitmap(band), true);
    title->setTitle("Get more skins");
    title->setSubtitle("Pick a look for the suite; it is downloaded and installed for you.");
    title->setTitleColour(*wxWHITE);
    title->setSubtitleColour(wxColour(0xdd, 0xe6, 0xee));
    dialog->getTitlePanel()->GetSizer()->Add(title, 1, wxEXPAND);
    dialog->getTitlePanel()->SetMinSize(wxSize(-1, 56));

    const int result = run(
        url("/skins"), std::nullopt,
        {
            {titleIs("Skins and themes"),
             [&] {
                 EXPECT_TRUE(dialog->getTitlePanel()->IsShown());
                 script(
                     "window.external.layout(720, 560).then("
                     "function () { document.title = 'sized'; });");
             }},
            {titleIs("sized"), [&] { script("document.title = 'Skins and themes';"); }},
            // The picture once the page has painted at the new size: its background reaches
            // the dialog's right edge.
            {[&] {
                 dialog->Raise();
                 picture = gt::captureWindow(*dialog);
                 return picture.IsOk() && picture.GetWidth() == 720 &&
                        picture.GetRed(715, 300) == 0xf4 && picture.GetGreen(715, 300) == 0xf7 &&
                        picture.GetBlue(715, 300) == 0xfa &&
                        view()->GetCurrentTitle() == "Skins and themes";
             },
             [&] {
                 gt::saveScreenshot(picture, "webbrowser");
                 script("document.querySelector('a').click();");
             }},
            {[&] { return recorder->asked("/download/midnight.zip"); }, [] {}},
            {after(500),
             [&] {
                 EXPECT_EQ(view()->GetCurrentURL(), wxString::FromUTF8(url("/skins")));
                 // A link that opens a new window: the listener refuses it.
                 script(
                     "var a = document.createElement('a'); a.href = '/popup'; a.target = "
                     "'_blank'; document.body.appendChild(a); a.click();");
             }},
            {[&] { return !recorder->newWindows.empty(); },
             [&] {
                 // A page's own window.open, after the click that asked for it.
                 script(
                     "setTimeout(function () { document.title = 'opened:' +"
                     " window.open('popup?scripted'); }, 50);");
             }},
            {titleIs("opened:null"), [] {}},
            {[&] { return recorder->newWindows.size() == 2; }, [] {}},
            {after(500), [] {}},
        });
    EXPECT_EQ(result, CwxWebbrowser::kCloseResult);
    const std::string log = requests();
    EXPECT_NE(log.find("{\"method\": \"GET\", \"path\": \"/skins\"}"), std::string::npos) << log;
    EXPECT_EQ(log.find("POST"), std::string::npos) << log;
    // The refused download never reached the server.
    EXPECT_EQ(log.find("/download/"), std::string::npos) << log;
    EXPECT_EQ(log.find("/popup"), std::string::npos) << log;
    ASSERT_EQ(recorder->newWindows.size(), 2u);
    EXPECT_EQ(recorder->newWindows[0], url("/popup"));
    EXPECT_EQ(recorder->newWindows[1], url("/popup?scripted"));
    EXPECT_FALSE(recorder->asked("/popup"));
    EXPECT_TRUE(recorder->asked(url("/skins")));
}

TEST_F(WebbrowserDialogTest, FieldsArePostedAsAForm) {
    const webbrowser::TFormFields fields = {
        {String("skin"), String(u"Midnight \u00e9")},
        {String("version"), String("4 & 2")},
        {String("note\"><b>"), String("<i>'")},
    };
    std::string shown;
    const int result =
        run(url("/form?kind=skin"), fields,
            {
                {titleIs("Request received"),
                 [&] {
                     wxString text;
                     view()->RunScript("document.getElementById('fields').textContent", &text);
                     shown = text.utf8_string();
                 }},
            });
    EXPECT_EQ(result, CwxWebbrowser::kCloseResult);
    const std::string log = requests();
    EXPECT_NE(log.find("\"method\": \"POST\", \"path\": \"/form?kind=skin\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("\"contentType\": \"application/x-www-form-urlencoded\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("\"fields\": {\"note\\\"><b>\": \"<i>'\", \"skin\": \"Midnight \\u00e9\", "
                       "\"version\": \"4 & 2\"}"),
              std::string::npos)
        << log;
    EXPECT_EQ(shown, "note\"><b><i>'skinMidnight \xc3\xa9version4 & 2");
    // The listener was asked about the post's address; the page that sends it is no page of
    // the caller's.
    EXPECT_TRUE(recorder->asked(url("/form?kind=skin")));
    for (const std::string& asked : recorder->navigations) {
        EXPECT_EQ(asked.find("about:"), std::string::npos) << asked;
    }
}

TEST_F(WebbrowserDialogTest, LayoutScalesByTheScreenDpiAndTheMinimumToo) {
    EXPECT_EQ(dialog->GetMinSize(), wxSize(640, 480));
    common::skin::testing::setTestMonitorDpi(144);
    std::unique_ptr<CwxWebbrowser, std::function<void(CwxWebbrowser*)>> scaled{
        new CwxWebbrowser(nullptr, "Skins"), [](CwxWebbrowser* d) { d->Destroy(); }};
    EXPECT_EQ(scaled->GetMinSize(), wxSize(960, 720));
    const vanto::P<CwxWebbrowser::CJavascriptCallback> callback =
        vanto::newObject<CwxWebbrowser::CJavascriptCallback>(scaled.get());
    html::js::Arguments arguments;
    arguments.append(html::js::makeNumber(800));
    arguments.append(html::js::makeNumber(600));
    EXPECT_TRUE(callback->onExternalCall(String("layout"), arguments).isUndefined());
    EXPECT_EQ(scaled->GetSize(), wxSize(1200, 900));
    // A name other than layout answers with the name; a text is no number.
    EXPECT_EQ(callback->onExternalCall(String("translate"), arguments).toString().toStdString(),
              "translate");
    html::js::Arguments text;
    text.append(html::js::makeString(String("800")));
    text.append(html::js::makeNumber(600));
    EXPECT_THROW(callback->onExternalCall(String("layout"), text), html::js::ETypeMismatch);
    EXPECT_EQ(scaled->GetSize(), wxSize(1200, 900));
}

}  // namespace
}  // namespace common::dialog::wx
