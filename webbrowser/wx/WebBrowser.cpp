#include "webbrowser/wx/WebBrowser.h"

#include <glib-object.h>
#include <wx/wx.h>

#include "vanto/core/Cast.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/win32/Win32CoreWindow.h"
#include "webbrowser/ExternalBridge.h"
#include "webbrowser/wx/WebViewLibrary.h"

namespace siec2 {

namespace {

using webbrowser::wx::newWebView;
using webbrowser::wx::webViewEvents;

// The window's size until the caller sets one.
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// WebKit reports its load progress as a fraction; listeners get it in these steps.
constexpr std::int64_t kProgressMaximum = 10000;

vanto::String fromWx(const wxString& text) {
    return vanto::String::fromUTF8Bytes(std::string_view(text.utf8_str()));
}

wxWindow* topLevelOf(vanto::gui::IWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    const vanto::P<vanto::gui::ICoreWindow> core = window->getCoreWindow();
    auto* const win32 = vanto::interfaceCast<vanto::gui::win32::IWin32CoreWindow>(core.get());
    wxWindow* const handle = win32 != nullptr ? win32->getHWND() : nullptr;
    return handle != nullptr ? wxGetTopLevelParent(handle) : nullptr;
}

}  // namespace

// The wx side of a login browser window. It outlives its CWebBrowser only while wx deletes it
// later; from then on m_owner is null and its events reach nobody.
class CWebBrowserFrame : public wxFrame {
public:
    CWebBrowserFrame(CWebBrowser* owner, wxWindow* parent)
        : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition,
                  wxSize(kDefaultWidth, kDefaultHeight)),
          m_owner(owner) {
        m_view = newWebView(this, wxID_ANY);
        m_view->EnableContextMenu(false);
        // WebKit ends the whole process when a script opens a window the program does not
        // make: the bridge's user script hands window.open to the program instead (the login
        // window calls nothing else of it).
        m_view->AddScriptMessageHandler(webbrowser::CExternalBridge::kHandlerName);
        m_view->AddUserScript(wxString::FromUTF8(m_bridge.userScript()));
        auto* const sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_view, 1, wxEXPAND);
        SetSizer(sizer);

        m_view->Bind(webViewEvents().navigating, &CWebBrowserFrame::onNavigating, this);
        m_view->Bind(webViewEvents().navigated, &CWebBrowserFrame::onNavigated, this);
        m_view->Bind(webViewEvents().loaded, &CWebBrowserFrame::onLoaded, this);
        m_view->Bind(webViewEvents().titleChanged, &CWebBrowserFrame::onTitleChanged, this);
        // A page asking for a new window stays in this one: a login has one window.
        m_view->Bind(webViewEvents().newWindow,
                     [this](wxWebViewEvent& event) { openHere(event.GetURL()); });
        m_view->Bind(webViewEvents().scriptMessageReceived, &CWebBrowserFrame::onScriptMessage,
                     this);
        Bind(wxEVT_CLOSE_WINDOW, &CWebBrowserFrame::onClose, this);
        m_progressHandler =
            g_signal_connect(m_view->GetNativeBackend(), "notify::estimated-load-progress",
                             G_CALLBACK(&CWebBrowserFrame::onProgress), this);
    }

    ~CWebBrowserFrame() override {
        if (m_progressHandler != 0) {
            g_signal_handler_disconnect(m_view->GetNativeBackend(), m_progressHandler);
        }
        if (m_owner != nullptr) {
            m_owner->frameDestroyed();
        }
    }

    wxWebView* getView() const { return m_view; }
    void detach() { m_owner = nullptr; }

private:
    // Loads the address of a requested window in this one, once the view's request is over
    // (its navigation then asks the listeners like any other).
    void openHere(const wxString& address) {
        CallAfter([this, address] { m_view->LoadURL(address); });
    }
    void onScriptMessage(wxWebViewEvent& event) {
        webbrowser::SExternalCall call;
        if (m_bridge.decode(fromWx(event.GetString()), call) && call.openWindow) {
            openHere(wxString::FromUTF8(call.address.toStdString()));
        }
    }
    void onNavigating(wxWebViewEvent& event) {
        if (m_owner != nullptr && !m_owner->beforeNavigation(fromWx(event.GetURL()))) {
            event.Veto();
        }
    }
    void onNavigated(wxWebViewEvent& event) {
        if (m_owner != nullptr) {
            m_owner->navigationComplete(fromWx(event.GetURL()));
        }
    }
    void onLoaded(wxWebViewEvent& event) {
        if (m_owner != nullptr) {
            m_owner->documentComplete(fromWx(event.GetURL()));
        }
    }
    void onTitleChanged(wxWebViewEvent& event) {
        SetTitle(event.GetString());
        if (m_owner != nullptr) {
            m_owner->titleChanged(fromWx(event.GetString()));
        }
    }
    void onClose(wxCloseEvent& event) {
        if (m_owner != nullptr) {
            if (!m_owner->closing() && event.CanVeto()) {
                event.Veto();
                return;
            }
            m_owner->closed();
        }
        Destroy();
    }
    static void onProgress(GObject* view, GParamSpec*, gpointer self) {
        double fraction = 0;
        g_object_get(view, "estimated-load-progress", &fraction, nullptr);
        auto* const frame = static_cast<CWebBrowserFrame*>(self);
        if (frame->m_owner != nullptr) {
            frame->m_owner->progress(static_cast<std::int64_t>(fraction * kProgressMaximum),
                                     kProgressMaximum);
        }
    }

    CWebBrowser* m_owner;
    webbrowser::CExternalBridge m_bridge;
    wxWebView* m_view = nullptr;
    gulong m_progressHandler = 0;
};

CWebBrowser::CWebBrowser(vanto::gui::IWindow* parent)
    : m_frame(new CWebBrowserFrame(this, topLevelOf(parent))) {}

CWebBrowser::~CWebBrowser() {
    if (m_frame != nullptr) {
        m_frame->detach();
        m_frame->Destroy();
    }
}

void CWebBrowser::setPosition(std::int32_t x, std::int32_t y) {
    if (m_frame != nullptr) {
        m_frame->Move(x, y);
    }
}

void CWebBrowser::setSize(std::int32_t width, std::int32_t height) {
    if (m_frame != nullptr) {
        m_frame->SetSize(width, height);
    }
}

void CWebBrowser::show() {
    if (m_frame != nullptr) {
        m_frame->Show();
        m_frame->Raise();
    }
}

void CWebBrowser::navigate(const vanto::String& url) {
    if (m_frame != nullptr) {
        m_frame->getView()->LoadURL(wxString::FromUTF8(url.toStdString()));
    }
}

void CWebBrowser::addWebBrowserListener(IWebBrowserListener* listener) {
    m_browserListeners.add(listener);
}

void CWebBrowser::removeWebBrowserListener(IWebBrowserListener* listener) {
    m_browserListeners.remove(listener);
}

void CWebBrowser::addFrameWindowListener(vanto::gui::IFrameWindowListener* listener) {
    m_frameListeners.add(listener);
}

void CWebBrowser::removeFrameWindowListener(vanto::gui::IFrameWindowListener* listener) {
    m_frameListeners.remove(listener);
}

wxWindow* CWebBrowser::getFrame() const {
    return m_frame;
}

wxWebView* CWebBrowser::getWebView() const {
    return m_frame != nullptr ? m_frame->getView() : nullptr;
}

bool CWebBrowser::closing() {
    // Asked from the last listener to the first; the first refusal ends the vote.
    bool agreed = true;
    m_frameListeners.notify([&agreed](vanto::gui::IFrameWindowListener& listener) {
        agreed = agreed && listener.frameWindowClosing(nullptr);
    });
    return agreed;
}

void CWebBrowser::closed() {
    const vanto::P<CWebBrowser> alive(this);
    m_frameListeners.notify(
        [](vanto::gui::IFrameWindowListener& listener) { listener.frameWindowClosed(nullptr); });
}

void CWebBrowser::frameDestroyed() {
    m_frame = nullptr;
}

template <class F>
void CWebBrowser::tellBrowserListeners(F&& call) {
    // A listener may end the login and with it the last reference to this window.
    const vanto::P<CWebBrowser> alive(this);
    m_browserListeners.notify(call);
}

void CWebBrowser::titleChanged(const vanto::String& title) {
    tellBrowserListeners([&title](IWebBrowserListener& listener) { listener.titleChanged(title); });
}

bool CWebBrowser::beforeNavigation(const vanto::String& url) {
    bool allowed = true;
    tellBrowserListeners([&](IWebBrowserListener& listener) {
        allowed = listener.beforeNavigation(url) && allowed;
    });
    return allowed;
}

void CWebBrowser::navigationComplete(const vanto::String& url) {
    tellBrowserListeners(
        [&url](IWebBrowserListener& listener) { listener.navigationComplete(url); });
}

void CWebBrowser::documentComplete(const vanto::String& url) {
    tellBrowserListeners([&url](IWebBrowserListener& listener) { listener.documentComplete(url); });
}

void CWebBrowser::progress(std::int64_t progress, std::int64_t maximum) {
    tellBrowserListeners(
        [&](IWebBrowserListener& listener) { listener.progress(progress, maximum); });
}

}  // namespace siec2
