/*
 * Checks the parts through which a page and the program talk: origins, script literals, the
 * messages and replies of CExternalBridge, the form page that submits itself, and the veto list.
 * The Bridge fixture registers two paths and reads the secret out of the user script's text, so
 * its tests can write messages as that script would. A message is a first line, either the secret
 * or the word open, then a line feed and a body; decode fills an SExternalCall from it or answers
 * false. Answers go back as script text that calls one window function with the call's id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "webbrowser/ExternalBridge.h"
#include "webbrowser/FormPostPage.h"
#include "webbrowser/WebBrowserWindow.h"

using vanto::String;
using webbrowser::CExternalBridge;

namespace {

TEST(Origin, IsSchemeHostAndPortAsBrowsersWriteIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/page?x=1", "http://127.0.0.1:8080"},
        {"HTTP://Example.COM/a", "http://example.com"},
        {"http://example.com:80/a", "http://example.com"},
        {"https://example.com:443/", "https://example.com"},
        {"https://example.com:8443/", "https://example.com:8443"},
        {"http://example.com:443/", "http://example.com:443"},
        {"file:///home/user/page.html", "file://"},
        {"about:blank", ""},
        {"data:text/html,<b>x</b>", ""},
        {"", ""},
        {"no scheme at all", ""},
    };
    for (const auto& [url, origin] : cases) {
        EXPECT_EQ(webbrowser::originOf(String(url)).toStdString(), origin) << url;
    }
}

TEST(ScriptLiteral, EscapesWhatCouldEndTheStringOrTheScriptElement) {
    EXPECT_EQ(webbrowser::scriptStringLiteral(String("plain")), "\"plain\"");
    EXPECT_EQ(webbrowser::scriptStringLiteral(String("a\"b\\c\nd")), "\"a\\\"b\\\\c\\nd\"");
    EXPECT_EQ(webbrowser::scriptStringLiteral(String("</script>&")),
              "\"\\u003c/script\\u003e\\u0026\"");
    // U+2028 ended a line inside string literals in older JavaScript engines, so it must not
    // appear raw.
    EXPECT_EQ(webbrowser::scriptStringLiteral(String(u"\u00e9\u2028")), "\"\\u00e9\\u2028\"");
}

// The secret the user script carries, read back from its text.
std::string secretOf(const CExternalBridge& bridge) {
    const std::string script = bridge.userScript();
    const std::string marker = "var secret = \"";
    const std::size_t start = script.find(marker);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would not
    // compile in a function returning a string.
    EXPECT_NE(start, std::string::npos);
    const std::size_t begin = start + marker.size();
    // The secret runs up to the next double quote, so this works only while it contains none
    // itself.
    return script.substr(begin, script.find('"', begin) - begin);
}

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bridge.addPath(String("layout")));
        ASSERT_TRUE(bridge.addPath(String("app.ui.close")));
        // Each test gets a fresh fixture and so a new bridge, which is why the secret is read here
        // and not shared between tests.
        secret = secretOf(bridge);
    }
    bool decode(const std::string& message, webbrowser::SExternalCall& call) {
        return bridge.decode(String::fromUTF8Bytes(message), call);
    }

    CExternalBridge bridge;
    std::string secret;
};

TEST_F(Bridge, PathsAreAddedOnceAndNeedANameAndTheScriptOffersThem) {
    EXPECT_FALSE(bridge.addPath(String("layout")));
    EXPECT_FALSE(bridge.addPath(String("")));
    // Two dots are separators with no name around them, refused like the empty path.
    EXPECT_FALSE(bridge.addPath(String("..")));
    EXPECT_EQ(bridge.getPaths().size(), 2u);
    const std::string script = bridge.userScript();
    // The paths stand in the order they were added; sorted by name, app.ui.close would come first.
    EXPECT_NE(script.find("[\"layout\",\"app.ui.close\"]"), std::string::npos);
    EXPECT_NE(script.find(CExternalBridge::kHandlerName), std::string::npos);
    // Every bridge has a secret of its own, long enough not to be guessed.
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_NE(secretOf(CExternalBridge()), secret);
}

TEST_F(Bridge, ACallWithTheSecretDecodesItsPathAndArgumentsByKind) {
    webbrowser::SExternalCall call;
    // The body is a JSON array of id, path and arguments. Each argument pairs a kind letter with
    // its text: n number, s string, b boolean, z null, u undefined, o an object given as its
    // string form. Numbers travel as text too, which lets NaN through although JSON has no literal
    // for it.
    ASSERT_TRUE(
        decode(secret + "\n[7,\"layout\",[[\"n\",\"800.9\"],[\"s\",\"600\"],[\"b\",\"true\"],"
                        "[\"z\",\"\"],[\"u\",\"\"],[\"o\",\"[object Object]\"],[\"n\",\"NaN\"]]]",
               call));
    EXPECT_EQ(call.id, 7);
    EXPECT_EQ(call.path.toStdString(), "layout");
    ASSERT_EQ(call.arguments.count(), 7);
    // The fraction is cut, not rounded: 800.9 gives 800.
    EXPECT_EQ(call.arguments[0].toInt(), 800);
    EXPECT_TRUE(call.arguments[1].isString());
    // The kind decides, not the look of the text: "600" sent as a string is not turned into a
    // number.
    EXPECT_THROW(call.arguments[1].toInt(), html::js::ETypeMismatch);
    EXPECT_TRUE(html::js::castToBoolean(call.arguments[2].getValue())->getValue());
    EXPECT_TRUE(html::js::castToNull(call.arguments[3].getValue()));
    EXPECT_TRUE(call.arguments[4].isUndefined());
    EXPECT_EQ(call.arguments[5].toString().toStdString(), "[object Object]");
    EXPECT_TRUE(std::isnan(html::js::castToNumber(call.arguments[6].getValue())->getValue()));

    // The same call object is used again on purpose: the seven arguments of the first message must
    // be gone, not added to.
    ASSERT_TRUE(decode(secret + "\n[8,\"app.ui.close\",[]]", call));
    EXPECT_FALSE(call.openWindow);
    EXPECT_EQ(call.path.toStdString(), "app.ui.close");
    EXPECT_EQ(call.arguments.count(), 0);
}

TEST_F(Bridge, WindowRequestsNeedNoSecretButAnAddress) {
    webbrowser::SExternalCall call;
    // Everything after the first line feed is the address, so the second line feed stays part of
    // it.
    ASSERT_TRUE(decode("open\nhttp://127.0.0.1:1/popup?a=1\nb", call));
    EXPECT_TRUE(call.openWindow);
    EXPECT_EQ(call.address.toStdString(), "http://127.0.0.1:1/popup?a=1\nb");
    // A marker value: the refused requests below, one with an empty address and one with no line
    // feed, must leave the call untouched.
    call.id = 5;
    EXPECT_FALSE(decode("open\n", call));
    EXPECT_FALSE(decode("open", call));
    EXPECT_EQ(call.id, 5);
    // The script routes window.open of frames too, before it decides on the external object.
    const std::string script = bridge.userScript();
    // Positions in the text stand for the order of the script's steps. A text that is not found
    // gives npos, the greatest value, and so fails on the left side of a comparison; the secret's
    // own text was already required in SetUp.
    EXPECT_LT(script.find("defineProperty(window, \"open\""),
              script.find("if (window.top !== window)"));
    EXPECT_LT(script.find("if (window.top !== window)"), script.find("var secret"));
}

TEST_F(Bridge, MessagesWithoutTheSecretOrOfAnotherShapeAreRefused) {
    // The first five spoil the secret: absent, empty, wrong, 31 of its 32 characters, then 33,
    // which would catch a comparison by ending or by beginning only. The rest carry the right
    // secret but a path never added, no argument list, a negative id, an argument that is no pair,
    // an object for the array, cut JSON or no body.
    const std::vector<std::string> refused = {
        "[1,\"layout\",[]]",
        "\n[1,\"layout\",[]]",
        "wrong\n[1,\"layout\",[]]",
        secret.substr(1) + "\n[1,\"layout\",[]]",
        secret + "x\n[1,\"layout\",[]]",
        secret + "\n[1,\"translate\",[]]",
        secret + "\n[1,\"layout\"]",
        secret + "\n[-1,\"layout\",[]]",
        secret + "\n[1,\"layout\",[3]]",
        secret + "\n{\"id\":1}",
        secret + "\n[1,\"layout\",[",
        secret + "\n",
    };
    for (const std::string& message : refused) {
        webbrowser::SExternalCall call;
        call.id = 99;
        EXPECT_FALSE(decode(message, call)) << message;
        // The id survives even where the message held a readable id of 1, so a caller never sees a
        // half-decoded call.
        EXPECT_EQ(call.id, 99) << message;
    }
}

TEST(BridgeReplies, SettleTheCallWithTheValueOrTheError) {
    using html::js::Handler;
    // The reply carries the id, a success flag and the value; an empty Handler is written as
    // undefined.
    EXPECT_EQ(CExternalBridge::replyScript(3, Handler()),
              "window.__tarnwellExternalReply(3, true, undefined);");
    EXPECT_EQ(CExternalBridge::replyScript(4, Handler(html::js::makeString(String("layout")))),
              "window.__tarnwellExternalReply(4, true, \"layout\");");
    EXPECT_EQ(CExternalBridge::replyScript(5, Handler(html::js::makeNumber(-2.5))),
              "window.__tarnwellExternalReply(5, true, -2.5);");
    EXPECT_EQ(CExternalBridge::replyScript(6, Handler(html::js::makeBoolean(false))),
              "window.__tarnwellExternalReply(6, true, false);");
    // An error sets the flag to false and puts its message in the value's place. Single quotes
    // stay as they are because the literal is in double quotes.
    EXPECT_EQ(CExternalBridge::errorScript(7, String("Type 'Number' \"expected\"")),
              "window.__tarnwellExternalReply(7, false, \"Type 'Number' \\\"expected\\\"\");");
}

TEST(FormPage, PostsEveryFieldAndNoFieldCanAddMarkup) {
    // The fields are given with b before a, so the order check below proves sorting. The third has
    // markup in both name and value.
    const webbrowser::TFormFields fields = {
        {String("b"), String("x y")},
        {String("a"), String(u"\u00e9")},
        {String("evil\"><script>alert(1)</script>"), String("'&<>\"")},
    };
    const std::string page =
        webbrowser::formPostPage(String("http://127.0.0.1:1/form?x=1&y=2"), fields);
    EXPECT_NE(page.find("<form method=\"post\" accept-charset=\"UTF-8\""), std::string::npos);
    EXPECT_NE(page.find("action=\"http://127.0.0.1:1/form?x=1&amp;y=2\""), std::string::npos);
    // The accented letter is written as its two UTF-8 bytes, matching the charset the form
    // declares.
    EXPECT_NE(page.find("name=\"a\" value=\"\xc3\xa9\""), std::string::npos);
    EXPECT_NE(page.find("name=\"b\" value=\"x y\""), std::string::npos);
    EXPECT_NE(page.find("name=\"evil&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" "
                        "value=\"&#39;&amp;&lt;&gt;&quot;\""),
              std::string::npos);
    // The only script is the page's own submit; fields come in name order.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_LT(page.find("name=\"a\""), page.find("name=\"b\""));
    EXPECT_NE(page.find("onload=\"document.forms[0].submit()\""), std::string::npos);
}

TEST(VetoHandlers, StopAtTheFirstRefusalAndNumberTheirEntries) {
    webbrowser::TVetoHandlerList<const vanto::IURI&> handlers;
    const vanto::CURI uri(String("http://example.com/"));
    // With no handlers nothing refuses, so the answer is true.
    EXPECT_TRUE(handlers.call(uri));
    std::vector<int> called;
    const std::int32_t first = handlers.add([&](const vanto::IURI&) {
        called.push_back(1);
        return true;
    });
    const std::int32_t second = handlers.add([&](const vanto::IURI& seen) {
        called.push_back(2);
        // Refuses the test's own host, so the third handler must not run while this one is in the
        // list.
        return seen.getHost() != "example.com";
    });
    handlers.add([&](const vanto::IURI&) {
        called.push_back(3);
        return true;
    });
    EXPECT_GT(second, first);
    EXPECT_FALSE(handlers.call(uri));
    EXPECT_EQ(called, (std::vector<int>{1, 2}));
    called.clear();
    EXPECT_TRUE(handlers.remove(second));
    EXPECT_FALSE(handlers.remove(second));
    EXPECT_TRUE(handlers.call(uri));
    // With the refusing entry gone the call reaches the third handler, and the others keep their
    // order.
    EXPECT_EQ(called, (std::vector<int>{1, 3}));
}

}  // namespace
