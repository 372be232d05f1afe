#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "html/win32/PageChannel.h"
#include "vanto/core/ObservableValueList.h"
#include "vanto/core/WeakReference.h"
#include "vanto/gui/WindowImpl.h"
#include "webbrowser/ExternalBridge.h"
#include "webbrowser/WebBrowserWindow.h"

class wxEventLoop;
class wxKeyEvent;
class wxMouseEvent;
class wxWebView;
class wxWebViewEvent;

namespace webbrowser::win32 {

// The browser window on wx: a portable window whose native window is a wxWebView (WebKitGTK)
// made in its parent's native window when it is realized, and destroyed with it.
//
// Navigations ask onBeforeNavigate first (a refusal vetoes them; the view does not tell the
// page's own navigations from those of its frames, so frames are asked about too); a
// page's request for a new window (a link to another target, or window.open, which the user
// script hands to the program and answers with null) asks onNewWindow and, when allowed, loads
// the address in this window. Form fields are posted through a generated page that submits itself;
// that page's own load asks no handler. External functions reach the listener through the bridge's
// user script and the view's script message handler, and only while the current page has the origin
// of the address the program last navigated to: other pages, and frames, are refused. GUI thread
// only.
//
// The window's events reach the handler lists: the title, the progress as (100, percent), each
// load of the window's page, failures (an HTTP status of 400 and more, or a result code mapped
// from the engine's error), uncaught script errors of the page. The waiting navigations run the
// GUI's events until the load ends in any way. Script properties are set on the pages of the
// trusted origin only.
//
// It is also the channel to its page for the document model: scripts run synchronously in the
// top document, and the events of the program's listeners come back through the script message
// handler.
class CWebBrowserWindow : public vanto::gui::CWindow,
                          public virtual IWebBrowserWindow,
                          public html::win32::IPageChannel {
public:
    CWebBrowserWindow(vanto::IValueList* properties, bool noProperties, std::int32_t flags,
                      vanto::gui::IWindowSystem* windowSystem, vanto::gui::IWindow* parent,
                      vanto::gui::ILayoutGroup* group,
                      const vanto::P<vanto::gui::ILayoutParams>& params);
    ~CWebBrowserWindow() override;

    void setOptions(std::uint32_t options) override;
    std::uint32_t getOptions() const override { return m_options; }
    void addExternalFunction(const vanto::String& path) override;
    void setExternalListener(html::IHtmlExternalListener* listener) override;
    void setExternalListenerFrail(html::IHtmlExternalListener* listener) override;
    void navigate(const vanto::IURI& uri, const vanto::String& target) override;
    void navigate(const vanto::IURI& uri, const TFormFields& fields,
                  const vanto::String& target) override;
    void navigate(const vanto::IURI& uri, const TFormFields& fields, const THeaderFields& headers,
                  const vanto::String& target) override;
    void navigateAndWait(const vanto::IURI& uri, const vanto::String& target) override;
    void navigateAndWait(const vanto::IURI& uri, const TFormFields& fields,
                         const vanto::String& target) override;
    void navigateAndWait(const vanto::IURI& uri, const TFormFields& fields,
                         const THeaderFields& headers, const vanto::String& target) override;
    void loadHTML(vanto::IInStream& stream) override;
    void loadHTMLAndWait(vanto::IInStream& stream) override;
    void refresh() override;
    void setScriptProperty(const vanto::String& name,
                           const vanto::P<html::js::Value>& value) override;

    vanto::P<html::IHtmlDocument> getDocument() override;
    bool runScript(const std::string& script, std::string& result) override;
    std::int64_t addListener(html::js::Callable callable) override;
    std::int64_t addProgramObject(const vanto::P<html::js::Object>& object,
                                  const std::string& document) override;
    vanto::P<html::js::Object> getProgramObject(std::int64_t number,
                                                const std::string& document) const override;
    // Runs the GUI's events until the engine has drawn the area.
    vanto::P<vanto::gui::IImage> renderPage(std::int32_t width, std::int32_t height) override;

    // The view while the window is realized, else null.
    wxWebView* getWebView() const { return m_view; }
    // The origin whose pages may call the external functions; empty before a navigation.
    const vanto::String& getTrustedOrigin() const { return m_trustedOrigin; }

    // The engine's signals, as its C callbacks pass them on.
    void engineProgress(double fraction);
    void engineLoadFailed(const char* url, const char* domain, int code);
    void engineCertificateFailed(const char* url);
    // True when the engine's navigation is taken over (a form post that sends headers).
    bool engineDecidePolicy(void* decision, int type);
    // True when the page's script dialog is not to show.
    bool engineScriptDialog() const;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    // Starts a navigation of the program to the address.
    void startNavigation(const vanto::IURI& uri, const vanto::String& target);
    // Starts the load of the page the stream holds.
    void startStreamLoad(vanto::IInStream& stream);
    void installUserScript();
    void connectEngineSignals();
    // Runs the GUI's events until the current load has ended, then reports a recorded failure.
    void waitForPage(const vanto::IURI& uri);
    void endLoad();
    // A failure of the window's page: reported now, or at the end of the wait.
    void failed(const vanto::String& url, std::int32_t status);
    // Runs the step after the current event, and after the program's scripts that are running.
    void later(std::function<void(CWebBrowserWindow&)> step);
    void handleLoaded(wxWebViewEvent& event);
    void handleTitleChanged(wxWebViewEvent& event);
    void handleKey(wxKeyEvent& event);
    void handleWheel(wxMouseEvent& event);
    void reportScriptError(const SExternalCall& call);
    void handleNavigating(wxWebViewEvent& event);
    void handleNewWindow(wxWebViewEvent& event);
    void handleScriptMessage(wxWebViewEvent& event);
    // A call of the user script, sent by a page of the origin; after the program's scripts.
    void handleExternalCall(const SExternalCall& call, const vanto::String& origin);
    // A page's request for a new window: asks onNewWindow, then loads the address here.
    void openWindow(const vanto::String& address);
    // An event for one of the program's listeners.
    void deliverPageEvent(const std::string& message);
    // The listener's answer to a call, as the script that settles the call's Promise.
    std::string answer(const SExternalCall& call);

    wxWebView* m_view = nullptr;
    std::uint32_t m_options = 0;
    CExternalBridge m_bridge;
    html::IHtmlExternalListener* m_listener = nullptr;
    // The life of a frail listener that is a vanto::CWeakTarget (a gone one answers nothing).
    vanto::TLifeToken m_listenerLife;
    const vanto::CReferencable* m_listenerObject = nullptr;
    vanto::P<html::IHtmlExternalListener> m_heldListener;
    vanto::String m_trustedOrigin;
    struct SFailure {
        vanto::String url;
        std::int32_t status;
    };
    // Set while a navigation waits for its page; its loop ends the wait.
    bool m_waiting = false;
    int m_scriptsRunning = 0;
    std::vector<std::function<void(CWebBrowserWindow&)>> m_deferredSteps;
    bool m_loadEnded = true;
    wxEventLoop* m_waitLoop = nullptr;
    std::optional<SFailure> m_recordedFailure;
    std::map<std::int64_t, html::js::Callable> m_pageListeners;
    // The program objects handed to the page, with the document they were handed to.
    std::map<std::int64_t, std::pair<vanto::P<html::js::Object>, std::string>> m_programObjects;
    std::int64_t m_lastPageListener = 0;
    // Set while the page that posts a form loads: its own navigation asks no handler.
    bool m_formPageLoading = false;
    unsigned long m_progressSignal = 0;
    unsigned long m_failedSignal = 0;
    unsigned long m_certificateSignal = 0;
    unsigned long m_dialogSignal = 0;
    unsigned long m_policySignal = 0;
    // The further headers of the form post under way, sent with its request.
    THeaderFields m_postHeaders;
    // Set while the form post is sent again with its headers: that load asks no handler.
    bool m_resendingPost = false;
};

// Makes a browser window in the parent window (realized with it), in the layout group with
// the parameters when given.
vanto::P<CWebBrowserWindow> createBrowserWindow(
    vanto::gui::IWindow* parent, vanto::gui::ILayoutGroup* group = nullptr,
    const vanto::P<vanto::gui::ILayoutParams>& params = nullptr,
    vanto::IValueList* properties = nullptr);

}  // namespace webbrowser::win32

namespace webbrowser {

// The browser window of this GUI: CWebBrowserWindow.
vanto::P<IWebBrowserWindow> createWebBrowserWindow(
    vanto::gui::IWindow* parent, vanto::gui::ILayoutGroup* group = nullptr,
    const vanto::P<vanto::gui::ILayoutParams>& params = nullptr,
    vanto::IValueList* properties = nullptr);

}  // namespace webbrowser
