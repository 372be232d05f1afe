/*
 * Drives a browser window through real page loads from a local test server and checks three sides
 * of each: what the server was asked, what the page's scripts see and what the window's handlers
 * heard. The server is shared by the whole suite, while the window and its recording handlers are
 * made anew for each test. A test loads a page either with a waiting call and checks right after
 * it, or with a plain call followed by waitUntil, which runs GUI events until the handlers or the
 * page show the result. The server's side is read back from a log file, whose path is put into the
 * environment before the server is created.
 */
#include <glib-object.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "html/ScriptObject.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/core/WeakReference.h"
#include "vanto/data/StringInStream.h"
#include "vanto/win32/DynamicLibrary.h"
#include "webbrowser/wx/tests/BrowserWindowTest.h"

using vanto::P;
using vanto::String;
namespace gui_testing = vanto::gui::win32::testing;

namespace {

// A port of this machine that nothing listens on: bound once and closed again.
int refusedPort() {
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one when
    // binding.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Reads back the port the system picked, in network byte order. As listen is not called and
    // the socket is closed, a connection to that port is refused.
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    close(socketFd);
    return port;
}

// Records the window's events.
struct SEvents {
    std::vector<std::string> asked, newWindows, titles, documents;
    // The url is empty when the handler was given no address.
    struct SError {
        std::string url;
        std::int32_t status;
        std::string message;
    };
    std::vector<SError> errors;
    struct SScriptError {
        std::int32_t line;
        std::string message;
    };
    std::vector<SScriptError> scriptErrors;
    // Pairs of maximum and done, in that order, so a finished load ends with 100, 100.
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
};

// Plays the program's side of window.external: it writes down each call as text, such as
// "layout(640, 480)", and answers 7, which the test page then shows in its title as "settled:7".
class CLayoutListener : public vanto::CObject, public html::IHtmlExternalListener {
public:
    html::js::Handler onExternalCall(const String& path, html::js::Arguments arguments) override {
        calls.push_back(path.toStdString() + "(" + std::to_string(arguments[0].toInt()) + ", " +
                        std::to_string(arguments[1].toInt()) + ")");
        // The text above holds converted integers, so whether both arguments arrived as real
        // numbers is noted separately.
        kinds.push_back(arguments[0].isNumber() && arguments[1].isNumber());
        return html::js::Handler(html::js::makeNumber(7));
    }
    std::vector<std::string> calls;
    std::vector<bool> kinds;
};

// Adds the server, its request log and the recording handlers to the shared window fixture. It
// bears the same name as its base, so calls to the base need the full qualification.
class BrowserWindowTest : public webbrowser::testing::BrowserWindowTest {
protected:
    // This static function hides the base's, so the base's set-up runs only because it is called
    // here.
    static void SetUpTestSuite() {
        webbrowser::testing::BrowserWindowTest::SetUpTestSuite();
        // The process id keeps test processes that run side by side from sharing a log.
        s_log = std::filesystem::temp_directory_path() /
                ("tw-window-requests-" + std::to_string(getpid()) + ".jsonl");
        setenv("TW_BROWSER_REQUEST_LOG", s_log.c_str(), 1);
        s_server = new tw_test::TestHttpServer({}, {}, TW_BROWSER_PAGES);
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
        std::filesystem::remove(s_log);
    }
    void SetUp() override {
        webbrowser::testing::BrowserWindowTest::SetUp();
        // Drops the lines of earlier tests, so that counts and "not asked" checks see this test's
        // requests.
        std::filesystem::remove(s_log);
        window->onBeforeNavigate.add([this](const vanto::IURI& uri) {
            const std::string text = uri.toString().toStdString();
            // Recorded before the decision, so a vetoed address shows up in the list as well.
            events.asked.push_back(text);
            // An empty text is found at position 0 of any string, so without the first check an
            // unset refused would veto all navigations.
            return refused.empty() || text.find(refused) == std::string::npos;
        });
        window->onNewWindow.add([this](const vanto::IURI& uri) {
            events.newWindows.push_back(uri.toString().toStdString());
            // Turns the new window down; the address has been recorded by then.
            return false;
        });
        window->onTitleChange.add(
            [this](const String& title) { events.titles.push_back(title.toStdString()); });
        window->onDocumentComplete.add([this](const vanto::IURI& uri) {
            events.documents.push_back(uri.toString().toStdString());
        });
        window->onProgressChange.add([this](std::int64_t maximum, std::int64_t done) {
            events.progress.push_back({maximum, done});
        });
        window->onNavigateError.add([this](const P<vanto::IURI>& uri, std::int32_t status,
                                           const String&, const String& message) {
            events.errors.push_back(
                {uri ? uri->toString().toStdString() : "", status, message.toStdString()});
            return true;
        });
        window->onScriptError.add([this](const P<vanto::IURI>&,
                                         std::pair<std::int32_t, std::int32_t> at, std::int32_t,
                                         const String& message) {
            // Keeps the first number of the pair, the line; the second is dropped.
            events.scriptErrors.push_back({at.first, message.toStdString()});
            return true;
        });
    }

    static vanto::CURI url(const std::string& path) {
        return vanto::CURI(String::fromUTF8(s_server->url(path).c_str()));
    }
    // Gives the same path under the server's raw port. A different port makes a different origin,
    // which the test of the external object relies on.
    static vanto::CURI otherUrl(const std::string& path) {
        return vanto::CURI(String::fromUTF8(
            ("http://127.0.0.1:" + std::to_string(s_server->rawPort()) + path).c_str()));
    }
    // Reads the log as it stands at the moment. A file that does not exist yet gives an empty
    // text, so this can be polled before the first request.
    static std::string requests() {
        std::ifstream in(s_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The page's own title (the view hears of it a little later).
    std::string title() { return script("document.title"); }
    // Runs the script in the current page and returns its result as text. What runScript itself
    // returns is not looked at, so a script that yields nothing leaves the text empty.
    std::string script(const std::string& text) {
        std::string result;
        window->runScript(text, result);
        return result;
    }

    // A pointer, because the server may be created only after SetUpTestSuite has set the log's
    // path.
    static inline tw_test::TestHttpServer* s_server = nullptr;
    static inline std::filesystem::path s_log;
    SEvents events;
    // Part of an address to veto in onBeforeNavigate; while it is empty, no navigation is vetoed.
    std::string refused;
};

// Covers a waiting form post and a waiting load with an extra header, then a plain load, to show
// that the handlers are quiet during the first two and hear the third.
TEST_F(BrowserWindowTest, WaitingNavigationsReturnAfterTheLoadWithFieldsAndHeaders) {
    webbrowser::TFormFields fields;
    fields[String("name")] = String::fromUTF8("Ann Bé");
    fields[String("skin")] = String("Meadow");
    window->navigateAndWait(url("/form?kind=skin"), fields, String());
    EXPECT_EQ(title(), "Request received");
    webbrowser::THeaderFields headers;
    headers[String("X-Tarnwell-Test")] = String("custom");
    // With empty form fields the request goes out as a GET, as the log line expected below shows.
    window->navigateAndWait(url("/skins"), webbrowser::TFormFields(), headers, String());
    EXPECT_EQ(title(), "Skins and themes");
    const std::string log = requests();
    EXPECT_NE(log.find("\"fields\": {\"name\": \"Ann B\\u00e9\", \"skin\": \"Meadow\"}"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("{\"method\": \"GET\", \"path\": \"/skins\", \"header\": \"custom\"}"),
              std::string::npos)
        << log;
    // The handler lists stayed silent while the navigations waited.
    EXPECT_TRUE(events.asked.empty());
    EXPECT_TRUE(events.documents.empty());

    // Afterwards they hear of loads again: progress in percent, the title, the document.
    window->navigate(url("/shop"), String());
    // A plain navigate returns before the page is there, so the checks below wait for the
    // document.
    ASSERT_TRUE(waitUntil([&] { return !events.documents.empty(); }));
    EXPECT_NE(events.asked.back().find("/shop"), std::string::npos);
    ASSERT_FALSE(events.progress.empty());
    EXPECT_EQ(events.progress.back(), (std::pair<std::int64_t, std::int64_t>{100, 100}));
    const wxImage picture = shownPicture();
    ASSERT_TRUE(picture.IsOk());
    // The picture is also returned when the wait for the header's colour ran out, so the colour is
    // checked here once more.
    EXPECT_EQ(picture.GetRed(20, 20), 0x24) << "the page is drawn";
    gui_testing::saveScreenshot(picture, "browser-window");
}

// Posts one form with waiting and one without. The queries ?wait and ?later tell the two apart in
// the log, and the names Ann and Bo show that each carried its own fields.
TEST_F(BrowserWindowTest, AFormPostSendsTheFurtherHeadersWithItsFields) {
    webbrowser::TFormFields fields;
    fields[String("name")] = String("Ann");
    webbrowser::THeaderFields headers;
    headers[String("X-Tarnwell-Test")] = String("posted");
    window->navigateAndWait(url("/form?wait"), fields, headers, String());
    EXPECT_EQ(title(), "Request received");
    // The address keeps its query although the fields travel in the body.
    EXPECT_EQ(script("location.pathname + location.search"), "/form?wait");

    // Without waiting the handlers are asked once about the post's address.
    fields[String("name")] = String("Bo");
    window->navigate(url("/form?later"), fields, headers, String());
    ASSERT_TRUE(waitUntil([&] { return !events.documents.empty(); }));
    EXPECT_EQ(std::count_if(events.asked.begin(), events.asked.end(),
                            [](const std::string& asked) {
                                return asked.find("/form?later") != std::string::npos;
                            }),
              1);
    const std::string log = requests();
    for (const char* expected :
         {"{\"method\": \"POST\", \"path\": \"/form?wait\", \"contentType\": "
          "\"application/x-www-form-urlencoded\", \"fields\": {\"name\": \"Ann\"}, "
          "\"header\": \"posted\"}",
          "{\"method\": \"POST\", \"path\": \"/form?later\", \"contentType\": "
          "\"application/x-www-form-urlencoded\", \"fields\": {\"name\": \"Bo\"}, "
          "\"header\": \"posted\"}"}) {
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    }
    std::size_t posts = 0;
    // Counts the method's occurrences, starting each search one character after the last hit. Two
    // are expected; a third would mean that a form was sent again, for instance after the handlers
    // had been asked.
    for (std::size_t at = log.find("\"POST\""); at != std::string::npos;
         at = log.find("\"POST\"", at + 1)) {
        ++posts;
    }
    EXPECT_EQ(posts, 2u) << "each form was posted once";
}

TEST_F(BrowserWindowTest, HtmlFromAStreamIsShownAsAPageOfItsOwn) {
    const P<CLayoutListener> listener = vanto::newObject<CLayoutListener>();
    window->addExternalFunction(String("layout"));
    window->setExternalListener(listener.get());
    // Starts from a page of the server, so that the address about:blank below shows that the
    // stream's page does not take over the previous page's address.
    window->navigateAndWait(url("/skins"), String());
    // The page declares its charset: its bytes are Latin-1.
    const P<vanto::CStringInStream> latin = vanto::newObject<vanto::CStringInStream>(
        "<!DOCTYPE html><html><head><meta charset='iso-8859-1'><title>Caf\xe9</title></head>"
        "<body><p id='note'>Cr\xe8me</p><script>window.external.layout(1, 2).then("
        "function () { document.title = 'answered'; },"
        " function () { document.title = 'refused'; });</script></body></html>");
    // The page's script runs during this load and calls the listener; its title then tells whether
    // the call was answered or refused.
    window->loadHTMLAndWait(*latin);
    // Loading reads the stream and closes it too.
    EXPECT_TRUE(latin->isClosed());
    // The single Latin-1 byte e8 comes back as the two UTF-8 bytes c3 a8, so the declared charset
    // was followed.
    EXPECT_EQ(script("document.getElementById('note').textContent"), "Cr\xc3\xa8me");
    EXPECT_EQ(script("location.href"), "about:blank");
    // The page has no origin: it calls nothing of the program.
    ASSERT_TRUE(waitUntil([&] { return title() == "refused"; }));
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_TRUE(events.asked.empty()) << "the handler lists stayed silent during the wait";

    // Without waiting, the page's load reaches the handlers like any other.
    const P<vanto::CStringInStream> plain = vanto::newObject<vanto::CStringInStream>(
        "<html><head><title>Plain \xc3\xa9</title></head><body>x</body></html>");
    // This page declares no charset; its bytes c3 a9 are UTF-8 and must come out as one accented
    // letter.
    window->loadHTML(*plain);
    ASSERT_TRUE(waitUntil([&] { return !events.documents.empty(); }));
    EXPECT_EQ(events.documents.back(), "about:blank");
    ASSERT_FALSE(events.asked.empty());
    EXPECT_EQ(events.asked.back(), "about:blank");
    EXPECT_EQ(title(), "Plain \xc3\xa9");
}

// Hands program objects to a page and lets a chain of promises use them: add(2, 3) gives 5, fail
// is rejected, twice(21) gives 42, then level is set, old is deleted and a missing method is
// called. Each step pushes its outcome to results, and the last one sets the title to "done".
TEST_F(BrowserWindowTest, ThePageCallsProgramObjectsAndAwaitsTheirAnswers) {
    const P<vanto::CStringInStream> page = vanto::newObject<vanto::CStringInStream>(
        "<html><body><script>var results = [];"
        "function useShop() {"
        " shop.add(2, 3).then(function (v) { results.push('add:' + v); return shop.fail(); })"
        " .then(null, function (e) { results.push('fail:' + e.message); return twice(21); })"
        " .then(function (v) { results.push('twice:' + v); shop.level = 4; delete shop.old;"
        "  return shop.missing(); })"
        " .then(null, function (e) { results.push('missing'); document.title = 'done'; });"
        " return 'started'; }</script></body></html>");
    // The page merely defines useShop while loading. The chain starts when the test calls it,
    // after shop and twice have been set on the document.
    window->loadHTMLAndWait(*page);
    const P<html::IHtmlDocument> document = window->getDocument();
    ASSERT_TRUE(document);

    const P<html::js::BasicObject> shop = vanto::newObject<html::js::BasicObject>(String("Shop"));
    shop->setProperty(
        String("add"), html::js::makeFunction([](const html::js::Arguments& a) {
            return html::js::Handler(html::js::makeNumber(a[0].toInt() + a[1].toInt()));
        }));
    shop->setProperty(String("fail"),
                      html::js::makeFunction([](const html::js::Arguments&) -> html::js::Handler {
                          // The page gets a rejected promise with a general message and the code
                          // 0x80020009; the text "No stock." does not reach it.
                          throw vanto::CException(String("No stock."), String());
                      }));
    // Present from the start so that the page's delete has something to remove.
    shop->setProperty(String("old"), html::js::makeNumber(1));
    document->setScriptProperty(String("shop"), shop);
    document->setScriptProperty(
        String("twice"), html::js::makeFunction([](const html::js::Arguments& a) {
            return html::js::Handler(html::js::makeNumber(2 * a[0].toInt()));
        }));
    EXPECT_EQ(script("typeof shop.add"), "function");

    const html::js::Handler start = document->getScriptProperty(String("useShop"));
    ASSERT_TRUE(start.isFunction());
    // The function returns "started" at once, while its promises are still open.
    EXPECT_EQ(start.call(html::js::Arguments()).toString().toStdString(), "started");
    // Answers to the page arrive through events, so the end of the chain has to be awaited; if it
    // does not come, the results so far show where it stopped.
    ASSERT_TRUE(waitUntil([&] { return title() == "done"; })) << script("results.join()");
    EXPECT_EQ(script("results.join()"),
              "add:5,fail:The program refused the call (0x80020009).,twice:42,missing");
    // The put and the delete reached the program's object.
    ASSERT_TRUE(shop->hasProperty(String("level")));
    EXPECT_EQ(shop->getProperty(String("level")).toInt(), 4);
    EXPECT_FALSE(shop->hasProperty(String("old")));

    // The objects are kept for the document they were handed to only.
    EXPECT_FALSE(window->getProgramObject(1, "another document"));
}

// Takes two kinds of failure: an answer with the status 404 from the server, and an address where
// no connection can be made.
TEST_F(BrowserWindowTest, FailedLoadsReachOnNavigateErrorAndTheWaitEnds) {
    window->navigate(url("/missing"), String());
    ASSERT_TRUE(waitUntil([&] { return !events.errors.empty(); }));
    EXPECT_EQ(events.errors[0].status, 404);
    EXPECT_EQ(events.errors[0].message, "Status = 404");
    EXPECT_NE(events.errors[0].url.find("/missing"), std::string::npos);

    const std::string refusedAddress = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/";
    window->navigateAndWait(vanto::CURI(String(refusedAddress.c_str())), String());
    // Both failures are recorded by now, the second during a wait, so errors reach the handler
    // even while the lists for questions and documents stay silent.
    ASSERT_EQ(events.errors.size(), 2u);
    // The code is above the largest 32-bit signed number, so the cast turns it into the negative
    // value the handler receives, -2146697212.
    EXPECT_EQ(events.errors[1].status, static_cast<std::int32_t>(0x800C0004));
    EXPECT_EQ(events.errors[1].message, "INET_E_CANNOT_CONNECT");

    // A failed wait leaves the window listening.
    const std::size_t asked = events.asked.size();
    // The wait below compares with the number of questions taken before this call, so that
    // questions about earlier loads do not count.
    window->navigate(url("/after"), String());
    ASSERT_TRUE(
        waitUntil([&] { return events.asked.size() > asked && !events.documents.empty(); }));
    EXPECT_EQ(events.errors.size(), 2u);
}

// A wait for a page whose load another load replaces ends with it, whether the replacing load
// comes at once or once the server holds the request and keeps its answer back.
TEST_F(BrowserWindowTest, AWaitEndsWhenAnotherLoadReplacesItsLoad) {
    for (const bool afterRequest : {false, true}) {
        SCOPED_TRACE(afterRequest ? "once the server has the request" : "at once");
        // The second round starts with an empty record and log, so nothing left from the first can
        // satisfy its checks.
        events = SEvents();
        std::filesystem::remove(s_log);
        const std::string held = afterRequest ? "/hold?sent" : "/hold?early";
        const std::string after = afterRequest ? "/after?sent" : "/after?early";
        bool replaced = false;
        bool hung = false;
        wxTimer replace;
        replace.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // In the first round the first tick replaces the load; in the second, ticks pass until
            // the held request stands in the log.
            if (!replaced && (!afterRequest || requests().find(held) != std::string::npos)) {
                // Set before navigating, so that later ticks of this repeating timer do not start
                // another load.
                replaced = true;
                window->navigate(url(after), String());
            }
        });
        // Started before the waiting call, which blocks the test; the ticks arrive through the
        // events that run during the wait.
        replace.Start(10);
        // Only when the wait does not end: the test then fails instead of hanging.
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            hung = true;
            // The active loop is the one the wait is running at that moment, so leaving it gives
            // control back to the test.
            if (wxEventLoopBase* const loop = wxEventLoopBase::GetActive()) {
                loop->Exit();
            }
        });
        watchdog.StartOnce(15000);
        window->navigateAndWait(url(held), String());
        // Stopped before the checks, since the waitUntil below runs events as well and a late
        // watchdog would leave that loop instead.
        watchdog.Stop();
        replace.Stop();
        EXPECT_TRUE(replaced);
        EXPECT_FALSE(hung) << "the wait went on after its load was replaced";
        // The replacing load goes on and reaches the handlers.
        ASSERT_TRUE(waitUntil([&] {
            return std::any_of(
                events.documents.begin(), events.documents.end(),
                [&](const std::string& d) { return d.find(after) != std::string::npos; });
        }));
    }
}

TEST_F(BrowserWindowTest, AVetoStopsALinkAndNewWindowsNeverOpen) {
    window->navigateAndWait(url("/links"), String());
    // From here on the handler vetoes addresses that contain "/next"; the page with the links is
    // already loaded.
    refused = "/next";
    // The comma makes the script's result an empty string instead of the undefined that click
    // returns. The navigation it starts is heard of later, hence the wait.
    script("document.getElementById('next').click(), ''");
    ASSERT_TRUE(waitUntil([&] { return !events.asked.empty(); }));
    script("document.getElementById('blank').click(), ''");
    ASSERT_TRUE(waitUntil([&] { return !events.newWindows.empty(); }));
    // Opens a window from script, where the link before did it by a click; both have to end in
    // onNewWindow.
    script("window.open('/opened'), ''");
    ASSERT_TRUE(waitUntil([&] { return events.newWindows.size() == 2; }));
    EXPECT_NE(events.newWindows[0].find("/other"), std::string::npos);
    EXPECT_NE(events.newWindows[1].find("/opened"), std::string::npos);
    // Once the page's events have run, the page is still the one with the links.
    window->navigate(url("/links?again"), String());
    // The first load was a waiting one and left the list empty, so the first document to arrive
    // belongs to this load.
    ASSERT_TRUE(waitUntil([&] { return !events.documents.empty(); }));
    EXPECT_EQ(title(), "Links");
    // The server's log proves that neither the vetoed link nor the two new windows caused a
    // request.
    EXPECT_EQ(requests().find("/next"), std::string::npos);
    EXPECT_EQ(requests().find("/other"), std::string::npos);
    EXPECT_EQ(requests().find("/opened"), std::string::npos);
}

TEST_F(BrowserWindowTest, AScriptErrorReachesOnScriptErrorWithItsLine) {
    window->navigate(url("/script-error"), String());
    ASSERT_TRUE(waitUntil([&] { return !events.scriptErrors.empty(); }));
    // The line of the call in the page's source.
    EXPECT_EQ(std::to_string(events.scriptErrors[0].line),
              script("(function () { var request = new XMLHttpRequest();"
                     " request.open('GET', location.href, false); request.send();"
                     " return String(request.responseText.split('\\n').findIndex("
                     "function (line) { return line.indexOf('undefinedFunction') >= 0; }) + 1);"
                     " })()"));
    EXPECT_NE(events.scriptErrors[0].message.find("undefinedFunction"), std::string::npos)
        << events.scriptErrors[0].message;
}

TEST_F(BrowserWindowTest, TheExternalObjectAnswersItsOriginOnly) {
    const P<CLayoutListener> listener = vanto::newObject<CLayoutListener>();
    window->addExternalFunction(String("layout"));
    window->setExternalListener(listener.get());
    // Set before a page is there; the window passes it on to the page that loads next.
    window->setScriptProperty(String("shopLevel"), html::js::makeNumber(3));
    window->navigate(url("/external"), String());
    // A search backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_TRUE(waitUntil([&] { return title().rfind("settled:", 0) == 0; }));
    EXPECT_EQ(title(), "settled:7");
    EXPECT_EQ(listener->calls, std::vector<std::string>{"layout(640, 480)"});
    EXPECT_EQ(listener->kinds, std::vector<bool>{true});
    // The property is set once the page has loaded.
    EXPECT_TRUE(waitUntil([&] { return script("String(window.shopLevel)") == "3"; }));

    // A page of another origin is refused and gets no script properties.
    window->getWebView()->LoadURL(
        wxString::FromUTF8(otherUrl("/external").toString().toStdString()));
    ASSERT_TRUE(waitUntil([&] { return title().rfind("refused:", 0) == 0; }));
    // Still the one call of the first page: the refused call did not get as far as the listener.
    EXPECT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(script("String(window.shopLevel)"), "undefined");
}

// A frail listener that may go without telling the window.
class CLeavingLayoutListener : public CLayoutListener, public vanto::CWeakTarget {};

TEST_F(BrowserWindowTest, AFrailListenerThatWentAnswersNothing) {
    P<CLeavingLayoutListener> listener = vanto::newObject<CLeavingLayoutListener>();
    window->addExternalFunction(String("layout"));
    // The window does not keep this listener alive, so the test's own reference decides how long
    // it lives.
    window->setExternalListenerFrail(listener.get());
    window->navigate(url("/external"), String());
    ASSERT_TRUE(waitUntil([&] { return title().rfind("settled:", 0) == 0; }));
    EXPECT_EQ(title(), "settled:7");
    // Gives up the test's reference, after which the listener is gone while the window still has
    // its function registered.
    listener = nullptr;
    window->navigate(url("/external?again"), String());
    // The title of the earlier page begins with "settled:" too, so the query is checked first to
    // be sure that the new page is the one answering.
    ASSERT_TRUE(waitUntil([&] {
        return script("location.search") == "?again" && title().rfind("settled:", 0) == 0;
    }));
    // The call is still settled and not refused, but without a listener its value is undefined
    // instead of 7.
    EXPECT_EQ(title(), "settled:undefined");
}

TEST_F(BrowserWindowTest, TheKeyFilterSwallowsReloadAndBackOutsideInputs) {
    window->navigateAndWait(url("/links"), String());
    // A key the window lets through goes on to the view (the event is skipped).
    const auto passes = [this](int key, bool alt) {
        // Builds the key press by hand and sends it straight to the view's handlers, so no real
        // keyboard focus or input is needed.
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = key;
        press.m_altDown = alt;
        press.SetEventObject(window->getWebView());
        window->getWebView()->GetEventHandler()->ProcessEvent(press);
        // ProcessEvent returns after the handlers ran, so the flag is final here: skipped means
        // that the key goes on to the view.
        return press.GetSkipped();
    };
    // An empty focus means that no element has it; otherwise it is the id of the element to focus.
    struct Case {
        const char* what;
        bool filter;
        const char* focus;
        int key;
        bool alt;
        bool passes;
    };
    const Case cases[] = {
        {"F5 without the filter", false, "", WXK_F5, false, true},
        {"F5", true, "", WXK_F5, false, false},
        {"Backspace on the page", true, "", WXK_BACK, false, false},
        {"Backspace in a field", true, "field", WXK_BACK, false, true},
        {"Alt+Left", true, "", WXK_LEFT, true, false},
        {"Left", true, "", WXK_LEFT, false, true},
        {"a letter", true, "", 'A', false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The options are set anew for each case, and 0 turns the filter off.
        window->setOptions(c.filter ? webbrowser::IWebBrowserWindow::kKeyFilter : 0);
        // Without a field to focus, the active element is blurred, so the focus from the Backspace
        // case does not carry over to the next ones.
        script(std::string(*c.focus ? "document.getElementById('" + std::string(c.focus) +
                                          "').focus(), ''"
                                    : "document.activeElement.blur(), ''"));
        EXPECT_EQ(passes(c.key, c.alt), c.passes);
    }
}

// Visits a cacheable page twice with another page in between and counts its requests: 1 when the
// second visit came from the cache, 2 when the server was asked again.
TEST_F(BrowserWindowTest, TheCacheOptionsAskTheServerAgain) {
    struct Case {
        const char* what;
        std::uint32_t options;
        std::size_t requests;
    };
    const Case cases[] = {
        {"with the cache", 0, 1},
        {"without the cache", webbrowser::IWebBrowserWindow::kNoCache, 2},
        {"checked against the server", webbrowser::IWebBrowserWindow::kResynchronize, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->setOptions(c.options);
        // The options in the query give each case an address of its own, so a copy cached by one
        // case cannot serve another.
        const std::string path = "/cached?options=" + std::to_string(c.options);
        window->navigateAndWait(url(path), String());
        // Leaves the page, so that the second visit is a new navigation and not a reload of the
        // page shown.
        window->navigateAndWait(url("/skins"), String());
        window->navigateAndWait(url(path), String());
        EXPECT_EQ(title(), "Cached");
        const std::string log = requests();
        // The closing quote is part of the search, so an address does not match a longer one that
        // begins the same way.
        const std::string line = "\"path\": \"" + path + "\"";
        std::size_t seen = 0;
        for (std::size_t at = log.find(line); at != std::string::npos;
             at = log.find(line, at + 1)) {
            ++seen;
        }
        EXPECT_EQ(seen, c.requests) << log;
    }
}

// The engine's script dialogs: a test's own handler, asked after the window's, confirms.
class CDialogConfirmer {
public:
    explicit CDialogConfirmer(wxWebView& view) : m_view(view) {
        m_library = vanto::newObject<vanto::win32::CDynamicLibrary>(
            String("libwebkit2gtk-4.0.so.37"), true);
        // The function is looked up by name at run time; the library is kept as a member beside
        // the pointer, which leads into it.
        m_confirm = reinterpret_cast<void (*)(void*, int)>(
            m_library->getSymbol(String("webkit_script_dialog_confirm_set_confirmed")));
        // Handlers run in the order they were connected, so one made after the window comes after
        // the window's own. The signal stops at the first handler that returns TRUE, so a dialog
        // the window has dealt with is not counted here.
        m_signal = g_signal_connect(view.GetNativeBackend(), "script-dialog",
                                    G_CALLBACK(&CDialogConfirmer::onDialog), this);
    }
    // The signal holds a bare pointer to this object, so it is disconnected here, and the view
    // must still exist at that time.
    ~CDialogConfirmer() { g_signal_handler_disconnect(m_view.GetNativeBackend(), m_signal); }
    // A copy would share the handler's id and disconnect it a second time, while the signal kept
    // pointing to the first object.
    CDialogConfirmer(const CDialogConfirmer&) = delete;
    CDialogConfirmer& operator=(const CDialogConfirmer&) = delete;

    int dialogs = 0;

private:
    static gboolean onDialog(GObject*, void* dialog, gpointer self) {
        auto* const confirmer = static_cast<CDialogConfirmer*>(self);
        ++confirmer->dialogs;
        confirmer->m_confirm(dialog, TRUE);
        // TRUE reports the dialog as handled, so the engine does not show one of its own.
        return TRUE;
    }

    wxWebView& m_view;
    P<vanto::win32::CDynamicLibrary> m_library;
    void (*m_confirm)(void*, int) = nullptr;
    gulong m_signal = 0;
};

TEST_F(BrowserWindowTest, SilentPagesShowNoScriptDialogs) {
    const CDialogConfirmer confirmer(*window->getWebView());
    struct Case {
        const char* what;
        std::uint32_t options;
        const char* answer;
        int dialogs;
    };
    const Case cases[] = {
        {"silent", webbrowser::IWebBrowserWindow::kSilent, "false", 0},
        {"not silent", 0, "true", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->setOptions(c.options);
        // One confirmer serves both cases and its count runs on, so each case compares with the
        // count before it.
        const int before = confirmer.dialogs;
        const P<vanto::CStringInStream> page = vanto::newObject<vanto::CStringInStream>(
            "<html><body><script>document.title = String(confirm('Go on?'));</script>"
            "</body></html>");
        // The script asks its question while the page loads and puts the answer into the title, so
        // both the answer and the count are settled after the wait.
        window->loadHTMLAndWait(*page);
        // A silent window answers "false" without the confirmer being asked; otherwise the
        // confirmer agrees and the page sees "true".
        EXPECT_EQ(title(), c.answer);
        EXPECT_EQ(confirmer.dialogs - before, c.dialogs);
    }
}

}  // namespace
