#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/timer.h>
#include <wx/webview.h>
#include <wx/wx.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "curlpp/tests/support/TestHttpServer.h"
#include "oauth/OAuth.h"
#include "vanto/core/URI.h"
#include "vanto/core/WeakReference.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "webbrowser/wx/WebBrowser.h"
#include "webbrowser/wx/WebBrowserFactory.h"
#include "webbrowser/wx/tests/BrowserWindowTest.h"

using vanto::newObject;
using vanto::P;
using vanto::String;
namespace gui_testing = vanto::gui::win32::testing;

namespace {

// Every test of this program keeps its settings in a fresh folder.
class ConfigFolder : public ::testing::Environment {
public:
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() / ("tw-webbrowser-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

private:
    std::filesystem::path m_folder;
};

const auto* const kConfigFolder = ::testing::AddGlobalTestEnvironment(new ConfigFolder);

// Listens to a login window as the user's side of the test: records what the window tells and
// refuses navigations whose address holds a refused text.
class CRecorder : public vanto::CObject, public siec2::IWebBrowserListener {
public:
    void titleChanged(const String& title) override { titles.push_back(title.toStdString()); }
    bool beforeNavigation(const String& url) override {
        const std::string text = url.toStdString();
        asked.push_back(text);
        return refused.empty() || text.find(refused) == std::string::npos;
    }
    void navigationComplete(const String& url) override { navigated.push_back(url.toStdString()); }
    void documentComplete(const String& url) override { loaded.push_back(url.toStdString()); }
    void progress(std::int64_t progress, std::int64_t maximum) override {
        lastProgress = progress;
        progressMaximum = maximum;
    }
    void statusText(const String&) override {}

    bool hasLoaded(const std::string& path) const {
        for (const std::string& url : loaded) {
            if (url.find(path) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string refused;
    std::vector<std::string> titles, asked, navigated, loaded;
    std::int64_t lastProgress = -1;
    std::int64_t progressMaximum = 0;
};

// The application's factory, with a user who acts on the login window while the login waits:
// each tick of the user's timer runs the next step once its condition holds. A login that
// does not end within a minute is ended by closing the window, so the test fails instead of
// hanging.
class CUserFactory : public vanto::CObject, public siec2::ILoginBrowserFactory {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    P<siec2::ILoginBrowser> createLoginBrowser(vanto::gui::IWindow* parent) override {
        const P<siec2::ILoginBrowser> made = m_real->createLoginBrowser(parent);
        browser = dynamic_cast<siec2::CWebBrowser*>(made.get());
        browser->addWebBrowserListener(recorder.get());
        return made;
    }

    void runUntil(vanto::ISignal& done) override {
        wxTimer user;
        std::size_t next = 0;
        int ticks = 0;
        bool busy = false;
        user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // A step may run the GUI's events itself (a capture does); ticks meanwhile wait.
            if (busy) {
                return;
            }
            const struct Busy {
                bool& flag;
                explicit Busy(bool& f) : flag(f) { flag = true; }
                ~Busy() { flag = false; }
            } guard(busy);
            ++ticks;
            if (next < steps.size() && steps[next].ready()) {
                steps[next++].act();
            } else if (ticks > kGiveUpTicks && browser->getFrame() != nullptr) {
                browser->getFrame()->Close();
            }
        });
        user.Start(kTickMs);
        m_real->runUntil(done);
        user.Stop();
        stepsDone = next;
        browser->removeWebBrowserListener(recorder.get());
    }

    static constexpr int kTickMs = 100;
    static constexpr int kGiveUpTicks = 600;

    std::vector<Step> steps;
    std::size_t stepsDone = 0;
    P<CRecorder> recorder = newObject<CRecorder>();
    P<siec2::CWebBrowser> browser;

private:
    P<siec2::CWebBrowserFactory> m_real = newObject<siec2::CWebBrowserFactory>();
};

class WebBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new tw_test::TestHttpServer(); }
    static void TearDownTestSuite() { delete s_service; }
    void SetUp() override { siec2::setLoginBrowserFactory(m_factory); }
    void TearDown() override { siec2::setLoginBrowserFactory(nullptr); }

    static vanto::CURI uri(const std::string& path) {
        return vanto::CURI(String::fromUTF8Bytes(s_service->url(path)));
    }
    P<oauth::COAuth> client(const std::string& store) {
        const vanto::CURI callback = uri("/callback?from=app");
        const P<oauth::COAuth> made = newObject<oauth::COAuth>(
            uri("/"), uri("/request_token"), uri("/login"), uri("/access_token?x_mode=full"),
            &callback, String("ckey"), String("csecret"), String::fromUTF8Bytes(store), nullptr);
        made->setLoginWindowSize(640, 520);
        return made;
    }
    std::function<bool()> loaded(const std::string& path) {
        return [this, path] { return m_factory->recorder->hasLoaded(path); };
    }
    void runScript(const char* script) {
        ASSERT_NE(m_factory->browser->getWebView(), nullptr);
        m_factory->browser->getWebView()->RunScript(script);
    }

    static inline tw_test::TestHttpServer* s_service = nullptr;
    P<CUserFactory> m_factory = newObject<CUserFactory>();
};

TEST_F(WebBrowserTest, TheUserAllowsAndTheCallbackEndsTheLoginWithTheToken) {
    int pictured = 0;
    wxString captionAtPicture;
    wxImage picture;
    m_factory->steps = {
        // The left upper quarter of the test display is not always the window's own (a
        // hidden helper window of the web engine may lie there), and other login windows show
        // in the middle: the picture is taken in the lower right corner.
        {loaded("/login"), [this] { m_factory->browser->getFrame()->Move(1280, 540); }},
        // The page is on the screen once its blue header shows.
        {[&] {
             picture = gui_testing::captureWindow(*m_factory->browser->getFrame());
             return picture.IsOk() && picture.GetRed(20, 20) == 0x24 &&
                    picture.GetGreen(20, 20) == 0x52 && picture.GetBlue(20, 20) == 0x7a;
         },
         [&] {
             gui_testing::saveScreenshot(picture, "login-browser");
             ++pictured;
             captionAtPicture = m_factory->browser->getFrame()->GetLabel();
         }},
        {[] { return true; }, [this] { runScript("document.getElementById('allow').click();"); }},
    };
    const P<oauth::COAuth> login = client("allowed");
    ASSERT_TRUE(login->login());
    EXPECT_EQ(m_factory->stepsDone, 3u);
    EXPECT_EQ(pictured, 1);
    EXPECT_EQ(login->getAccessToken().toStdString(), "atok");
    EXPECT_FALSE(login->isCancelled());

    const CRecorder& seen = *m_factory->recorder;
    // The window was asked before each navigation and told of each one; the login ended at the
    // callback with the verifier the service gave.
    ASSERT_FALSE(seen.navigated.empty());
    EXPECT_NE(seen.navigated.back().find("/callback?from=app&oauth_token=rtok&oauth_verifier=ver"),
              std::string::npos)
        << seen.navigated.back();
    EXPECT_GE(seen.asked.size(), 2u);
    EXPECT_NE(std::find(seen.titles.begin(), seen.titles.end(), "Authorise access"),
              seen.titles.end());
    EXPECT_EQ(seen.progressMaximum, 10000);
    // The window's caption follows the page's title.
    EXPECT_EQ(captionAtPicture, "Authorise access");
    EXPECT_EQ(m_factory->browser->getFrame()->GetSize(), wxSize(640, 520));

    // Letting the window go closes it.
    wxWindow* const frame = m_factory->browser->getFrame();
    m_factory->browser = nullptr;
    gui_testing::yieldToEvents();
    EXPECT_EQ(wxTopLevelWindows.IndexOf(frame), wxNOT_FOUND);
}

TEST_F(WebBrowserTest, ARefusedNavigationStaysAndClosingTheWindowCancels) {
    m_factory->recorder->refused = "user_refused";
    m_factory->steps = {
        {loaded("/login"), [this] { runScript("document.getElementById('deny').click();"); }},
        // The refused address was asked for, and the page stayed.
        {[this] {
             const auto& asked = m_factory->recorder->asked;
             return !asked.empty() && asked.back().find("user_refused") != std::string::npos;
         },
         [this] { m_factory->browser->getFrame()->Close(); }},
    };
    const P<oauth::COAuth> login = client("closed");
    EXPECT_FALSE(login->login());
    EXPECT_EQ(m_factory->stepsDone, 2u);
    EXPECT_TRUE(login->isCancelled());
    EXPECT_TRUE(login->getAccessToken().isNull());
    for (const std::string& url : m_factory->recorder->navigated) {
        EXPECT_EQ(url.find("user_refused"), std::string::npos) << url;
    }
    // The closed window is gone at once.
    gui_testing::yieldToEvents();
    EXPECT_EQ(m_factory->browser->getFrame(), nullptr);
}

// A page that asks for a new window, by a link to another target or by window.open, gets the
// address in the login window itself; nothing crashes, and the navigation is asked like any.
TEST_F(WebBrowserTest, NewWindowsOpenInTheLoginWindow) {
    m_factory->steps = {
        {loaded("/login"),
         [this] {
             runScript(
                 "var a = document.createElement('a'); a.href = '/popup?link'; a.target = "
                 "'_blank'; document.body.appendChild(a); a.click();");
         }},
        {loaded("/popup?link"),
         [this] { runScript("document.title = 'opened:' + window.open('/popup?scripted');"); }},
        {loaded("/popup?scripted"), [this] { m_factory->browser->getFrame()->Close(); }},
    };
    const P<oauth::COAuth> login = client("popups");
    EXPECT_FALSE(login->login());
    EXPECT_EQ(m_factory->stepsDone, 3u);
    const CRecorder& seen = *m_factory->recorder;
    for (const char* path : {"/popup?link", "/popup?scripted"}) {
        EXPECT_NE(std::find_if(seen.asked.begin(), seen.asked.end(),
                               [path](const std::string& url) {
                                   return url.find(path) != std::string::npos;
                               }),
                  seen.asked.end())
            << path;
    }
    EXPECT_NE(std::find(seen.titles.begin(), seen.titles.end(), "opened:null"), seen.titles.end());
}

// A frame of the page that loads the callback address ends no login: only the window's own
// page does.
TEST_F(WebBrowserTest, AFrameLoadingTheCallbackDoesNotEndTheLogin) {
    m_factory->steps = {
        {loaded("/login"),
         [this] {
             runScript(
                 "var frame = document.createElement('iframe');"
                 "frame.onload = function () { document.title = 'framed'; };"
                 "frame.src = document.getElementById('allow').href;"
                 "document.body.appendChild(frame);");
         }},
        {[this] {
             const auto& titles = m_factory->recorder->titles;
             return std::find(titles.begin(), titles.end(), "framed") != titles.end();
         },
         [this] { m_factory->browser->getFrame()->Close(); }},
    };
    const P<oauth::COAuth> login = client("framed");
    EXPECT_FALSE(login->login());
    EXPECT_EQ(m_factory->stepsDone, 2u);
    EXPECT_TRUE(login->isCancelled());
    for (const std::string& url : m_factory->recorder->navigated) {
        EXPECT_EQ(url.find("/callback"), std::string::npos) << url;
    }
}

// A listener that goes without removing itself; what it is told lands in a log it does not own.
class CLeavingListener : public vanto::CObject,
                         public vanto::CWeakTarget,
                         public siec2::IWebBrowserListener,
                         public vanto::gui::IFrameWindowListener {
public:
    explicit CLeavingListener(std::vector<std::string>* log) : m_log(log) {}
    void titleChanged(const String&) override { m_log->push_back("title"); }
    bool beforeNavigation(const String&) override {
        m_log->push_back("before");
        return true;
    }
    void navigationComplete(const String&) override { m_log->push_back("navigated"); }
    void documentComplete(const String&) override { m_log->push_back("loaded"); }
    void progress(std::int64_t, std::int64_t) override { m_log->push_back("progress"); }
    void statusText(const String&) override {}
    bool frameWindowClosing(vanto::gui::IFrameWindow*) override {
        m_log->push_back("closing");
        return true;
    }
    void frameWindowClosed(vanto::gui::IFrameWindow*) override { m_log->push_back("closed"); }

private:
    std::vector<std::string>* m_log;
};

TEST_F(WebBrowserTest, AListenerThatWentWithoutRemovingItselfIsNeverCalled) {
    const P<siec2::CWebBrowser> browser = newObject<siec2::CWebBrowser>(nullptr);
    std::vector<std::string> leftLog;
    P<CLeavingListener> leaving = newObject<CLeavingListener>(&leftLog);
    browser->addWebBrowserListener(leaving.get());
    browser->addFrameWindowListener(leaving.get());
    leaving = nullptr;

    // Closing asks the frame-window listeners and tells them; the window closes.
    browser->show();
    ASSERT_NE(browser->getFrame(), nullptr);
    browser->getFrame()->Close();
    ASSERT_TRUE(
        webbrowser::testing::runEventsUntil([&] { return browser->getFrame() == nullptr; }));
    EXPECT_TRUE(leftLog.empty()) << leftLog.front();
}

TEST_F(WebBrowserTest, RunUntilReturnsAtOnceForASetSignalAndWaitsForOneSetLater) {
    const P<vanto::ISignal> done = vanto::createSignal();
    const P<siec2::CWebBrowserFactory> factory = newObject<siec2::CWebBrowserFactory>();
    wxTimer later;
    later.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { done->set(); });
    later.StartOnce(200);
    const wxLongLong started = wxGetLocalTimeMillis();
    factory->runUntil(*done);
    EXPECT_TRUE(done->isSet());
    EXPECT_GE((wxGetLocalTimeMillis() - started).GetValue(), 150);
    // Already set: nothing to wait for.
    factory->runUntil(*done);
}

}  // namespace
