/*
 * Hosts a browser window inside a panel of a modal dialog. show wires up the listener and the
 * script functions, starts the navigation and blocks until the dialog ends. Layout keeps the page
 * at the panel's size, and calls from page scripts arrive in onExternalCall, which can resize the
 * dialog.
 */
#include "common/dialog/wx/WebbrowserDialog.h"

#include "vanto/gui/win32/WrappedWindow.h"
#include "webbrowser/wx/WebBrowserWindow.h"
#include "wxutil/DpiScale.h"
#include "wxutil/Localize.h"

namespace common::dialog::wx {

namespace {

// The dialog's size before the minimum applies, and its smallest size at 96 DPI.
constexpr int kWidth = 580;
constexpr int kHeight = 510;
constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;
// The page may be DPI-aware: its lengths are scaled like the dialog's.
constexpr std::uint32_t kBrowserOptions = webbrowser::IWebBrowserWindow::kDpiAware;

}  // namespace

html::js::Handler CwxWebbrowser::CJavascriptCallback::onExternalCall(
    const vanto::String& path, html::js::Arguments arguments) {
    if (path == "layout" && arguments.count() == 2) {
        // Both arguments are converted before any size is set, so a type error leaves the dialog
        // unchanged.
        const std::int32_t width = arguments[0].toInt();
        const std::int32_t height = arguments[1].toInt();
        if (width > 0 && height > 0) {
            // At 150 % scaling, 800 by 600 becomes 1200 by 900. Sizes of 0 or less are ignored,
            // yet the call still answers undefined.
            m_dialog->SetSize(wxutil::dpiScale(width), wxutil::dpiScale(height));
        }
        return html::js::Handler();
    }
    // Also reached by "layout" with a number of arguments other than two.
    return html::js::Handler(html::js::makeString(path));
}

CwxWebbrowser::CwxWebbrowser(wxWindow* parent, const wxString& title)
    : CWebbrowserDialogBase(parent, wxID_ANY, title, wxDefaultPosition, wxSize(kWidth, kHeight),
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER) {
    SetMinSize(wxSize(wxutil::dpiScale(kMinWidth), wxutil::dpiScale(kMinHeight)));
}

CwxWebbrowser::~CwxWebbrowser() {
    m_listener = nullptr;
    m_browserWindow = nullptr;
}

int CwxWebbrowser::show(const vanto::IURI& url,
                        const std::optional<webbrowser::TFormFields>& fields,
                        const vanto::P<IWebBrowserListener>& listener) {
    m_listener = listener;
    // A hidden panel gets no room from the sizer, so the page takes over the band's height.
    if (m_titlePanel->GetChildren().empty()) {
        m_titlePanel->Hide();
    }
    const vanto::P<vanto::gui::win32::CWrappedWindow> host =
        vanto::gui::win32::newWrappedWindow(m_browserPanel);
    m_browserWindow = webbrowser::createWebBrowserWindow(host.get());
    if (m_listener) {
        // The handlers capture their own reference and so do not depend on m_listener, which a
        // later show may replace.
        const vanto::P<IWebBrowserListener> watcher = m_listener;
        m_browserWindow->onBeforeNavigate.add(
            [watcher](const vanto::IURI& uri) { return watcher->onBeforeNavigate(uri); });
        m_browserWindow->onNewWindow.add(
            [watcher](const vanto::IURI& uri) { return watcher->onNewWindow(uri); });
    }
    m_browserWindow->setOptions(kBrowserOptions);
    m_browserWindow->setPosition(vanto::CPoint{0, 0});
    m_browserWindow->addExternalFunction(vanto::String("translate"));
    m_browserWindow->addExternalFunction(vanto::String("layout"));
    m_browserWindow->setExternalListener(vanto::newObject<CJavascriptCallback>(this).get());
    // Laid out from the inside out; the dialog's own Layout comes last because it passes the
    // panel's final size to the browser window.
    m_titlePanel->GetSizer()->Layout();
    m_titlePanel->Layout();
    GetSizer()->Layout();
    Layout();
    // The handlers above must be in place by now to see the first navigation, and ShowModal
    // returns only when the dialog has ended. Fields that are present but empty still take the
    // form branch.
    if (fields) {
        m_browserWindow->navigate(url, *fields, vanto::String());
    } else {
        m_browserWindow->navigate(url, vanto::String());
    }
    const int result = ShowModal();
    // The page goes with the wrapper of the browser panel; the window object stays.
    host->removeAllChildren();
    return result;
}

bool CwxWebbrowser::Layout() {
    const bool laidOut = CWebbrowserDialogBase::Layout();
    // Before show there is no browser window, and only the base's layout runs.
    if (laidOut && m_browserWindow) {
        const wxSize size = m_browserPanel->GetSize();
        m_browserWindow->setSize(vanto::CSize{size.GetWidth(), size.GetHeight()});
    }
    return laidOut;
}

void CwxWebbrowser::onCloseClick(wxCommandEvent&) {
    EndModal(kCloseResult);
}

}  // namespace common::dialog::wx
