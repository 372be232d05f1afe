// The download page of the appearance dialog against a skin server of the test's own (Python's
// http.server over HTTPS on 127.0.0.1, with a test CA): the probe, both posted JSON fields, a
// chosen package downloaded and imported; no server set, a probe of 404, a missing package, a
// redirect to another host and another host's link import nothing. The page itself is read by
// a stand-in for the browser that posts the fields and follows the link the test names.
#include <gtest/gtest.h>

#include <wx/button.h>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "kelvad/controls/SkinManagerControlsHost.h"
#include "kelvad/skindlg/SkinDownload.h"
#include "kelvad/skindlg/SkinSelectionDlg.h"
#include "kelvad/skindlg/tests/SkinDialogGuiSupport.h"
#include "kelvad/skindlg/tests/SkinDialogTestSupport.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace skindlg_test;
using vanto::String;
using vanto::gui::win32::testing::yieldToEvents;

// Expected when the probe fails or no server is set, before a page is opened; the other text
// belongs to a package that was chosen but could not be fetched.
constexpr const char* kNoConnection =
    "Could not connect to the skin download server. Please check your internet connection.";
constexpr const char* kNotDownloaded = "The skin file could not be downloaded.";

// Runs the real dialog, skin manager and download code against a local server, with Browse in
// place of the browser window. A test starts the server if it needs one, picks a link id, presses
// the button and then checks the last message, the page count and the selection.
class SkinDownloadTest : public ::testing::Test {
protected:
    // One set of certificates serves the whole suite; the server gets the certificate and key, the
    // client the CA file.
    static void SetUpTestSuite() { s_certificates = new tw_test::TestCertificates(); }
    static void TearDownTestSuite() {
        delete s_certificates;
        s_certificates = nullptr;
    }

    void SetUp() override {
        ASSERT_EQ(skins.made.exitCode, 0) << skins.made.output;
        useWxDisplaySource();
        served = skins.folder.path() / "served";
        fs::create_directories(served);
        // The package is served under another name than its own, matching the default link id. Its
        // GUID stays PKG-GOOD, which the import test expects.
        fs::copy_file(skins.packages / "good.twskin", served / "ocean.twskin");
        log = skins.folder.path() / "requests.jsonl";
        setenv("TW_SKIN_SERVER_FILES", served.c_str(), 1);
        setenv("TW_SKIN_SERVER_LOG", log.c_str(), 1);
        // The environment belongs to the process, so a status set by an earlier test's StartServer
        // would otherwise still be there.
        unsetenv("TW_SKIN_SERVER_PROBE");
        // Transfer settings are global: they are saved here, extended with the test CA and put
        // back in TearDown.
        saved = curlpp::getTransferSettings();
        curlpp::TransferSettings trusted = saved;
        trusted.caFile = s_certificates->caFile;
        curlpp::setTransferSettings(trusted);
        manager = skins.LoadManager();
        controls = std::make_unique<CSkinManagerControlsHost>(*manager, nullptr);
        setControlsHost(controls.get());
        // A wx window is freed through Destroy, not delete, hence the raw pointer.
        dialog = new CSkinSelectionDlg(*manager, nullptr);
        dialog->SetDownloadAction([this](CSkinSelectionDlg& shown) {
            runSkinDownload(shown,
                            [this](const String& base, const webbrowser::TFormFields& fields,
                                   const vanto::P<CSkinSelectionDlgWebBrowserListener>& listener) {
                                return Browse(base, fields, listener);
                            });
        });
        ASSERT_TRUE(dialog->Init(manager->GetSkins(), true, true, true));
        // Drops whatever loading and Init reported, so the checks see messages of the button press
        // alone.
        skins.app.messages.clear();
    }
    void TearDown() override {
        dialog->Destroy();
        // Destroy only queues a top-level window for deletion. Running the events here lets it go
        // while the manager it refers to still exists.
        yieldToEvents();
        // Unregisters the global pointer before the fixture's members, the controls host among
        // them, are destroyed.
        setControlsHost(nullptr);
        curlpp::setTransferSettings(saved);
    }

    // Starts the server and names it in the settings.
    void StartServer(const char* probeStatus = "200") {
        // Has to be in the environment before the server is created on the next line.
        setenv("TW_SKIN_SERVER_PROBE", probeStatus, 1);
        server = std::make_unique<tw_test::TestHttpServer>(s_certificates->certFile,
                                                           s_certificates->keyFile, kServer);
        // Written after the start because the port is known only then.
        skins.app.WriteProfileString(u"Skin", u"ThemeServer",
                                     u16("localhost:" + std::to_string(server->port())));
    }

    // The browser's part: posts the fields to the page, then "clicks" the link of the chosen
    // id, telling the listener as the browser would.
    int Browse(const String& base, const webbrowser::TFormFields& fields,
               const vanto::P<CSkinSelectionDlgWebBrowserListener>& listener) {
        // Counted before anything can fail, so zero means that the download code never got as far
        // as opening the page.
        ++pages;
        const auto client = curlpp::http::newHTTPClient();
        const auto request = vanto::newObject<curlpp::http::CHTTPPostRequest>(vanto::CURI(base));
        for (const auto& [name, value] : fields) {
            request->addPostData(name, value);
        }
        const auto page = vanto::newObject<curlpp::http::CHTTPResponse>();
        pageStatus = client->execute(request.get(), page.get());
        const std::string html = page->getBodyText().toStdString();
        const std::size_t at = html.find("id=\"" + link + "\" href=\"");
        if (at == std::string::npos) {
            // A page without the wanted id ends like a browser that the user closed.
            return common::dialog::wx::CwxWebbrowser::kCloseResult;
        }
        // The 12 is the fixed text around the id: four characters for id=" and eight for " href=".
        // For ocean the address therefore starts 17 characters after the match.
        const std::size_t start = at + link.size() + 12;
        std::string address = html.substr(start, html.find('"', start) - start);
        // A link that starts with a slash is relative to the server and gets the base in front; a
        // full address, such as one on another host, is passed on unchanged.
        if (address.rfind("/", 0) == 0) {
            address = base.toStdString() + address;
        }
        if (listener->onBeforeNavigate(vanto::CURI(String::fromUTF8Bytes(address)))) {
            return common::dialog::wx::CwxWebbrowser::kCloseResult;
        }
        // Navigation is refused both for a package and for another host; only the captured address
        // tells the two apart.
        return listener->GetCaptured() ? kSkinPackageChosen
                                       : common::dialog::wx::CwxWebbrowser::kCloseResult;
    }

    void PressDownload() {
        wxButton* const button = dialog->GetButton(kSkinDlgDownload);
        ASSERT_TRUE(button && button->IsShown());
        wxCommandEvent click(wxEVT_BUTTON, kSkinDlgDownload);
        click.SetEventObject(button);
        // ProcessEvent handles the click before it returns, so the tests can check the outcome
        // right after the press.
        button->GetEventHandler()->ProcessEvent(click);
    }

    static inline tw_test::TestCertificates* s_certificates = nullptr;
    static constexpr const char* kServer = TW_SKIN_TEST_SERVER;
    // Declared before the manager and the controls host, and so destroyed after them; the manager
    // is built over the host in here.
    SkinFixture skins{TW_DEFAULT_SKIN_DIR};
    std::unique_ptr<CSkinManager> manager;
    std::unique_ptr<CSkinManagerControlsHost> controls;
    std::unique_ptr<tw_test::TestHttpServer> server;
    CSkinSelectionDlg* dialog = nullptr;
    curlpp::TransferSettings saved;
    fs::path served;
    fs::path log;
    std::string link = "ocean";
    int pages = 0;
    int pageStatus = 0;
};

TEST_F(SkinDownloadTest, WithoutAServerNothingIsSent) {
    PressDownload();
    EXPECT_EQ(skins.app.LastMessage(), kNoConnection);
    // Zero pages shows that the failure comes before the browser step.
    EXPECT_EQ(pages, 0);
    // A setting that names no server is the same as none.
    skins.app.WriteProfileString(u"Skin", u"ThemeServer", u"evil.example/path?x");
    PressDownload();
    EXPECT_EQ(skins.app.LastMessage(), kNoConnection);
    EXPECT_EQ(pages, 0);
}

TEST_F(SkinDownloadTest, AProbeOf404ShowsNoConnection) {
    StartServer("404");
    // The server is running and answers, yet the status of the probe alone stops the download.
    PressDownload();
    EXPECT_EQ(skins.app.LastMessage(), kNoConnection);
    EXPECT_EQ(pages, 0);
}

TEST_F(SkinDownloadTest, TheChosenPackageIsDownloadedAndImported) {
    StartServer();
    PressDownload();
    ASSERT_EQ(pages, 1);
    EXPECT_EQ(pageStatus, 200) << "the page accepted both fields";
    EXPECT_EQ(skins.app.LastMessage(), "The skin was successfully imported.");
    EXPECT_EQ(dialog->GetSelectedGuid().toStdString(), "PKG-GOOD");
    // What the server was posted: the program's facts and the installed skins in list order.
    const std::string posted = readText(log);
    EXPECT_NE(posted.find("\"name\": \"Tarnwell Suite\""), std::string::npos) << posted;
    EXPECT_NE(posted.find("\"language\": \"de-DE\""), std::string::npos) << posted;
    // The list holds the default skin alone because the log is read after the first press, whose
    // page was requested before the import.
    EXPECT_NE(posted.find(std::string("\"installed_guids\": [\"") + kDefaultGuid + "\"]"),
              std::string::npos)
        << posted;
    EXPECT_NE(posted.find("\"techtwskin.download\": \"Download\""), std::string::npos);
    // The same package again: the import says so.
    PressDownload();
    EXPECT_EQ(skins.app.LastMessage(), "The selected skin is already installed.");
}

TEST_F(SkinDownloadTest, MissingPackagesRedirectsAndOtherHostsImportNothing) {
    StartServer();
    struct Case {
        const char* link;
        const char* message;
    };
    // The first two links are captured as packages and fail during the transfer, which the user is
    // told. The foreign link is refused before anything is captured, so no message appears.
    for (const Case& c : std::vector<Case>{
             {"missing", kNotDownloaded}, {"away", kNotDownloaded}, {"foreign", nullptr}}) {
        // Keeps a case from passing on the message of the one before it.
        skins.app.messages.clear();
        link = c.link;
        PressDownload();
        if (c.message) {
            EXPECT_EQ(skins.app.LastMessage(), c.message) << c.link;
        } else {
            EXPECT_TRUE(skins.app.messages.empty()) << c.link;
        }
        // The cases share one manager and dialog, so a skin imported by an earlier case would show
        // up here too.
        EXPECT_EQ(manager->GetSkins()->GetCount(), 1) << c.link;
        EXPECT_EQ(dialog->GetSelectedGuid().toStdString(), kDefaultGuid) << c.link;
    }
}

TEST(SkinDownloadAddresses, OnlyPackagesOfTheServerAreCaptured) {
    const String base("https://skins.example:8443");
    struct Case {
        const char* address;
        bool package;
        bool onServer;
    };
    // The extension and the host ignore case, and a query does not hide the extension. A server
    // match needs the same scheme, host and port: leaving out 8443 or using http makes the address
    // foreign, although it still names a package.
    for (const Case& c :
         std::vector<Case>{{"https://skins.example:8443/get/Blue.TWSKIN?id=4", true, true},
                           {"https://SKINS.example:8443/a/b%2Ec.twskin", true, true},
                           {"https://skins.example:8443/get/blue.twskin.zip", false, true},
                           {"https://skins.example:8443/get/blue", false, true},
                           {"https://skins.example:8443/list/", false, true},
                           {"https://skins.example/get/blue.twskin", true, false},
                           {"http://skins.example:8443/get/blue.twskin", true, false},
                           {"https://other.example:8443/get/blue.twskin", true, false}}) {
        const vanto::CURI uri{String(c.address)};
        EXPECT_EQ(isSkinPackageAddress(uri), c.package) << c.address;
        EXPECT_EQ(isOnSkinServer(uri, base), c.onServer) << c.address;
        // A new listener for each address, so a capture from the previous one cannot carry over.
        CSkinSelectionDlgWebBrowserListener listener(base);
        // Ordinary pages of the server may load; packages are stopped and captured, and foreign
        // addresses are stopped without a capture.
        EXPECT_EQ(listener.onBeforeNavigate(uri), c.onServer && !c.package) << c.address;
        EXPECT_EQ(static_cast<bool>(listener.GetCaptured()), c.onServer && c.package) << c.address;
        // A new window is refused for every address in the table, the server's own pages included.
        EXPECT_FALSE(listener.onNewWindow(uri));
    }
}

}  // namespace
