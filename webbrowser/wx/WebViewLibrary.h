#pragma once

#include <wx/webview.h>

namespace webbrowser::wx {

// The web view library (wx's WebKitGTK view and WebKitGTK itself, about a hundred shared
// libraries) is opened on the first view, not with the program: a start that shows no browser
// does not load or relocate it. Once opened it stays for the run. GUI thread only.

// The event types of the view, read from the opened library.
struct SWebViewEvents {
    wxEventTypeTag<wxWebViewEvent> navigating;
    wxEventTypeTag<wxWebViewEvent> navigated;
    wxEventTypeTag<wxWebViewEvent> loaded;
    wxEventTypeTag<wxWebViewEvent> titleChanged;
    wxEventTypeTag<wxWebViewEvent> newWindow;
    wxEventTypeTag<wxWebViewEvent> scriptMessageReceived;
};

// A new view with the default backend, as wxWebView::New makes it; null when the library or its
// entry cannot be found, as when the backend is missing.
wxWebView* newWebView(wxWindow* parent, wxWindowID id);
// The same with the first page's address, the position and the size.
wxWebView* newWebView(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& position,
                      const wxSize& size);

// The event types; opens the library like newWebView (event types no event has when it cannot
// be opened).
const SWebViewEvents& webViewEvents();

}  // namespace webbrowser::wx
