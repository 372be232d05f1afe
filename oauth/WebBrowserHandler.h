#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Signal.h"
#include "vanto/core/URI.h"
#include "vanto/core/WeakReference.h"
#include "webbrowser/LoginBrowser.h"

namespace oauth {

// Watches a login browser window for the redirect address: the first page whose scheme, host,
// port and path are the redirect URI's ends the login (the reached URL is kept and the done
// signal set); closing the window ends it as cancelled. Registers itself with the window when
// made and removes itself when it goes. GUI thread only.
class CWebBrowserHandler : public vanto::CObject,
                           public vanto::CWeakTarget,
                           public siec2::IWebBrowserListener,
                           public vanto::gui::IFrameWindowListener {
public:
    CWebBrowserHandler(const vanto::P<siec2::ILoginBrowser>& browser,
                       const vanto::P<vanto::ISignal>& done, const vanto::IURI& redirect);
    ~CWebBrowserHandler() override;

    vanto::String getResultURL() const { return m_resultURL; }
    bool isCancelled() const { return m_cancelled; }

    void titleChanged(const vanto::String&) override {}
    bool beforeNavigation(const vanto::String&) override { return true; }
    void navigationComplete(const vanto::String& url) override { testURL(url); }
    void documentComplete(const vanto::String& url) override { testURL(url); }
    void progress(std::int64_t, std::int64_t) override {}
    void statusText(const vanto::String&) override {}
    bool frameWindowClosing(vanto::gui::IFrameWindow*) override { return true; }
    void frameWindowClosed(vanto::gui::IFrameWindow*) override;

    // Whether the URL is the redirect address: same scheme and host (ignoring case), port (the
    // scheme's default when none is written) and path. A mere text prefix is not enough: a page
    // of another host may start with the redirect address. Without a redirect address (empty
    // URI) every page ends the login.
    static bool isRedirectTarget(const vanto::IURI& redirect, const vanto::String& url);

private:
    void testURL(const vanto::String& url);

    vanto::String m_resultURL{""};
    vanto::P<vanto::ISignal> m_done;
    vanto::P<siec2::ILoginBrowser> m_browser;
    vanto::P<vanto::IURI> m_redirect;
    bool m_cancelled = false;
};

}  // namespace oauth

namespace oauth2 {
// The OAuth 2 login watches its redirect address in the same way.
using CWebBrowserHandler = oauth::CWebBrowserHandler;
}  // namespace oauth2
