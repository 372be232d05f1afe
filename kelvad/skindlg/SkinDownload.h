#pragma once
// The skin download page of the appearance dialog: the skin server's address from the
// settings (nothing is sent while it is empty), the reachability probe, the page's two form
// fields, the browser listener that catches the page's choice of a skin package, and the
// download of that package. Only addresses of the configured server are captured and
// followed: a package elsewhere, or a redirect away from the server, fetches nothing; a
// download that does not end with status 200 imports nothing and says so. HTTPS only, with
// the certificate checked (the suite's transfer settings). GUI thread; the transfers block it
// while the system worker keeps the windows served.

#include <functional>
#include <string>

#include "common/dialog/wx/WebbrowserDialog.h"
#include "kelvad/skin/SkinArray.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "webbrowser/WebBrowserWindow.h"

class CSkinSelectionDlg;

// The modal result with which the listener ends the browser dialog after a capture.
inline constexpr int kSkinPackageChosen = 5100;

// "https://<server>" from Skin/"ThemeServer" (a host name or address, optional ":port");
// empty when the setting is empty or names no server.
vanto::String skinServerAddress();
// Whether the address has the base address's scheme, host and port.
bool isOnSkinServer(const vanto::IURI& uri, const vanto::String& base);
// Whether the decoded last path segment ends in ".twskin", without regard to case (the query
// is no part of the path).
bool isSkinPackageAddress(const vanto::IURI& uri);

// GET base + "/test.html": true for status 200; false for any other status or a failed
// transfer.
bool probeSkinServer(const vanto::String& base);

// "data" (name, version, product code, language and the installed skins' GUIDs in list
// order) and "translations" (the page's texts), both JSON.
webbrowser::TFormFields skinPageFields(const CSkinArray& skins);

// Downloads the package into the file: the HTTP status, or 0 when the transfer failed or was
// sent away from the server. The file holds the body only for status 200.
int downloadSkinPackage(const vanto::IURI& uri, const vanto::String& base, const std::string& file);

// Watches the page: a navigation to a package of the server is captured and ends the dialog
// with kSkinPackageChosen; navigations away from the server and new windows are refused.
class CSkinSelectionDlgWebBrowserListener
    : public vanto::CObject,
      public common::dialog::wx::CwxWebbrowser::IWebBrowserListener {
public:
    explicit CSkinSelectionDlgWebBrowserListener(vanto::String base) : m_base(std::move(base)) {}
    // The browser dialog that a capture ends (not held).
    void SetBrowser(wxDialog* browser) { m_browser = browser; }
    bool onBeforeNavigate(const vanto::IURI& uri) override;
    bool onNewWindow(const vanto::IURI& uri) override;
    // The captured package address; null before a capture.
    const vanto::P<vanto::IURI>& GetCaptured() const { return m_captured; }

private:
    wxDialog* m_browser = nullptr;
    vanto::String m_base;
    vanto::P<vanto::IURI> m_captured;
};

// Shows the page of the server with the fields and its listener; the modal result. The
// application's browser is the suite's web-browser dialog; tests hand in their own.
using SkinPageBrowser =
    std::function<int(const vanto::String& base, const webbrowser::TFormFields& fields,
                      const vanto::P<CSkinSelectionDlgWebBrowserListener>& listener)>;

// The download page for the dialog: probe, page, download, import.
void runSkinDownload(CSkinSelectionDlg& dialog, const SkinPageBrowser& browser);
// The application's page browser: the web-browser dialog over the parent with the suite's
// title band.
SkinPageBrowser makeSkinPageBrowser(wxWindow* parent);
