#pragma once

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <chrono>
#include <functional>

#include "curlpp/tests/support/TestHttpServer.h"
#include "vanto/gui/win32/WrappedWindow.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "webbrowser/wx/WebBrowserWindow.h"
#include "webbrowser/wx/WebViewLibrary.h"

namespace webbrowser::testing {

// Runs the GUI's events until the condition holds or half a minute has passed.
inline bool runEventsUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    wxEventLoop loop;
    const wxEventLoopActivator active(&loop);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        wxTimer tick;
        bool ticked = false;
        tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ticked = true; });
        tick.StartOnce(20);
        while (!ticked) {
            loop.Dispatch();
        }
    }
    return true;
}

// A frame on the test display with a browser window filling it; loads counts the loads of
// the window's page.
class BrowserWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // As the dialog's tests: without user namespaces the engine runs without its sandbox.
        if (tw_test::runProgram({"unshare", "--user", "--map-root-user", "true"}) != 0) {
            setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        }
    }

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "Skins", wxPoint(1040, 60), wxSize(820, 620));
        panel = new wxPanel(frame);
        frame->Show();
        host = vanto::gui::win32::newWrappedWindow(panel);
        window = webbrowser::win32::createBrowserWindow(host.get());
        const wxSize size = panel->GetClientSize();
        window->setSize(vanto::CSize{size.GetWidth(), size.GetHeight()});
        ASSERT_NE(window->getWebView(), nullptr);
        window->getWebView()->Bind(webbrowser::wx::webViewEvents().loaded,
                                   [this](wxWebViewEvent& event) {
                                       event.Skip();
                                       ++loads;
                                   });
    }
    void TearDown() override {
        host->removeAllChildren();
        window = nullptr;
        host = nullptr;
        frame->Destroy();
        vanto::gui::win32::testing::yieldToEvents();
    }

    static bool waitUntil(const std::function<bool()>& condition) {
        return runEventsUntil(condition);
    }

    // The window's picture once the engine has drawn the page: the test pages' blue header
    // shows in its upper left corner (the engine paints some time after the load ends).
    wxImage shownPicture() {
        wxImage picture;
        waitUntil([&] {
            picture = vanto::gui::win32::testing::captureWindow(*frame);
            return picture.IsOk() && picture.GetRed(20, 20) == 0x24 &&
                   picture.GetGreen(20, 20) == 0x52 && picture.GetBlue(20, 20) == 0x7a;
        });
        return picture;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    vanto::P<vanto::gui::win32::CWrappedWindow> host;
    vanto::P<webbrowser::win32::CWebBrowserWindow> window;
    int loads = 0;
};

}  // namespace webbrowser::testing
