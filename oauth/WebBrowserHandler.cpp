#include "oauth/WebBrowserHandler.h"

namespace oauth {

namespace {

std::string lower(const vanto::String& text) {
    return text.toLowerCase().toStdString();
}

std::int32_t portOf(const vanto::IURI& uri) {
    if (uri.getPort() >= 0) {
        return uri.getPort();
    }
    const std::string scheme = lower(uri.getScheme());
    return scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
}

}  // namespace

CWebBrowserHandler::CWebBrowserHandler(const vanto::P<siec2::ILoginBrowser>& browser,
                                       const vanto::P<vanto::ISignal>& done,
                                       const vanto::IURI& redirect)
    : m_done(done), m_browser(browser), m_redirect(redirect.clone()) {
    m_browser->addWebBrowserListener(this);
    m_browser->addFrameWindowListener(this);
}

CWebBrowserHandler::~CWebBrowserHandler() {
    m_browser->removeWebBrowserListener(this);
    m_browser->removeFrameWindowListener(this);
}

bool CWebBrowserHandler::isRedirectTarget(const vanto::IURI& redirect, const vanto::String& url) {
    if (redirect.isEmpty()) {
        return true;
    }
    try {
        const vanto::CURI reached(url);
        return lower(reached.getScheme()) == lower(redirect.getScheme()) &&
               lower(reached.getHost()) == lower(redirect.getHost()) &&
               portOf(reached) == portOf(redirect) &&
               reached.getPath().toStdString() == redirect.getPath().toStdString();
    } catch (const vanto::CException&) {
        return false;
    }
}

void CWebBrowserHandler::testURL(const vanto::String& url) {
    if (m_done->isSet() || !isRedirectTarget(*m_redirect, url)) {
        return;
    }
    m_resultURL = url;
    m_done->set();
}

void CWebBrowserHandler::frameWindowClosed(vanto::gui::IFrameWindow*) {
    if (m_done->isSet()) {
        return;
    }
    m_resultURL = vanto::String("");
    m_cancelled = true;
    m_done->set();
}

}  // namespace oauth
