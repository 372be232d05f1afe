/*
 * Opens wx's web view library on first use and takes from it, by symbol name, the function that
 * makes a view, its default arguments and the event types. Both newWebView and webViewEvents go
 * through one record that is filled once. When the library or a needed entry is not found, the
 * record keeps its null function and newWebView answers null.
 */
#include "webbrowser/wx/WebViewLibrary.h"

#include "vanto/win32/DynamicLibrary.h"

namespace webbrowser::wx {

namespace {

// Built from the wx headers in use, so the library matches the wx the program is compiled with:
// major 3 and minor 2 give "libwx_gtk3u_webview-3.2.so.0".
constexpr char kLibraryName[] =
    "libwx_gtk3u_webview-" wxSTRINGIZE(wxMAJOR_VERSION) "." wxSTRINGIZE(wxMINOR_VERSION) ".so.0";

using TNewFunction = wxWebView* (*)(wxWindow*, wxWindowID, const wxString&, const wxPoint&,
                                    const wxSize&, const wxString&, long, const wxString&);

// The entries of the library the views need, found once.
struct SLibrary {
    vanto::P<vanto::win32::CDynamicLibrary> library;
    TNewFunction newView = nullptr;
    wxString defaultUrl;
    wxString defaultBackend;
    wxString defaultName;
    SWebViewEvents events{
        wxEventTypeTag<wxWebViewEvent>(wxEVT_NULL), wxEventTypeTag<wxWebViewEvent>(wxEVT_NULL),
        wxEventTypeTag<wxWebViewEvent>(wxEVT_NULL), wxEventTypeTag<wxWebViewEvent>(wxEVT_NULL),
        wxEventTypeTag<wxWebViewEvent>(wxEVT_NULL), wxEventTypeTag<wxWebViewEvent>(wxEVT_NULL)};
};

// The view function is set last, after the three strings, so a non-null newView means its default
// arguments are filled too. An early return leaves it null, which is the only sign of failure
// newWebView looks at.
SLibrary openLibrary() {
    SLibrary opened;
    // Kept loaded to the end: WebKitGTK registers its object types with GLib, and wx its classes.
    opened.library =
        vanto::newObject<vanto::win32::CDynamicLibrary>(vanto::String(kLibraryName), true);
    if (!opened.library->isLoaded()) {
        return opened;
    }
    const auto entry = [&opened](const char* name) {
        return opened.library->getSymbol(vanto::String(name));
    };
    // wx hands out event type numbers at run time, so they have to be copied from the loaded
    // library. A name that is not found keeps wxEVT_NULL and does not stop the opening.
    const auto event = [&entry](const char* name, wxEventTypeTag<wxWebViewEvent>& out) {
        if (const void* const tag = entry(name)) {
            out = *static_cast<const wxEventTypeTag<wxWebViewEvent>*>(tag);
        }
    };
    // These symbols are character arrays, so the symbol's address is already the text and needs no
    // further dereference.
    const auto* const backend = static_cast<const char*>(entry("wxWebViewBackendDefault"));
    const auto* const name = static_cast<const char*>(entry("wxWebViewNameStr"));
    const auto* const url = static_cast<const char*>(entry("wxWebViewDefaultURLStr"));
    if (backend == nullptr || name == nullptr || url == nullptr) {
        return opened;
    }
    opened.defaultUrl = wxString::FromAscii(url);
    opened.defaultBackend = wxString::FromAscii(backend);
    opened.defaultName = wxString::FromAscii(name);
    event("wxEVT_WEBVIEW_NAVIGATING", opened.events.navigating);
    event("wxEVT_WEBVIEW_NAVIGATED", opened.events.navigated);
    event("wxEVT_WEBVIEW_LOADED", opened.events.loaded);
    event("wxEVT_WEBVIEW_TITLE_CHANGED", opened.events.titleChanged);
    event("wxEVT_WEBVIEW_NEWWINDOW", opened.events.newWindow);
    event("wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED", opened.events.scriptMessageReceived);
    // wxWebView::New(wxWindow*, int, const wxString&, const wxPoint&, const wxSize&,
    //                const wxString& backend, long style, const wxString& name)
    opened.newView = reinterpret_cast<TNewFunction>(
        entry("_ZN9wxWebView3NewEP8wxWindowiRK8wxStringRK7wxPointRK6wxSizeS4_lS4_"));
    return opened;
}

// A failed opening is kept as well: later calls get the same record and do not try again.
const SLibrary& library() {
    static const SLibrary opened = openLibrary();
    return opened;
}

}  // namespace

// When the library did not open, the default address is just an empty string and the call below
// returns null.
wxWebView* newWebView(wxWindow* parent, wxWindowID id) {
    return newWebView(parent, id, library().defaultUrl, wxDefaultPosition, wxDefaultSize);
}

wxWebView* newWebView(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& position,
                      const wxSize& size) {
    const SLibrary& opened = library();
    if (opened.newView == nullptr) {
        return nullptr;
    }
    // The function was found by its mangled name, which encodes the parameter types. TNewFunction
    // has to list the same types in the same order, since the compiler cannot compare the two.
    return opened.newView(parent, id, url, position, size, opened.defaultBackend, 0,
                          opened.defaultName);
}

const SWebViewEvents& webViewEvents() {
    return library().events;
}

}  // namespace webbrowser::wx
