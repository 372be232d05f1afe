#include "webbrowser/wx/WebBrowserWindow.h"

#include "html/win32/DispatchUtils.h"
#include "html/win32/HtmlDocument.h"
#include "html/win32/PageDispatch.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "webbrowser/FormPostPage.h"
#include "webbrowser/wx/WebViewLibrary.h"

namespace webbrowser::win32 {

namespace {

using webbrowser::wx::newWebView;
using webbrowser::wx::webViewEvents;

// The address the page that posts a form is loaded under: it has no origin, so it can call
// nothing of the program.
constexpr const char* kFormPageAddress = "about:blank";

vanto::String fromWx(const wxString& text) {
    return vanto::String::fromUTF8Bytes(std::string_view(text.utf8_str()));
}

wxString toWx(const vanto::String& text) {
    return wxString::FromUTF8(text.toStdString());
}

}  // namespace

CWebBrowserWindow::CWebBrowserWindow(vanto::IValueList* properties, bool noProperties,
                                     std::int32_t flags, vanto::gui::IWindowSystem* windowSystem,
                                     vanto::gui::IWindow* parent, vanto::gui::ILayoutGroup* group,
                                     const vanto::P<vanto::gui::ILayoutParams>& params)
    : CWindow(properties, noProperties, flags, windowSystem) {
    initWindow(vanto::String(), parent, group, params);
}

CWebBrowserWindow::~CWebBrowserWindow() {
    dispose();
    releaseCoreWindow();
}

void CWebBrowserWindow::createCoreWindow() {
    wxWindow* const parent = vanto::gui::win32::parentWindowOf(*this);
    m_view = newWebView(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(0, 0));
    m_view->EnableContextMenu((m_options & kNoContextMenu) == 0);
    m_view->AddScriptMessageHandler(CExternalBridge::kHandlerName);
    installUserScript();
    m_view->Bind(webViewEvents().navigating, &CWebBrowserWindow::handleNavigating, this);
    m_view->Bind(webViewEvents().newWindow, &CWebBrowserWindow::handleNewWindow, this);
    m_view->Bind(webViewEvents().scriptMessageReceived, &CWebBrowserWindow::handleScriptMessage,
                 this);
    m_view->Show(isVisible());
    auto* const windowSystem =
        vanto::interfaceCast<vanto::gui::win32::IWin32WindowSystem>(getEffectiveWindowSystem());
    setCoreWindow(vanto::P<vanto::gui::ICoreWindow>(
        vanto::newObject<vanto::gui::win32::CCoreWindow>(this, windowSystem, m_view, true)));
}

void CWebBrowserWindow::releaseCoreWindow() {
    if (m_view != nullptr) {
        m_view->Unbind(webViewEvents().navigating, &CWebBrowserWindow::handleNavigating, this);
        m_view->Unbind(webViewEvents().newWindow, &CWebBrowserWindow::handleNewWindow, this);
        m_view->Unbind(webViewEvents().scriptMessageReceived,
                       &CWebBrowserWindow::handleScriptMessage, this);
    }
    CWindow::releaseCoreWindow();
    // The core window destroyed the view.
    m_view = nullptr;
    m_formPageLoading = false;
}

void CWebBrowserWindow::setOptions(std::uint32_t options) {
    m_options = options;
    if (m_view != nullptr) {
        m_view->EnableContextMenu((m_options & kNoContextMenu) == 0);
    }
}

void CWebBrowserWindow::addExternalFunction(const vanto::String& path) {
    if (m_bridge.addPath(path)) {
        installUserScript();
    }
}

void CWebBrowserWindow::setExternalListener(html::IHtmlExternalListener* listener) {
    m_heldListener = listener;
    m_listener = listener;
}

void CWebBrowserWindow::setExternalListenerFrail(html::IHtmlExternalListener* listener) {
    m_listener = listener;
    m_heldListener = nullptr;
}

void CWebBrowserWindow::navigate(const vanto::IURI& uri, const vanto::String& target) {
    startNavigation(uri, target);
    m_formPageLoading = false;
    m_view->LoadURL(toWx(uri.toString()));
}

void CWebBrowserWindow::navigate(const vanto::IURI& uri, const TFormFields& fields,
                                 const vanto::String& target) {
    startNavigation(uri, target);
    m_formPageLoading = true;
    m_view->SetPage(wxString::FromUTF8(formPostPage(uri.toString(), fields)), kFormPageAddress);
}

void CWebBrowserWindow::startNavigation(const vanto::IURI& uri, const vanto::String& target) {
    if (!target.isEmpty()) {
        throw vanto::CException(
            vanto::String("The browser window cannot navigate the frame '") + target + "'.",
            vanto::String());
    }
    if (m_view == nullptr) {
        throw vanto::CException(vanto::String("The browser window is not shown."), vanto::String());
    }
    m_trustedOrigin = originOf(uri.toString());
}

void CWebBrowserWindow::installUserScript() {
    if (m_view == nullptr) {
        return;
    }
    m_view->RemoveAllUserScripts();
    m_view->AddUserScript(wxString::FromUTF8(m_bridge.userScript()));
}

void CWebBrowserWindow::handleNavigating(wxWebViewEvent& event) {
    // A link aimed at a named frame loads in that frame, not in the window's page. (The view
    // reports a frame's own loads without a target: those reach the handlers as well.)
    if (!event.GetTarget().empty()) {
        return;
    }
    if (m_formPageLoading && event.GetURL() == kFormPageAddress) {
        return;
    }
    m_formPageLoading = false;
    const vanto::CURI uri(fromWx(event.GetURL()));
    // A handler may release the window (its dialog closes): keep it until the answer is given.
    const vanto::P<CWebBrowserWindow> alive(this);
    if (!onBeforeNavigate.call(uri)) {
        event.Veto();
    }
}

void CWebBrowserWindow::handleNewWindow(wxWebViewEvent& event) {
    openWindow(fromWx(event.GetURL()));
}

void CWebBrowserWindow::openWindow(const vanto::String& address) {
    const vanto::CURI uri(address);
    const vanto::P<CWebBrowserWindow> alive(this);
    // The page stays in this one window; the new page's navigation asks onBeforeNavigate too.
    if (onNewWindow.call(uri) && m_view != nullptr) {
        m_view->LoadURL(toWx(address));
    }
}

void CWebBrowserWindow::handleScriptMessage(wxWebViewEvent& event) {
    // The toolkit leaves the handler's name empty on some back ends; the window registers no
    // other handler.
    const wxString& handler = event.GetMessageHandler();
    if ((!handler.empty() && handler != CExternalBridge::kHandlerName) || m_view == nullptr) {
        return;
    }
    const std::string text(event.GetString().utf8_str());
    if (text.rfind("page\n", 0) == 0) {
        // The listener asks the page in turn, which the engine answers only after this message.
        const vanto::P<CWebBrowserWindow> alive(this);
        m_view->CallAfter([alive, text] { alive->deliverPageEvent(text); });
        return;
    }
    SExternalCall call;
    if (!m_bridge.decode(fromWx(event.GetString()), call)) {
        return;
    }
    if (call.openWindow) {
        // Any top-level page may ask for a window: the handlers decide, as for a link.
        openWindow(call.address);
        return;
    }
    const vanto::String origin = originOf(fromWx(m_view->GetCurrentURL()));
    if (origin.isEmpty() || origin != m_trustedOrigin) {
        m_view->RunScriptAsync(wxString::FromUTF8(CExternalBridge::errorScript(
            call.id, vanto::String("This page may not call the program."))));
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    const std::string reply = answer(call);
    if (m_view != nullptr) {
        m_view->RunScriptAsync(wxString::FromUTF8(reply));
    }
}

vanto::P<html::IHtmlDocument> CWebBrowserWindow::getDocument() {
    return html::win32::CHtmlDocument::current(vanto::P<html::win32::IPageChannel>(this));
}

bool CWebBrowserWindow::runScript(const std::string& script, std::string& result) {
    if (m_view == nullptr) {
        return false;
    }
    wxString output;
    if (!m_view->RunScript(wxString::FromUTF8(script), &output)) {
        return false;
    }
    result = std::string(output.utf8_str());
    return true;
}

std::int64_t CWebBrowserWindow::addListener(html::js::Callable callable) {
    m_pageListeners[++m_lastPageListener] = std::move(callable);
    return m_lastPageListener;
}

void CWebBrowserWindow::deliverPageEvent(const std::string& message) {
    const auto event = html::win32::decodePageMessage(message);
    if (!event) {
        return;
    }
    const auto found = m_pageListeners.find(event->first);
    if (found == m_pageListeners.end() || !found->second) {
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    const html::js::Callable listener = found->second;
    const html::win32::CPageHandle page(vanto::P<html::win32::IPageChannel>(this),
                                        event->second.document, event->second.handle);
    try {
        html::win32::CVariant variant;
        html::win32::pageValueToVariant(page, event->second, variant.get());
        html::js::Arguments arguments;
        arguments.append(html::win32::DispatchUtils::convertVariantToValue(variant.get()));
        listener(arguments);
    } catch (const std::exception&) {
        // A listener's fault stays in the program: nothing may cross the toolkit's C code.
    }
}

std::string CWebBrowserWindow::answer(const SExternalCall& call) {
    if (m_listener == nullptr) {
        return CExternalBridge::replyScript(call.id, html::js::Handler());
    }
    try {
        const vanto::P<html::IHtmlExternalListener> listener(m_listener);
        return CExternalBridge::replyScript(call.id,
                                            listener->onExternalCall(call.path, call.arguments));
    } catch (const vanto::CException& error) {
        return CExternalBridge::errorScript(call.id, error.getMessage());
    } catch (const std::exception& error) {
        // Nothing may cross the toolkit's C code; the page learns that the call failed.
        return CExternalBridge::errorScript(call.id, vanto::String::fromUTF8Bytes(error.what()));
    }
}

vanto::P<CWebBrowserWindow> createBrowserWindow(vanto::gui::IWindow* parent,
                                                vanto::gui::ILayoutGroup* group,
                                                const vanto::P<vanto::gui::ILayoutParams>& params,
                                                vanto::IValueList* properties) {
    return vanto::newObject<CWebBrowserWindow>(properties, properties == nullptr, 0, nullptr,
                                               parent, group, params);
}

}  // namespace webbrowser::win32

namespace webbrowser {

vanto::P<IWebBrowserWindow> createWebBrowserWindow(
    vanto::gui::IWindow* parent, vanto::gui::ILayoutGroup* group,
    const vanto::P<vanto::gui::ILayoutParams>& params, vanto::IValueList* properties) {
    return vanto::P<IWebBrowserWindow>(
        win32::createBrowserWindow(parent, group, params, properties).get());
}

}  // namespace webbrowser
