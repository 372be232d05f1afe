#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "portal/PortalSettings.h"
#include "portal/dailymotion/DailymotionPortal.h"
#include "portal/tests/support/FileDigest.h"
#include "portal/tests/support/OAuth2Service.h"
#include "portal/tests/support/PortalTestSupport.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "webbrowser/wx/WebBrowser.h"
#include "webbrowser/wx/WebBrowserFactory.h"
#include "webbrowser/wx/WebKitCalls.h"

namespace {

namespace gui_testing = vanto::gui::win32::testing;
using portal::dailymotion::CDailymotion;

// The application's login windows, with a user who acts on the window while the login waits:
// each tick runs the next step once its condition holds. A login that does not end within a
// minute is ended by closing the window, so the test fails instead of hanging.
class CDailymotionLoginUser : public vanto::CObject, public siec2::ILoginBrowserFactory {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    vanto::P<siec2::ILoginBrowser> createLoginBrowser(vanto::gui::IWindow* parent) override {
        const vanto::P<siec2::ILoginBrowser> made = m_real->createLoginBrowser(parent);
        browser = dynamic_cast<siec2::CWebBrowser*>(made.get());
        return made;
    }

    void runUntil(vanto::ISignal& done) override {
        wxTimer user;
        std::size_t next = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (next < steps.size() && steps[next].ready()) {
                steps[next++].act();
            } else if (std::chrono::steady_clock::now() > giveUp &&
                       browser->getFrame() != nullptr) {
                browser->getFrame()->Close();
            }
        });
        user.Start(kTickMs);
        m_real->runUntil(done);
        user.Stop();
        stepsDone = next;
    }

    static constexpr int kTickMs = 100;

    std::vector<Step> steps;
    std::size_t stepsDone = 0;
    vanto::P<siec2::CWebBrowser> browser;

private:
    vanto::P<siec2::CWebBrowserFactory> m_real = vanto::newObject<siec2::CWebBrowserFactory>();
};

// The portal's login window on the local service, whose authorisation page is a form.
class DailymotionLoginWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // As the browser's own tests: without user namespaces the engine runs without its
        // sandbox.
        if (tw_test::runProgram({"unshare", "--user", "--map-root-user", "true"}) != 0) {
            setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        }
    }
    void SetUp() override {
        m_service = std::make_unique<portal_test::COAuth2Service>(
            TW_DAILYMOTION_TEST_SERVER, vanto::newObject<CDailymotion>()->getId()->toString());
        const vanto::String host = vanto::String::fromUTF8Bytes(m_service->hostAndPort());
        portal::writePortalSetting(portal::dailymotion::kSettingWebHost, host);
        portal::writePortalSetting(portal::dailymotion::kSettingApiHost, host);
        portal::writePortalSetting(portal::dailymotion::kSettingRedirectUri,
                                   vanto::String::fromUTF8Bytes(m_service->url("/success.php")));
        m_service->page("/mode/form_login");
        // The window's engine accepts this service's certificate for the test host only.
        ASSERT_TRUE(webbrowser::wx::trustTestCertificateForHost(m_service->certificates.certFile,
                                                                "localhost"));
        siec2::setLoginBrowserFactory(m_user);
        m_file = std::filesystem::temp_directory_path() /
                 ("tw-dailymotion-window-" + std::to_string(getpid()) + ".mp4");
        portal_test::writeTestFile(m_file, 1u << 20);
    }
    void TearDown() override {
        std::filesystem::remove(m_file);
        m_service.reset();
        gui_testing::yieldToEvents();
    }

    // The page is on the screen once its blue header shows in the window.
    bool pageShows() {
        m_picture = gui_testing::captureWindow(*m_user->browser->getFrame());
        return m_picture.IsOk() && m_picture.GetRed(20, 20) == 0x24 &&
               m_picture.GetGreen(20, 20) == 0x52 && m_picture.GetBlue(20, 20) == 0x7a;
    }
    void runScript(const char* script) {
        ASSERT_NE(m_user->browser->getWebView(), nullptr);
        m_user->browser->getWebView()->RunScript(script);
    }

    std::unique_ptr<portal_test::COAuth2Service> m_service;
    vanto::P<CDailymotionLoginUser> m_user = vanto::newObject<CDailymotionLoginUser>();
    std::filesystem::path m_file;
    wxImage m_picture;
};

TEST_F(DailymotionLoginWindow, TheUserSubmitsTheAuthorisationFormAndTheTokenServesTheUpload) {
    m_user->steps = {
        // This program has no work area of the desktop (the login centres the window in it):
        // the window goes to the middle of the display.
        {[] { return true; }, [this] { m_user->browser->getFrame()->Centre(); }},
        {[this] { return pageShows(); },
         [this] { gui_testing::saveScreenshot(m_picture, "portal-login"); }},
        {[] { return true; },
         [this] {
             runScript(
                 "document.getElementById('user').value = 'harbour';"
                 "document.getElementById('password').value = 'gulls';"
                 "document.getElementById('allow').click();");
         }},
    };
    const auto dailymotion = vanto::newObject<CDailymotion>();
    dailymotion->setParam(portal::kParamClientId, u"cid");
    dailymotion->setParam(portal::kParamClientSecret, u"");
    ASSERT_TRUE(dailymotion->login(nullptr));
    EXPECT_EQ(m_user->stepsDone, 3u) << "the login ended after the form was sent";
    EXPECT_NE(m_service->page("/last").find("\"login_form\": {\"user\": \"harbour\"}"),
              std::string::npos)
        << "the page's own form reached the service";
    EXPECT_TRUE(m_service->hasStoredToken());

    dailymotion->upload(vanto::CURI(vanto::String::fromUTF8Bytes("file://" + m_file.string())),
                        u"Pier at dusk", u"");
    const std::string noted = m_service->page("/last");
    EXPECT_NE(noted.find("\"sha256\": \"" + portal_test::sha256sumOf(m_file.string()) + "\""),
              std::string::npos)
        << noted;
    EXPECT_NE(noted.find("\"form\": [[\"url\", \"https://cdn.localhost/v/x7k\"], [\"channel\", "
                         "\"shortfilms\"], [\"title\", \"Pier at dusk\"], [\"published\", \"1\"]]"),
              std::string::npos)
        << noted;

    dailymotion->logout();
    EXPECT_FALSE(m_service->hasStoredToken()) << "logout leaves no token in the store";
}

}  // namespace
