#pragma once

// The login window of the OAuth tests, without a display: it loads a page over the suite's own
// HTTP/1.1 client and reports the address the service sends it on to, as a browser would; or
// the user closes it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/URI.h"
#include "vanto/net/Connection.h"
#include "vanto/net/HTTPRequest.h"
#include "vanto/net/HTTPResponse.h"
#include "webbrowser/LoginBrowser.h"

namespace tw_test {

using vanto::newObject;
using vanto::P;
using vanto::String;

class CScriptedBrowser : public vanto::CObject, public siec2::ILoginBrowser {
public:
    void setPosition(std::int32_t x, std::int32_t y) override { position = {x, y}; }
    void setSize(std::int32_t width, std::int32_t height) override { size = {width, height}; }
    void show() override { shown = true; }
    void navigate(const String& url) override { navigated.push_back(url.toStdString()); }
    void addWebBrowserListener(siec2::IWebBrowserListener* listener) override {
        m_browserListeners.add(listener, false);
    }
    void removeWebBrowserListener(siec2::IWebBrowserListener* listener) override {
        m_browserListeners.remove(listener);
    }
    void addFrameWindowListener(vanto::gui::IFrameWindowListener* listener) override {
        m_frameListeners.add(listener, false);
    }
    void removeFrameWindowListener(vanto::gui::IFrameWindowListener* listener) override {
        m_frameListeners.remove(listener);
    }

    // One step of the window's life: load the last address asked for, or close.
    void step() {
        if (closeByUser) {
            for (std::int32_t i = 0; i < m_frameListeners.getCount(); ++i) {
                if (auto listener = m_frameListeners.get(i)) {
                    listener->frameWindowClosed(nullptr);
                }
            }
            return;
        }
        const std::string location = loader ? loader(navigated.back()) : load(navigated.back());
        // The service's own pages first, then the address the service sends the browser to.
        report("http://127.0.0.1/other-page");
        report(location);
    }

    // Gives the address a page sends the browser on to; the default loads plain HTTP pages of
    // 127.0.0.1 with the suite's own client.
    std::function<std::string(const std::string&)> loader;
    std::pair<int, int> position, size;
    bool shown = false;
    bool closeByUser = false;
    std::vector<std::string> navigated;

private:
    void report(const std::string& url) {
        for (std::int32_t i = 0; i < m_browserListeners.getCount(); ++i) {
            if (auto listener = m_browserListeners.get(i)) {
                listener->navigationComplete(String::fromUTF8Bytes(url));
                listener->documentComplete(String::fromUTF8Bytes(url));
            }
        }
    }

    static std::string load(const std::string& url) {
        const vanto::CURI uri(String::fromUTF8Bytes(url));
        const vanto::net::CTCPAddress address(0x7f000001, uri.getPort());
        const P<vanto::net::IConnection> connection =
            vanto::net::getConnectionManager()->createConnection(&address, 0, true);
        const vanto::CURI path(uri.getEscapedPath() + String("?") + uri.getEscapedQuery());
        vanto::net::CHTTPRequest request("GET", &path, connection->getOutStream());
        request.setHeader("Host",
                          String::fromUTF8Bytes("127.0.0.1:" + std::to_string(uri.getPort())));
        request.finish(true);
        vanto::net::CHTTPResponse response(connection->getInStream());
        response.readHeader(true);
        return response.getHeaders().getString("location", "").toStdString();
    }

    vanto::TFrailArray<siec2::IWebBrowserListener> m_browserListeners;
    vanto::TFrailArray<vanto::gui::IFrameWindowListener> m_frameListeners;
};

class CScriptedBrowserFactory : public vanto::CObject, public siec2::ILoginBrowserFactory {
public:
    P<siec2::ILoginBrowser> createLoginBrowser(vanto::gui::IWindow*) override {
        browser = newObject<CScriptedBrowser>();
        browser->closeByUser = closeByUser;
        browser->loader = loader;
        return browser;
    }
    void runUntil(vanto::ISignal& done) override {
        for (int i = 0; i < 10 && !done.isSet(); ++i) {
            browser->step();
        }
        ASSERT_TRUE(done.isSet());
    }
    P<CScriptedBrowser> browser;
    bool closeByUser = false;
    std::function<std::string(const std::string&)> loader;
};

}  // namespace tw_test
