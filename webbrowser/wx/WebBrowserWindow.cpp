/*
 * Puts a WebKit web view into a program window and turns its wx events and GObject signals into
 * calls of the window's handler lists. A load starts in navigate() or startStreamLoad(), which
 * clear m_loadEnded, and finishes in endLoad(), which also stops the nested loop that
 * waitForPage() may be running. While m_waiting is set, the navigation, progress and title
 * handlers are not called, and failed() records the failure for the wait to report. Page scripts
 * reach the program through messages, which later() holds back while a script of the program runs;
 * answers return as scripts.
 */
#include "webbrowser/wx/WebBrowserWindow.h"

#include <glib-object.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <memory>
#include <string>

#include "html/win32/DispatchUtils.h"
#include "html/win32/HtmlDocument.h"
#include "html/win32/PageDispatch.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "webbrowser/FormPostPage.h"
#include "webbrowser/NavigationError.h"
#include "webbrowser/StreamWrapper.h"
#include "webbrowser/wx/WebKitCalls.h"
#include "webbrowser/wx/WebViewLibrary.h"

namespace webbrowser::win32 {

namespace {

using webbrowser::wx::newWebView;
using webbrowser::wx::webViewEvents;

// The address the page that posts a form is loaded under: it has no origin, so it can call
// nothing of the program.
constexpr const char* kFormPageAddress = "about:blank";
// The address of a page shown from a stream.
constexpr const char* kStreamPageAddress = "about:blank";

// The buffer from utf8_str() is a temporary, so the view of it may be used only within this one
// expression.
vanto::String fromWx(const wxString& text) {
    return vanto::String::fromUTF8Bytes(std::string_view(text.utf8_str()));
}

wxString toWx(const vanto::String& text) {
    return wxString::FromUTF8(text.toStdString());
}

// Progress is reported as a share of this maximum: engineProgress() turns the engine's fraction
// 0.425 into 42.5 and cuts it to 42.
constexpr std::int64_t kProgressMaximum = 100;
// HTTP answers from 400 up count as failures: 404 and 500 do, 200 and 304 do not. The engine loads
// the server's error page like any other page, so handleLoaded() has to test the status itself.
constexpr int kFirstErrorStatus = 400;

// Handlers get a null address when the engine named none, rather than a URI built from empty text.
vanto::P<vanto::IURI> uriOf(const vanto::String& url) {
    if (url.isEmpty()) {
        return nullptr;
    }
    return vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(url).get());
}

// The notify signal names only the property that changed, so the value is read back from the view.
// The variable must be a double, because g_object_get writes through an untyped pointer; the null
// ends its argument list.
void onProgress(GObject* view, GParamSpec*, gpointer self) {
    double fraction = 0;
    g_object_get(view, "estimated-load-progress", &fraction, nullptr);
    static_cast<CWebBrowserWindow*>(self)->engineProgress(fraction);
}

// A missing error is passed on as an empty domain with code 0, so the null pointer is not
// followed.
gboolean onLoadFailed(GObject*, int, const char* url, GError* error, gpointer self) {
    static_cast<CWebBrowserWindow*>(self)->engineLoadFailed(
        url, error != nullptr ? g_quark_to_string(error->domain) : "",
        error != nullptr ? error->code : 0);
    // The engine shows its own error page.
    return FALSE;
}

// The certificate and its error flags go unused: each of these failures is reported under the
// single status that inetCertificateError() gives.
gboolean onCertificateFailed(GObject*, const char* url, GObject*, int, gpointer self) {
    static_cast<CWebBrowserWindow*>(self)->engineCertificateFailed(url);
    return FALSE;
}

// TRUE tells WebKit that the decision was taken here and stops the signal; FALSE leaves the
// decision to the handlers that follow.
gboolean onDecidePolicy(GObject*, GObject* decision, int type, gpointer self) {
    return static_cast<CWebBrowserWindow*>(self)->engineDecidePolicy(decision, type) ? TRUE : FALSE;
}

// While a picture is taken of a page larger than its area, the body clips what lies beyond
// it, so the engine draws no more than the area; the page's layout stays as it is otherwise.
std::string pictureClipScript(std::int32_t width, std::int32_t height) {
    // An old clip is removed first, as it would falsify the measurements, and a page that fits
    // gets none. The body's limit is what remains of the area after its own offset and far margin:
    // for a height of 600 with margins of 8 at top and bottom, 600 - 8 - 8 = 584. Adding the
    // scroll position to the rectangle's edge makes the offset independent of scrolling, and
    // border-box counts padding and borders within the limit.
    return "(function () { var d = document, e = d.documentElement, b = d.body;"
           " var old = d.getElementById('tarnwell-picture-clip'); if (old) old.remove();"
           " if (!b || (e.scrollWidth <= " +
           std::to_string(width) + " && e.scrollHeight <= " + std::to_string(height) +
           ")) return '';"
           " var r = b.getBoundingClientRect(), c = getComputedStyle(b);"
           " var h = Math.max(0, " +
           std::to_string(height) +
           " - r.top - scrollY - parseFloat(c.marginBottom));"
           " var w = Math.max(0, " +
           std::to_string(width) +
           " - r.left - scrollX - parseFloat(c.marginRight));"
           " var s = d.createElement('style'); s.id = 'tarnwell-picture-clip';"
           " s.textContent = 'html { overflow: hidden !important } body { overflow: hidden"
           " !important; box-sizing: border-box !important; max-height: ' + h + 'px"
           " !important; max-width: ' + w + 'px !important }';"
           " (d.head || e).appendChild(s); return ''; })()";
}

// The element id must match the one in pictureClipScript(). A page that fitted has no such
// element, and the script then does nothing.
constexpr const char* kPictureUnclipScript =
    "(function () { var s = document.getElementById('tarnwell-picture-clip');"
    " if (s) s.remove(); return ''; })()";

// The engine's picture (premultiplied) over white, cut or filled to the size.
vanto::P<vanto::gui::IImage> pictureOf(cairo_surface_t* surface, std::int32_t width,
                                       std::int32_t height) {
    // Filling with white first covers the area beyond a surface that is smaller than the requested
    // size, and it is the whole result when the surface cannot be read.
    const auto image = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{width, height}, vanto::gui::CRGBAPixelFormat::bgra32());
    image->fill(vanto::CColor(0xffffff), 1.0);
    // Cairo may hold back drawing operations; they must reach the memory before the pixels are
    // read directly.
    cairo_surface_flush(surface);
    const int format = cairo_image_surface_get_format(surface);
    const unsigned char* const source = cairo_image_surface_get_data(surface);
    if (source == nullptr || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
        return vanto::P<vanto::gui::IImage>(image.get());
    }
    // Only the overlap of both pictures is copied: a surface 800 wide and 500 high for a request
    // of 600 x 600 gives 600 columns and 500 rows, and the last 100 rows stay white.
    const int rows = std::min(height, cairo_image_surface_get_height(surface));
    const int columns = std::min(width, cairo_image_surface_get_width(surface));
    const int sourceStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < rows; ++y) {
        // Both strides count bytes and may include padding, so each row's start is computed from
        // its stride and not from the width.
        const auto* in = reinterpret_cast<const std::uint32_t*>(source + y * sourceStride);
        std::uint8_t* out =
            image->getFirstRow() + static_cast<std::ptrdiff_t>(y) * image->getStride();
        for (int x = 0; x < columns; ++x, out += 4) {
            const std::uint32_t pixel = in[x];
            // RGB24 leaves the top byte undefined, so such a pixel counts as fully covered instead
            // of having that byte read as alpha.
            const std::uint32_t covered =
                format == CAIRO_FORMAT_ARGB32 ? pixel >> 24 : std::uint32_t{0xff};
            // Premultiplied colour over white.
            for (int channel = 0; channel < 3; ++channel) {
                // Each channel gains the white that shows through. A half covered red pixel
                // 0x80800000 has alpha 0x80, so 0x7f is added: red becomes 0xff, green and blue
                // 0x7f. The minimum keeps a channel larger than its alpha from wrapping round in
                // eight bits.
                out[channel] = static_cast<std::uint8_t>(std::min<std::uint32_t>(
                    0xff, ((pixel >> (8 * channel)) & 0xff) + (0xff - covered)));
            }
            out[3] = 0xff;
        }
    }
    image->setOpaque(true);
    return vanto::P<vanto::gui::IImage>(image.get());
}

// TRUE marks the script's dialog as handled, so WebKit does not show its own; this is how the
// kSilent option takes effect.
gboolean onScriptDialog(GObject*, gpointer, gpointer self) {
    return static_cast<CWebBrowserWindow*>(self)->engineScriptDialog() ? TRUE : FALSE;
}

}  // namespace

CWebBrowserWindow::CWebBrowserWindow(vanto::IValueList* properties, bool noProperties,
                                     std::int32_t flags, vanto::gui::IWindowSystem* windowSystem,
                                     vanto::gui::IWindow* parent, vanto::gui::ILayoutGroup* group,
                                     const vanto::P<vanto::gui::ILayoutParams>& params)
    : CWindow(properties, noProperties, flags, windowSystem) {
    initWindow(vanto::String(), parent, group, params);
}

// The release happens here, while the members that the event handlers use still exist. If the view
// is already gone, m_view is null and there is nothing left to unhook.
CWebBrowserWindow::~CWebBrowserWindow() {
    dispose();
    releaseCoreWindow();
}

void CWebBrowserWindow::createCoreWindow() {
    wxWindow* const parent = vanto::gui::win32::parentWindowOf(*this);
    m_view = newWebView(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(0, 0));
    // Options may have been set before there was a view, so the stored value is applied now;
    // setOptions() applies later changes directly.
    m_view->EnableContextMenu((m_options & kNoContextMenu) == 0);
    m_view->AddScriptMessageHandler(CExternalBridge::kHandlerName);
    installUserScript();
    m_view->Bind(webViewEvents().navigating, &CWebBrowserWindow::handleNavigating, this);
    m_view->Bind(webViewEvents().newWindow, &CWebBrowserWindow::handleNewWindow, this);
    m_view->Bind(webViewEvents().scriptMessageReceived, &CWebBrowserWindow::handleScriptMessage,
                 this);
    m_view->Bind(webViewEvents().loaded, &CWebBrowserWindow::handleLoaded, this);
    m_view->Bind(webViewEvents().titleChanged, &CWebBrowserWindow::handleTitleChanged, this);
    m_view->Bind(wxEVT_CHAR_HOOK, &CWebBrowserWindow::handleKey, this);
    m_view->Bind(wxEVT_MOUSEWHEEL, &CWebBrowserWindow::handleWheel, this);
    connectEngineSignals();
    // A new wx window is shown by default, so the view has to be told the state this window
    // already has.
    m_view->Show(isVisible());
    auto* const windowSystem =
        vanto::interfaceCast<vanto::gui::win32::IWin32WindowSystem>(getEffectiveWindowSystem());
    setCoreWindow(vanto::P<vanto::gui::ICoreWindow>(
        vanto::newObject<vanto::gui::win32::CCoreWindow>(this, windowSystem, m_view, true)));
}

void CWebBrowserWindow::releaseCoreWindow() {
    if (m_view != nullptr) {
        // The signals carry a bare pointer to this window, so they must be disconnected while the
        // native view still exists. An id of 0 means not connected, and resetting it keeps a
        // second release from disconnecting it again.
        for (unsigned long* signal : {&m_progressSignal, &m_failedSignal, &m_certificateSignal,
                                      &m_dialogSignal, &m_policySignal}) {
            if (*signal != 0) {
                g_signal_handler_disconnect(m_view->GetNativeBackend(), *signal);
                *signal = 0;
            }
        }
        m_view->Unbind(webViewEvents().loaded, &CWebBrowserWindow::handleLoaded, this);
        m_view->Unbind(webViewEvents().titleChanged, &CWebBrowserWindow::handleTitleChanged, this);
        m_view->Unbind(wxEVT_CHAR_HOOK, &CWebBrowserWindow::handleKey, this);
        m_view->Unbind(wxEVT_MOUSEWHEEL, &CWebBrowserWindow::handleWheel, this);
        m_view->Unbind(webViewEvents().navigating, &CWebBrowserWindow::handleNavigating, this);
        m_view->Unbind(webViewEvents().newWindow, &CWebBrowserWindow::handleNewWindow, this);
        m_view->Unbind(webViewEvents().scriptMessageReceived,
                       &CWebBrowserWindow::handleScriptMessage, this);
    }
    // All handlers have to be off before this call, or an event raised while the view is being
    // destroyed would reach a window that is half released.
    CWindow::releaseCoreWindow();
    // The core window destroyed the view; a wait for its page ends.
    m_view = nullptr;
    m_formPageLoading = false;
    endLoad();
}

void CWebBrowserWindow::connectEngineSignals() {
    // The ids returned by g_signal_connect are kept for releaseCoreWindow(); a signal added here
    // needs its id in the list there as well.
    void* const native = m_view->GetNativeBackend();
    m_progressSignal =
        g_signal_connect(native, "notify::estimated-load-progress", G_CALLBACK(&onProgress), this);
    m_failedSignal = g_signal_connect(native, "load-failed", G_CALLBACK(&onLoadFailed), this);
    m_certificateSignal = g_signal_connect(native, "load-failed-with-tls-errors",
                                           G_CALLBACK(&onCertificateFailed), this);
    m_dialogSignal = g_signal_connect(native, "script-dialog", G_CALLBACK(&onScriptDialog), this);
    // After the toolkit's own handler, which asks onBeforeNavigate first.
    m_policySignal = g_signal_connect(native, "decide-policy", G_CALLBACK(&onDecidePolicy), this);
}

void CWebBrowserWindow::setOptions(std::uint32_t options) {
    m_options = options;
    if (m_view != nullptr) {
        m_view->EnableContextMenu((m_options & kNoContextMenu) == 0);
    }
}

void CWebBrowserWindow::addExternalFunction(const vanto::String& path) {
    // The user script is rebuilt only when the bridge reports a change, so adding a path that
    // changes nothing costs no reinstall.
    if (m_bridge.addPath(path)) {
        installUserScript();
    }
}

// The listener is stored twice: m_heldListener stands for the holding, while answer() calls
// through m_listener. The life token belongs to the frail variant and is cleared, so that no token
// of an earlier listener is tested against this one.
void CWebBrowserWindow::setExternalListener(html::IHtmlExternalListener* listener) {
    m_heldListener = listener;
    m_listener = listener;
    m_listenerLife = nullptr;
    m_listenerObject = nullptr;
}

void CWebBrowserWindow::setExternalListenerFrail(html::IHtmlExternalListener* listener) {
    m_listener = listener;
    m_heldListener = nullptr;
    // A life token is taken only from a listener that is both a CWeakTarget and a CReferencable;
    // otherwise it stays null. answer() hands token and object to isStillAlive() before it uses
    // m_listener, which here does not hold the listener.
    const auto* const target = dynamic_cast<const vanto::CWeakTarget*>(listener);
    m_listenerObject = dynamic_cast<const vanto::CReferencable*>(listener);
    m_listenerLife =
        target != nullptr && m_listenerObject != nullptr ? target->getLifeToken() : nullptr;
}

void CWebBrowserWindow::navigate(const vanto::IURI& uri, const vanto::String& target) {
    navigate(uri, TFormFields(), THeaderFields(), target);
}

void CWebBrowserWindow::navigate(const vanto::IURI& uri, const TFormFields& fields,
                                 const vanto::String& target) {
    navigate(uri, fields, THeaderFields(), target);
}

void CWebBrowserWindow::navigate(const vanto::IURI& uri, const TFormFields& fields,
                                 const THeaderFields& headers, const vanto::String& target) {
    // The checks in startNavigation() may throw, so they come before the state of the previous
    // load is reset. m_loadEnded must be false before the engine is asked to load, or a following
    // waitForPage() would return at once.
    startNavigation(uri, target);
    m_loadEnded = false;
    m_recordedFailure.reset();
    m_resendingPost = false;
    THeaderFields sent = headers;
    // kNoCache wins when both options are set. The assignments replace a caller's header of the
    // same name, whereas the emplace below keeps an If-Modified-Since that the caller gave.
    if ((m_options & kNoCache) != 0) {
        sent[vanto::String("Cache-Control")] = vanto::String("no-cache");
        sent[vanto::String("Pragma")] = vanto::String("no-cache");
    } else if ((m_options & kResynchronize) != 0) {
        sent[vanto::String("Cache-Control")] = vanto::String("max-age=0");
    }
    if ((m_options & (kNoCache | kResynchronize)) != 0) {
        // The engine's memory cache hands out a page again without reading those headers; a
        // conditional request goes to the server, which sends every page changed since 1970.
        sent.emplace(vanto::String("If-Modified-Since"),
                     vanto::String("Thu, 01 Jan 1970 00:00:00 GMT"));
    }
    if (!fields.empty()) {
        // The form page's own submission carries the fields; its request is sent again with
        // the headers (engineDecidePolicy).
        m_postHeaders = std::move(sent);
        // Set before SetPage(), so that handleNavigating() and handleLoaded() pass over the form
        // page itself and the wait goes on until the real target has loaded.
        m_formPageLoading = true;
        m_view->SetPage(wxString::FromUTF8(formPostPage(uri.toString(), fields)), kFormPageAddress);
        return;
    }
    // Leftovers of an earlier post must go, or engineDecidePolicy() would try to attach its
    // headers to this request.
    m_postHeaders.clear();
    m_formPageLoading = false;
    // Without headers the plain LoadURL() is enough; it also serves as the fallback when the
    // request with headers cannot be started.
    if (sent.empty() || !wx::loadRequest(*m_view, uri.toString().toStdString(), sent)) {
        m_view->LoadURL(toWx(uri.toString()));
    }
}

void CWebBrowserWindow::navigateAndWait(const vanto::IURI& uri, const vanto::String& target) {
    navigateAndWait(uri, TFormFields(), THeaderFields(), target);
}

void CWebBrowserWindow::navigateAndWait(const vanto::IURI& uri, const TFormFields& fields,
                                        const vanto::String& target) {
    navigateAndWait(uri, fields, THeaderFields(), target);
}

void CWebBrowserWindow::navigateAndWait(const vanto::IURI& uri, const TFormFields& fields,
                                        const THeaderFields& headers, const vanto::String& target) {
    // The load ends through events, so it is started first and the loop runs afterwards; an
    // exception from navigate() means that no wait begins.
    navigate(uri, fields, headers, target);
    waitForPage(uri);
}

void CWebBrowserWindow::waitForPage(const vanto::IURI& uri) {
    // Handlers that run inside the loop may release the window, and its members are still needed
    // after the loop.
    const vanto::P<CWebBrowserWindow> alive(this);
    {
        // The wait ends however the load ends, and so does the silence of the handler lists.
        const bool outer = m_waiting;
        // Waits can nest, so the earlier value is restored rather than false. The destructor does
        // this even when an exception leaves the block; otherwise the handlers would stay silent
        // for good.
        m_waiting = true;
        struct SRestore {
            bool& flag;
            bool value;
            ~SRestore() { flag = value; }
        } const restore{m_waiting, outer};
        // The load may have ended before this point, and then no later event would stop the loop.
        if (!m_loadEnded) {
            wxEventLoop loop;
            // m_waitLoop names the innermost loop, the one endLoad() can stop. The outer pointer
            // is put back afterwards so that the outer wait can be ended in its turn.
            wxEventLoop* const outerLoop = std::exchange(m_waitLoop, &loop);
            loop.Run();
            m_waitLoop = outerLoop;
        }
    }
    // Only the outermost wait reports, because m_waiting is still true after an inner one. The
    // failure is copied and reset before the call, since a handler may start another navigation
    // that records its own.
    if (m_recordedFailure && !m_waiting) {
        const SFailure failure = *m_recordedFailure;
        m_recordedFailure.reset();
        const vanto::P<vanto::IURI> address =
            failure.url.isEmpty() ? uriOf(uri.toString()) : uriOf(failure.url);
        onNavigateError.call(address, failure.status, vanto::String(""),
                             navigationErrorMessage(failure.status));
    }
}

// The flag is set even when no loop runs: a page that ends before waitForPage() is reached leaves
// it as the sign not to wait.
void CWebBrowserWindow::endLoad() {
    m_loadEnded = true;
    if (m_waitLoop != nullptr && m_waitLoop->IsRunning()) {
        m_waitLoop->Exit();
    }
}

void CWebBrowserWindow::loadHTML(vanto::IInStream& stream) {
    startStreamLoad(stream);
}

void CWebBrowserWindow::loadHTMLAndWait(vanto::IInStream& stream) {
    startStreamLoad(stream);
    // This made-up address only stands in for the page in an error report, when the failure itself
    // carries no address.
    waitForPage(vanto::CURI(vanto::String("stream")));
}

void CWebBrowserWindow::startStreamLoad(vanto::IInStream& stream) {
    if (m_view == nullptr) {
        throw vanto::CException(vanto::String("The browser window is not shown."), vanto::String());
    }
    // The whole stream is read into memory before the load state changes, so an exception while
    // reading leaves the state of the current load as it was.
    std::string bytes;
    {
        // The engine reads the page through the stream wrapper, which closes the stream.
        struct SRelease {
            void operator()(CIStreamWrapper* wrapper) const { wrapper->Release(); }
        };
        const std::unique_ptr<CIStreamWrapper, SRelease> wrapper(
            new CIStreamWrapper(vanto::P<vanto::IInStream>(&stream)));
        bytes = readWholeStream(*wrapper);
    }
    m_loadEnded = false;
    m_recordedFailure.reset();
    // The form page and stream pages share the address about:blank. Were this flag left over from
    // a post, handleLoaded() would take the stream's page for the form page and never end the
    // load.
    m_formPageLoading = false;
    m_postHeaders.clear();
    m_resendingPost = false;
    // The engine gets the bytes unconverted if it can take them; the fallback has to read them as
    // UTF-8.
    if (!wx::loadHtmlBytes(*m_view, bytes, kStreamPageAddress)) {
        m_view->SetPage(wxString::FromUTF8(bytes), kStreamPageAddress);
    }
}

void CWebBrowserWindow::refresh() {
    if (m_view != nullptr) {
        m_loadEnded = false;
        m_view->Reload();
    }
}

void CWebBrowserWindow::setScriptProperty(const vanto::String& name,
                                          const vanto::P<html::js::Value>& value) {
    // The property becomes part of the generated user script, so the script has to be installed
    // again for the pages that load next.
    m_bridge.setGlobal(name, html::js::Handler(value));
    installUserScript();
}

// The step is posted to the view's event queue and runs after the current event has returned,
// never within this call. The captured reference keeps the window alive until then. Without a view
// there is no queue, and the step is dropped.
void CWebBrowserWindow::later(std::function<void(CWebBrowserWindow&)> step) {
    if (m_view == nullptr) {
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    m_view->CallAfter([alive, step] {
        // A script of the program runs its own loop: the step waits until it has ended.
        if (alive->m_scriptsRunning > 0) {
            alive->m_deferredSteps.push_back(step);
        } else {
            step(*alive);
        }
    });
}

void CWebBrowserWindow::failed(const vanto::String& url, std::int32_t status) {
    // A later failure replaces an earlier one, so a wait reports at most one, the last. Outside a
    // wait the handlers are called directly.
    if (m_waiting) {
        m_recordedFailure = SFailure{url, status};
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    onNavigateError.call(uriOf(url), status, vanto::String(""), navigationErrorMessage(status));
}

void CWebBrowserWindow::engineProgress(double fraction) {
    if (!m_waiting) {
        const vanto::P<CWebBrowserWindow> alive(this);
        onProgressChange.call(kProgressMaximum,
                              static_cast<std::int64_t>(fraction * kProgressMaximum));
    }
}

void CWebBrowserWindow::engineLoadFailed(const char* url, const char* domain, int code) {
    // An error that has no matching status is not reported, but the load still ends; otherwise a
    // wait for it would hang.
    const std::optional<std::int32_t> status =
        inetErrorOf(vanto::String(domain), static_cast<std::int32_t>(code));
    if (status) {
        failed(vanto::String::fromUTF8(url != nullptr ? url : ""), *status);
    }
    endLoad();
}

void CWebBrowserWindow::engineCertificateFailed(const char* url) {
    failed(vanto::String::fromUTF8(url != nullptr ? url : ""), inetCertificateError());
    endLoad();
}

bool CWebBrowserWindow::engineDecidePolicy(void* decision, int type) {
    // Empty headers are the usual case and mean that no form post is pending, so ordinary
    // navigations are left to the engine.
    constexpr int kNavigationAction = 0;
    if (type != kNavigationAction || m_postHeaders.empty() || m_view == nullptr) {
        return false;
    }
    // The form page's own load posts nothing and goes ahead as it is.
    if (!wx::resendPostWithHeaders(*m_view, decision, m_postHeaders)) {
        return false;
    }
    // Clearing the headers lets the repeated request pass through here without being sent again,
    // which would go on endlessly. m_resendingPost tells handleNavigating() to pass over the one
    // navigation event of that repeat.
    m_postHeaders.clear();
    m_resendingPost = true;
    return true;
}

bool CWebBrowserWindow::engineScriptDialog() const {
    return (m_options & kSilent) != 0;
}

void CWebBrowserWindow::handleLoaded(wxWebViewEvent& event) {
    event.Skip();
    // The form page is only a step on the way: its end must not count as the end of the load, as
    // the submission is still to come.
    if (m_view == nullptr || (m_formPageLoading && event.GetURL() == kFormPageAddress)) {
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    const vanto::String url = fromWx(event.GetURL());
    const int status = wx::mainResourceStatus(*m_view);
    // A page with status 404 is reported twice outside a wait, first as a failure and then as a
    // complete document, because the server's error page has indeed loaded.
    if (status >= kFirstErrorStatus) {
        failed(url, status);
    }
    if (!m_waiting) {
        onDocumentComplete.call(vanto::CURI(url));
    }
    endLoad();
}

void CWebBrowserWindow::handleTitleChanged(wxWebViewEvent& event) {
    event.Skip();
    if (!m_waiting) {
        const vanto::P<CWebBrowserWindow> alive(this);
        onTitleChange.call(fromWx(event.GetString()));
    }
}

void CWebBrowserWindow::handleKey(wxKeyEvent& event) {
    if ((m_options & kKeyFilter) == 0) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    // Leaving out Skip() swallows the key: F5 would reload the page and Alt+Left would go back in
    // its history.
    if (key == WXK_F5 || (key == WXK_LEFT && event.AltDown())) {
        return;
    }
    // Backspace is kept from the page unless an input or textarea has the focus, where it deletes
    // text. With a document but no active element the tag is empty and the key is swallowed;
    // without a document it passes.
    if (key == WXK_BACK) {
        const vanto::P<html::IHtmlDocument> document = getDocument();
        const vanto::P<html::IHtmlElement> active =
            document ? document->getActiveElement() : nullptr;
        const vanto::String tag = active ? active->getTagName().toLowerCase() : vanto::String("");
        if (document && tag != "input" && tag != "textarea") {
            return;
        }
    }
    event.Skip();
}

void CWebBrowserWindow::handleWheel(wxMouseEvent& event) {
    // Ctrl with a single notch (or none) would zoom the page.
    if ((m_options & kKeyFilter) != 0 && event.ControlDown() &&
        std::abs(event.GetWheelRotation()) <= event.GetWheelDelta()) {
        return;
    }
    event.Skip();
}

void CWebBrowserWindow::reportScriptError(const SExternalCall& call) {
    const vanto::P<CWebBrowserWindow> alive(this);
    onScriptError.call(uriOf(call.address), {call.line, call.column}, 0, call.path);
}

// Both checks throw before the origin or the user script changes, so a refused navigation leaves
// the page shown with its rights as they were.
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
    // The script properties go to the pages of that origin only.
    m_bridge.setGlobalsOrigin(m_trustedOrigin == "file://" ? vanto::String() : m_trustedOrigin);
    installUserScript();
}

void CWebBrowserWindow::installUserScript() {
    if (m_view == nullptr) {
        return;
    }
    // The bridge generates one script that holds everything, so the old one is removed first;
    // otherwise each change would add another copy to every page.
    m_view->RemoveAllUserScripts();
    m_view->AddUserScript(wxString::FromUTF8(m_bridge.userScript()));
}

void CWebBrowserWindow::handleNavigating(wxWebViewEvent& event) {
    // A link aimed at a named frame loads in that frame, not in the window's page. (The view
    // reports a frame's own loads without a target: those reach the handlers as well.)
    if (!event.GetTarget().empty()) {
        return;
    }
    if (std::exchange(m_resendingPost, false)) {
        // The form post sent again with its headers: the handlers were asked the first time.
        return;
    }
    if (m_formPageLoading && event.GetURL() == kFormPageAddress) {
        return;
    }
    // From here on the real target is loading. Links and scripts in the page start loads too,
    // without navigate(), so m_loadEnded is cleared here as well.
    m_formPageLoading = false;
    m_loadEnded = false;
    if (m_waiting) {
        return;
    }
    const vanto::CURI uri(fromWx(event.GetURL()));
    // A handler may release the window (its dialog closes): keep it until the answer is given.
    const vanto::P<CWebBrowserWindow> alive(this);
    // A vetoed load brings no loaded or failed event, so it has to be ended here.
    if (!onBeforeNavigate.call(uri)) {
        event.Veto();
        endLoad();
    }
}

void CWebBrowserWindow::handleNewWindow(wxWebViewEvent& event) {
    openWindow(fromWx(event.GetURL()));
}

void CWebBrowserWindow::openWindow(const vanto::String& address) {
    const vanto::CURI uri(address);
    // The handler may close the window, which is why m_view is tested after the call and not
    // before it. During a wait the request is dropped without asking.
    const vanto::P<CWebBrowserWindow> alive(this);
    // The page stays in this one window; the new page's navigation asks onBeforeNavigate too.
    if (!m_waiting && onNewWindow.call(uri) && m_view != nullptr) {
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
    // Two kinds of message share the one handler: text that begins with the line "page" concerns
    // page listeners and program calls, and the rest is decoded by the bridge.
    const std::string text(event.GetString().utf8_str());
    if (text.rfind("page\n", 0) == 0) {
        // The listener asks the page in turn, which the engine answers only after this message.
        later([text](CWebBrowserWindow& self) { self.deliverPageEvent(text); });
        return;
    }
    SExternalCall call;
    if (!m_bridge.decode(fromWx(event.GetString()), call)) {
        return;
    }
    // The page that sent the message is the current one now, not once the step runs.
    const vanto::String origin = originOf(fromWx(m_view->GetCurrentURL()));
    // The handlers and the listener may run scripts of their own, and the engine would mix up
    // the results of a script the program is running now with those of its answer.
    later([call, origin](CWebBrowserWindow& self) { self.handleExternalCall(call, origin); });
}

void CWebBrowserWindow::handleExternalCall(const SExternalCall& call, const vanto::String& origin) {
    // The order of the cases matters: script errors and window requests are taken from a page of
    // any origin, while calls of program functions must first pass the origin test below.
    if (call.scriptError) {
        reportScriptError(call);
        return;
    }
    if (call.openWindow) {
        // Any top-level page may ask for a window: the handlers decide, as for a link.
        openWindow(call.address);
        return;
    }
    // The empty origin is refused separately, as it would otherwise equal an m_trustedOrigin that
    // is itself empty. The page gets an error under its call id, so its call does not stay
    // unanswered.
    if (origin.isEmpty() || origin != m_trustedOrigin) {
        wx::runScriptWithoutResult(
            *m_view, CExternalBridge::errorScript(
                         call.id, vanto::String("This page may not call the program.")));
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    // The listener may close the window during the call, so the view is tested again before the
    // reply is sent.
    const std::string reply = answer(call);
    if (m_view != nullptr) {
        wx::runScriptWithoutResult(*m_view, reply);
    }
}

vanto::P<html::IHtmlDocument> CWebBrowserWindow::getDocument() {
    // The window passes itself as the page channel, through which the document object reaches the
    // page.
    return html::win32::CHtmlDocument::current(vanto::P<html::win32::IPageChannel>(this));
}

bool CWebBrowserWindow::runScript(const std::string& script, std::string& result) {
    if (m_view == nullptr) {
        return false;
    }
    wxString output;
    // RunScript() handles events while it waits for the result, so calls can nest. A counter is
    // used instead of a flag: when an inner script ends it falls from 2 to 1, and the steps stay
    // deferred until the outer one ends too.
    ++m_scriptsRunning;
    const bool ran = m_view->RunScript(wxString::FromUTF8(script), &output);
    --m_scriptsRunning;
    // The list is emptied before the steps are posted again, in their old order. They go through
    // later() and do not run here, so the caller gets its result first.
    if (m_scriptsRunning == 0 && !m_deferredSteps.empty()) {
        for (auto& step : std::exchange(m_deferredSteps, {})) {
            later(std::move(step));
        }
    }
    if (!ran) {
        return false;
    }
    result = std::string(output.utf8_str());
    return true;
}

vanto::P<vanto::gui::IImage> CWebBrowserWindow::renderPage(std::int32_t width,
                                                           std::int32_t height) {
    constexpr std::int32_t kMax = html::win32::kMaxPagePictureSide;
    // The size is checked before the view, so a wrong size throws even while the window is not
    // shown; a missing view gives null.
    if (width < 1 || height < 1 || width > kMax || height > kMax) {
        throw vanto::CException(
            vanto::String::fromUTF8(("A page picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) +
                                     " pixels cannot be made: each side must be 1 to " +
                                     std::to_string(kMax) + " pixels.")
                                        .c_str()),
            vanto::String());
    }
    if (m_view == nullptr) {
        return nullptr;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    struct SPicture {
        cairo_surface_t* surface = nullptr;
        bool done = false;
        wxEventLoop* loop = nullptr;
    };
    // The callback shares ownership of this state, so it can still write to it if it comes after
    // this method has returned.
    const auto picture = std::make_shared<SPicture>();
    std::string ignored;
    runScript(pictureClipScript(width, height), ignored);
    const bool asked = wx::snapshotDocument(*m_view, [picture](cairo_surface_t* surface) {
        picture->surface = surface;
        picture->done = true;
        if (picture->loop != nullptr && picture->loop->IsRunning()) {
            picture->loop->Exit();
        }
    });
    // The callback may already have run within snapshotDocument(); waiting then would never end.
    // If the request was refused, no callback is expected and the loop is skipped as well.
    if (asked && !picture->done) {
        wxEventLoop loop;
        picture->loop = &loop;
        loop.Run();
        // The loop is about to go out of scope, so a late callback must not find a pointer to it.
        picture->loop = nullptr;
    }
    // The clip is taken away before the result is examined, so that a failed picture does not
    // leave the page cut off.
    runScript(kPictureUnclipScript, ignored);
    if (picture->surface == nullptr) {
        return nullptr;
    }
    const vanto::P<vanto::gui::IImage> image = pictureOf(picture->surface, width, height);
    // The surface belongs to this method once the callback has delivered it; pictureOf() has
    // copied the pixels, so it can be freed.
    cairo_surface_destroy(picture->surface);
    return image;
}

std::int64_t CWebBrowserWindow::addListener(html::js::Callable callable) {
    // The number comes from a counter and not from the map's size, so it is not given out again if
    // an entry goes.
    m_pageListeners[++m_lastPageListener] = std::move(callable);
    return m_lastPageListener;
}

std::int64_t CWebBrowserWindow::addProgramObject(const vanto::P<html::js::Object>& object,
                                                 const std::string& document) {
    // One number per object and document, however often it is handed over.
    for (const auto& [number, entry] : m_programObjects) {
        if (entry.first.get() == object.get() && entry.second == document) {
            return number;
        }
    }
    // Numbers start at 1 and follow the map's size: with two entries the next is 3. Entries must
    // therefore not be removed singly, or a number still in use could be given to another object.
    const std::int64_t number = static_cast<std::int64_t>(m_programObjects.size()) + 1;
    m_programObjects[number] = {object, document};
    return number;
}

vanto::P<html::js::Object> CWebBrowserWindow::getProgramObject(std::int64_t number,
                                                               const std::string& document) const {
    // The document must match as well as the number, so a number kept from one page does not reach
    // an object handed to another.
    const auto found = m_programObjects.find(number);
    if (found == m_programObjects.end() || found->second.second != document) {
        return nullptr;
    }
    return found->second.first;
}

void CWebBrowserWindow::deliverPageEvent(const std::string& message) {
    // A message is tried as a call of a program object first, and only what does not decode as one
    // is treated as an event for a page listener.
    if (const auto call = html::win32::decodeProgramCall(message)) {
        const vanto::P<CWebBrowserWindow> alive(this);
        try {
            html::win32::answerProgramCall(vanto::P<html::win32::IPageChannel>(this), *call);
        } catch (const std::exception&) {
            // Nothing may cross the toolkit's C code.
        }
        return;
    }
    const auto event = html::win32::decodePageMessage(message);
    if (!event) {
        return;
    }
    // Unknown numbers and empty callables are ignored without an error, since the number comes
    // from the page's message.
    const auto found = m_pageListeners.find(event->first);
    if (found == m_pageListeners.end() || !found->second) {
        return;
    }
    const vanto::P<CWebBrowserWindow> alive(this);
    // Calling a copy keeps the callable alive even if the listener changes its own entry in the
    // map.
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
    // A call with no listener, or with one that has died, is answered with an empty value rather
    // than an error, so the page's script can go on.
    if (m_listener == nullptr || !vanto::isStillAlive(m_listenerLife, m_listenerObject)) {
        return CExternalBridge::replyScript(call.id, html::js::Handler());
    }
    try {
        // The reference holds the listener for the length of the call, in case it is replaced or
        // let go while it runs.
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
    // The second argument tells the window that there is no property list, so it must be true
    // exactly when the pointer is null.
    return vanto::newObject<CWebBrowserWindow>(properties, properties == nullptr, 0, nullptr,
                                               parent, group, params);
}

}  // namespace webbrowser::win32

namespace webbrowser {

vanto::P<IWebBrowserWindow> createWebBrowserWindow(
    vanto::gui::IWindow* parent, vanto::gui::ILayoutGroup* group,
    const vanto::P<vanto::gui::ILayoutParams>& params, vanto::IValueList* properties) {
    // Callers outside the platform's namespace get only the interface, so they do not depend on
    // the wx window class.
    return vanto::P<IWebBrowserWindow>(
        win32::createBrowserWindow(parent, group, params, properties).get());
}

}  // namespace webbrowser
