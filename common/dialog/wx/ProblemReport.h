#pragma once

#include <wx/string.h>

#include "vanto/core/Object.h"
#include "wxutil/LogManager.h"

namespace common::components::wx {

// Fills the problem-report form template with the module's identity, localised labels and
// the text of its log file, writes it as a new "cmn<8 hex digits>.htm" page in the output
// folder and opens that page with the desktop's web browser, where the user fills in and
// sends the form. The form posts to the report service whose https address is the setting
// kServiceAddressValue of kSettingsKey (HKEY_CURRENT_USER), kDefaultServiceAddress when unset.
//
// The log goes in last and is never scanned for placeholders again; it is written with &, <, >
// and " as character references, so it shows as text. Failures never reach the caller: each
// stage records its own error through the log manager (component "ProblemReport") and ends
// show without opening anything; a page already written is deleted again. GUI thread only.
class CProblemReport : public vanto::CObject {
public:
    static constexpr const char* kSettingsKey = "Software\\Tarnwell\\ProblemReport";
    static constexpr const char* kServiceAddressValue = "ServiceAddress";
    static constexpr const char* kDefaultServiceAddress = "https://support.quilmont.com";
    static constexpr const char* kServicePath = "/frontend/support/php/sendproblemreport.php";

    CProblemReport(const wxString& templatePath, const wxString& logoPath, const wxString& edition,
                   const wxString& version, const wxString& language, const wxString& appName,
                   const wxString& product, const wxString& systemLanguage,
                   const wxString& outputFolder);

    // Selects the title of a beta report.
    void setBeta(bool beta) { m_beta = beta; }
    void show(wxutil::ILogManager& logManager);

    // The address the form posts to: the service address setting with the report path. Raises
    // CError when the setting is no https address with a host.
    static wxString formAction();
    // The text with &, <, > and " as HTML character references.
    static wxString escapeHtml(const wxString& text);

private:
    // Replaces every placeholder except the log's and the logo's.
    wxString fillTemplate(const wxString& templateText) const;
    // Puts the logo's location in the place of #LOGO#, or copies the logo beside the page
    // when the text has no such place. Nothing without a logo file.
    void placeLogo(wxString& text) const;

    wxString m_templatePath;
    wxString m_logoPath;
    wxString m_edition;
    wxString m_version;
    wxString m_language;
    wxString m_appName;
    wxString m_product;
    wxString m_systemLanguage;
    wxString m_outputFolder;
    bool m_beta = false;
};

}  // namespace common::components::wx
