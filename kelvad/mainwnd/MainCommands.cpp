/*
 * Takes the main window's commands through a fixed chain and stops at the first taker. OnCommand
 * asks the application's preview and the current page, then sorts the id into the two service
 * ranges or the single commands; whatever is left goes to StandardRouting. The window is reached
 * through IMainCommandWindow and everything else through the application, so the class keeps no
 * state of its own between commands. Handlers that need the internet services fetch the binding
 * anew for each command.
 */
#include "kelvad/mainwnd/MainCommands.h"

#include <exception>

#include <wx/string.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/LanguageChoice.h"
#include "vanto/core/Exception.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::uint32_t kFeatureNoHelp = 19;
constexpr int kEndExit = 1009;
// Offsets from kCmdServiceFirst, not command ids: entry 17 arrives as command 50017.
constexpr int kServiceProblemReport = 17;
constexpr int kServiceMoreDownloads = 21;
constexpr int kServiceMarketplace = 22;

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// Null when either the helper or its binding is missing, so callers test it before use. The
// pointer is not owned.
zub_manager2::CZubInetManager* bindingOf(CKelvadApp& app) {
    CZubInetHelper* const helper = app.GetInetHelper();
    return helper != nullptr ? helper->GetBinding().get() : nullptr;
}

}  // namespace

// Nothing thrown by the handler gets past this point, so the caller still reaches its
// StandardRouting call. A CException is reported with its own details, anything else with a fixed
// text.
template <class Handler>
void CMainCommands::Guarded(const Handler& handler) {
    try {
        handler();
    } catch (const vanto::CException& error) {
        m_app.ReportException(error, false);
    } catch (...) {
        m_app.ReportError("an unknown exception occurred in CMainDlg::OnCommand", false);
    }
}

bool CMainCommands::OnCommand(std::int32_t wParam, std::int32_t lParam) {
    const int id = wParam;
    // A nonzero answer means the preview has consumed the command, and neither the page nor the
    // window hears of it.
    if (m_app.PreviewMainCommand(id, lParam) != 0) {
        return true;
    }
    if (m_window.OfferToPage(wParam, lParam)) {
        return true;
    }
    // The offset selects the entry, 60003 becoming index 3. Ids of this range go on to
    // StandardRouting even after they were handled, and its answer is the result.
    if (id >= kCmdInAppFirst && id <= kCmdInAppLast) {
        Guarded([&] { OnInAppMessage(id - kCmdInAppFirst); });
        return StandardRouting(id);
    }
    if (id >= kCmdServiceFirst && id <= kCmdServiceLast) {
        // With this feature enabled or without a helper the entry is not acted on, but the command
        // is still routed.
        if (!m_app.IsFeatureEnabled(kFeatureNoHelp) && m_app.GetInetHelper() != nullptr) {
            Guarded([&] { OnServiceEntry(id - kCmdServiceFirst); });
        }
        return StandardRouting(id);
    }
    switch (id) {
        case kCmdHelpTopic:
            m_app.ShowHelpTopic(u"::/proginf.htm");
            return true;
        case kCmdGeneralSettings:
            OnGeneralSettings();
            return true;
        case kCmdAboutBox:
            ShowAboutBox();
            return true;
        case kCmdTroubleshooting:
            m_app.ShowProblemGuideWindow();
            return true;
        case kCmdProblemReport:
            SendProblemReport();
            return true;
        case kCmdAppearance:
            OnAppearance();
            return true;
        case kCmdLanguages:
            Guarded([&] { ChooseLanguage(); });
            return StandardRouting(id);
        case kCmdClose:
            // Closing takes the same way as the Exit button, so the current page can object.
            m_window.OnExitButton();
            return true;
        default:
            return StandardRouting(id);
    }
}

bool CMainCommands::StandardRouting(int id) {
    // The application is asked only when the window has declined, so a command is not carried out
    // twice.
    return m_window.RouteToWindow(id) || m_app.OnAppCommand(id);
}

void CMainCommands::OnInAppMessage(int index) {
    zub_manager2::CZubInetManager* const binding = bindingOf(m_app);
    // A false answer from the binding ends the main window; a missing binding does nothing.
    if (binding != nullptr && !binding->processInAppMessage(index)) {
        m_window.EndMainWindow(kEndExit);
    }
}

void CMainCommands::OnServiceEntry(int entry) {
    switch (entry) {
        case kServiceProblemReport:
            SendProblemReport();
            return;
        case kServiceMarketplace:
            m_app.OpenLinkTarget(vanto::String(u"marketplace"),
                                 vanto::String(u"x-pos=service_menu"));
            return;
        case kServiceMoreDownloads:
            m_app.OpenLinkTarget(vanto::String(u"moredownloads"),
                                 vanto::String(u"x-pos=service_menu"));
            return;
        default:
            // Entries without a case of their own belong to the binding, which gets the offset and
            // not the command id. As with the in-app messages, false ends the window.
            if (zub_manager2::CZubInetManager* const binding = bindingOf(m_app);
                binding != nullptr && !binding->processMenuItem(entry)) {
                m_window.EndMainWindow(kEndExit);
            }
    }
}

void CMainCommands::ShowAboutBox() {
    m_app.ShowAboutBox(m_window.GetWindow());
}

void CMainCommands::SendProblemReport() {
    // Without a support service the report stays in the log folder: the user is told where,
    // so that the file can be sent by hand.
    const std::string before = m_app.GetLastProblemReport();
    m_app.OfferProblemReport(true, false, false, true, u"", u"");
    const std::string& written = m_app.GetLastProblemReport();
    // OfferProblemReport's outcome is read from the recorded path: an empty or unchanged one means
    // that no new file was written.
    if (written.empty() || written == before) {
        m_app.ShowMessageNoCaption(localized(u"MainDlg.ProblemReportNotWritten",
                                             u"The problem report could not be written."),
                                   CKelvadApp::kMbIconError);
        return;
    }
    wxString text = localized(u"MainDlg.ProblemReportWritten",
                              u"The problem report was saved as\n\"%FILE%\".\nPlease send this "
                              u"file to customer support with a description of the problem.");
    // A translation has to keep the %FILE% mark, or the user is not told the path.
    text.Replace("%FILE%", wxString::FromUTF8(written));
    m_app.ShowMessageNoCaption(text, CKelvadApp::kMbIconInformation);
}

void CMainCommands::OnGeneralSettings() {
    // Only task pages block the settings; the start page (0) and no page (-1) let them open.
    if (m_window.GetCurrentPageIndex() > 0) {
        m_app.ShowMessageNoCaption(
            localized(u"MainDlg.SettingsNotPossible",
                      u"Settings change not possible while editing a project.\nPlease save your "
                      u"project, return to the mainpage and try again."),
            CKelvadApp::kMbIconError);
        return;
    }
    // The timer rests while the dialog is open. Every way out of the try block leads to the
    // restart below.
    m_window.StopAutosaveTimer();
    try {
        m_app.RunGeneralSettings(nullptr);
    } catch (...) {
        // Whatever the dialog met, the autosave goes on.
    }
    m_window.RestartAutosaveTimer();
}

void CMainCommands::OnAppearance() {
    const vanto::String before = m_app.GetCurrentSkinFolder();
    // The message needs both a confirmed dialog and a different folder, so confirming the skin
    // already in use stays silent.
    if (m_app.ShowSkinSelection() && m_app.GetCurrentSkinFolder() != before) {
        m_app.ShowMessageNoCaption(
            localized(u"MainDlg.SkinChanged",
                      u"The application will use the new skin the next time the application is "
                      u"started"),
            CKelvadApp::kMbIconInformation);
    }
}

// Virtual so that a derived class can put another choice in its place; OnCommand does not use the
// result.
bool CMainCommands::ChooseLanguage() {
    return chooseLanguage(m_app);
}
