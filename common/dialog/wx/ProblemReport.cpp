/*
 * Turns a template and the log file into a web page and opens it, so that the user can complete
 * and send a report. show drives the whole path: it reads both files, fills the template, places
 * the logo, puts in the escaped log, writes the page and has the desktop open it. The helpers
 * signal trouble by raising, and show catches, records and cleans up. The order of the text steps
 * matters, because each replacement also scans what earlier ones inserted.
 */
#include "common/dialog/wx/ProblemReport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <utility>

#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/win32/DesktopOpen.h"
#include "vanto/win32/RegistryValueStore.h"
#include "wxutil/Localize.h"

namespace common::components::wx {
namespace {

const wxString kComponent = "ProblemReport";

// The whole file as UTF-8 text; raises CError when it cannot be read.
wxString readUtf8File(const wxString& path) {
    // The caller records the failure itself; wx's own message would only repeat it.
    const wxLogNull quiet;
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
        throw vanto::CError(wxutil::fromWxString("could not read " + path));
    }
    return text;
}

wxString localised(const char* key, const char* englishDefault) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(englishDefault));
    return text;
}

}  // namespace

CProblemReport::CProblemReport(const wxString& templatePath, const wxString& logoPath,
                               const wxString& edition, const wxString& version,
                               const wxString& language, const wxString& appName,
                               const wxString& product, const wxString& systemLanguage,
                               const wxString& outputFolder)
    : m_templatePath(templatePath),
      m_logoPath(logoPath),
      m_edition(edition),
      m_version(version),
      m_language(language),
      m_appName(appName),
      m_product(product),
      m_systemLanguage(systemLanguage),
      m_outputFolder(outputFolder) {}

// Copies character by character into a separate output, so the ampersand of a reference already
// written is not escaped again. The text "a<b&c" grows from 5 to 12 characters: 1 + 4 + 1 + 5 + 1.
wxString CProblemReport::escapeHtml(const wxString& text) {
    wxString out;
    // An eighth more than the input, 900 characters for 800, is only an estimate to save
    // reallocations; the string still grows when the references need more.
    out.reserve(text.length() + text.length() / 8);
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

wxString CProblemReport::formAction() {
    const auto settings = vanto::newObject<vanto::win32::CRegistryValueStore>(
        vanto::win32::registryRootKey(vanto::String("HKEY_CURRENT_USER")),
        vanto::String(kSettingsKey), vanto::kValueStoreRead);
    const wxString address = wxutil::toWxString(settings->getString(
        vanto::String(kServiceAddressValue), vanto::String(kDefaultServiceAddress)));
    // The report carries the user's e-mail address and log: it only goes out encrypted, and
    // only to a service address made of scheme and host (with an optional port).
    const vanto::CURI uri(wxutil::fromWxString(address));
    // A query or fragment is refused also because the report path is appended to the end of the
    // address and would become part of it.
    if (!uri.isScheme(vanto::String("https")) || uri.getHost().isEmpty() ||
        !uri.getQuery().isNull() || !uri.getFragment().isNull()) {
        throw vanto::CError(
            wxutil::fromWxString("the report service address is no https address: " + address));
    }
    wxString base = address;
    // kServicePath begins with a slash, so trailing ones are dropped: an address ending in "//"
    // still yields a single slash before "frontend".
    while (base.EndsWith("/")) {
        base.RemoveLast();
    }
    return base + kServicePath;
}

wxString CProblemReport::fillTemplate(const wxString& templateText) const {
    wxString title =
        m_beta ? localised("common.wx.CProblemReport.Title.beta", "Beta Report: %APPNAME%")
               : localised("common.wx.CProblemReport.Title", "Problem Report: %APPNAME%");
    // Resolved first, since the finished title is itself a value in the table below.
    title.Replace("%APPNAME%", m_appName);
    // Applied from top to bottom, so a placeholder inside a value is itself replaced if its entry
    // comes later. The # at both ends keeps similar names apart: #LANG# does not match within
    // #SYSLANG#, nor #THOUGHTS# within #THOUGHTSDESC#. formAction may raise while the table is
    // built, which ends the report before a page exists.
    const std::pair<const char*, wxString> replacements[] = {
        {"#NAMEDESC#", localised("common.wx.CProblemReport.NameLabel", "Name:")},
        {"#EMAILDESC#", localised("common.wx.CProblemReport.EMailAddressLabel", "Email Address:")},
        {"#EMAILIMPORTANT#",
         localised("common.wx.CProblemReport.NeedEmailForAnswer",
                   "Please note that we can only answer your message if you provide your e-mail "
                   "address.")},
        {"#THOUGHTSDESC#", localised("common.wx.CProblemReport.MessageLabel", "Your Message:")},
        {"#SYSTEMREPORTDESC#",
         localised("common.wx.CProblemReport.SystemReportLabel", "System Report:")},
        {"#REPORTTITLE#", title},
        {"#TASKDESC#", localised("common.wx.CProblemReport.FillOutFields",
                                 "Please fill out all fields. Thank you for your work!")},
        {"#SUBMITCONTROLTEXT#", localised("common.wx.CProblemReport.SubmitButton", "Submit")},
        {"#ERRORTEXT#", localised("common.wx.CProblemReport.ResultError",
                                  "There was a problem sending your message!")},
        {"#SUCCESSTEXT#",
         localised("common.wx.CProblemReport.ResultSuccess",
                   "Thank you for your report. We will get back to you as soon as possible.")},
        {"#THOUGHTS#", wxString()},
        {"#PRODUCT#", m_product},
        {"#EDITION#", m_edition},
        {"#VERSION#", m_version},
        {"#LANG#", m_language},
        {"#SYSLANG#", m_systemLanguage},
        {"#ENCODING#", "UTF-8"},
        {"#FORMACTION#", formAction()},
        {"#FORMENCTYPE#", "application/x-www-form-urlencoded"},
        {"#TYPENAME#", localised("common.wx.CProblemReport.EnterName", "Please enter your name.")},
        {"#TYPEEMAIL#",
         localised("common.wx.CProblemReport.EnterEMail",
                   "Please enter an email address so we can contact you if necessary.")},
        {"#INVALIDEMAIL#",
         localised("common.wx.CProblemReport.InvalidEmail",
                   "The email address is not valid! Please enter a valid email address so we can "
                   "contact you if necessary.")},
        {"#TYPEMESSAGE#",
         localised("common.wx.CProblemReport.EnterMessage", "Please enter a message.")},
    };
    wxString text = templateText;
    for (const auto& [placeholder, value] : replacements) {
        text.Replace(placeholder, value);
    }
    return text;
}

void CProblemReport::placeLogo(wxString& text) const {
    if (m_logoPath.empty() || !wxFileName::FileExists(m_logoPath)) {
        return;
    }
    if (text.Contains("#LOGO#")) {
        const vanto::P<vanto::IURI> logo =
            vanto::getSystem()->getUriFromPath(wxutil::fromWxString(m_logoPath));
        text.Replace("#LOGO#", wxutil::toWxString(logo->toString()));
        return;
    }
    // Only name and extension are kept, so a logo "a/b/logo.png" becomes "logo.png" in the output
    // folder; a file of that name there is overwritten.
    const wxFileName target(m_outputFolder, wxFileName(m_logoPath).GetFullName());
    if (!wxCopyFile(m_logoPath, target.GetFullPath(), true)) {
        throw vanto::CError(wxutil::fromWxString("could not copy the logo to " + m_outputFolder));
    }
}

void CProblemReport::show(wxutil::ILogManager& logManager) {
    wxString templateText;
    // Both files are read before anything is written, so a failure in either needs no clean-up and
    // is recorded with its own text.
    try {
        templateText = readUtf8File(m_templatePath);
    } catch (const vanto::CError&) {
        logManager.exception(kComponent, "read problemreport.html");
        return;
    }
    wxString log;
    try {
        log = readUtf8File(logManager.getLogFile());
    } catch (const vanto::CError&) {
        logManager.exception(kComponent, "read log.txt");
        return;
    }

    // Declared outside the try block so that the handler can tell whether a page was already
    // created.
    vanto::P<vanto::IURI> page;
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    try {
        wxString text = fillTemplate(templateText);
        // The logo's place and the log come last, so that nothing the log holds is taken
        // for a placeholder.
        placeLogo(text);
        text.Replace("#REPORT#", escapeHtml(log));

        // A folder's URI ends in "/", or its last name would be taken for a file's.
        const wxString folder = wxFileName::DirName(m_outputFolder).GetFullPath();
        // The file exists from this call on, before it has any content; a failure in a later step
        // leads to its deletion below.
        page = system->createUniqueFile(*system->getUriFromPath(wxutil::fromWxString(folder)),
                                        vanto::String("cmn"), vanto::String(".htm"));
        const wxString pagePath = wxutil::toWxString(system->getLocalPath(*page, false));
        // Binary mode writes the bytes as they are; text mode would change the line ends on
        // Windows.
        wxFFile out(pagePath, "wb");
        // #ENCODING# was filled with UTF-8, so the bytes must match it. The length passed on
        // counts bytes, not characters: one "ä" counts 2.
        const wxScopedCharBuffer bytes = text.utf8_str();
        // Close is part of the test because buffered data may reach the disk only then, so a full
        // disk can show up as late as that.
        if (!out.IsOpened() || !out.Write(bytes.data(), bytes.length()) || !out.Close()) {
            throw vanto::CError(wxutil::fromWxString("could not write " + pagePath));
        }
        // The desktop's opener, as the system object's openWithShell starts it, but with its
        // answer: a page that no browser shows is no report.
        if (!vanto::win32::openWithDesktop(*page)) {
            throw vanto::CError(vanto::String("no program opens the problem report page"));
        }
    } catch (const vanto::CException&) {
        // Leaving the try block has already destroyed the wxFFile and so closed the page, which
        // Windows normally requires before a deletion. After success the page stays, since the
        // browser may read it after show has returned.
        if (page) {
            system->deleteFile(*page);
        }
        logManager.exception(kComponent, "send problem report");
    }
}

}  // namespace common::components::wx
