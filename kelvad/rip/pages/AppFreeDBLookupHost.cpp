/*
 * Links the disc data lookup to the running application: texts and server settings come through
 * m_settings, product details and the report from the application object. Requests run inside the
 * please-wait object, which also shows their text and says whether the user has cancelled.
 */
#include "kelvad/rip/pages/AppFreeDBLookupHost.h"

#include <wx/app.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/rip/pages/AudioCDDataSelectionDialog.h"
#include "wxutil/WxText.h"

CAppFreeDBLookupHost::CAppFreeDBLookupHost(CKelvadApp& app, CPleaseWait& wait,
                                           wxWindow* dialogParent)
    : m_app(app), m_settings(app), m_wait(wait), m_dialogParent(dialogParent) {}

std::u16string CAppFreeDBLookupHost::Localized(const std::u16string& key,
                                               const std::u16string& english) {
    return m_settings.Localized(key, english);
}

std::u16string CAppFreeDBLookupHost::LongName() {
    const std::string& name = m_app.GetProductName();
    return vanto::String::fromUTF8Bytes(name).toStdU16String();
}

std::u16string CAppFreeDBLookupHost::VersionText() {
    return m_app.GetVersionText().toStdU16String();
}

CSessionReport& CAppFreeDBLookupHost::Report() {
    return m_app.GetSessionReport();
}

bool CAppFreeDBLookupHost::IsCancelled() {
    return m_wait.IsCancelled();
}

// Read from the settings on each call, so a change applies to the next lookup; without a stored
// port kDefaultPort is used.
SFreeDBServer CAppFreeDBLookupHost::Server() {
    SFreeDBServer server;
    server.host = m_settings.GetProfileString(kSection, kHostKey, u"");
    server.port = m_settings.GetProfileInt(kSection, kPortKey, SFreeDBServer::kDefaultPort);
    return server;
}

std::u16string CAppFreeDBLookupHost::ProductCode() {
    return m_app.GetProductCodeText().toStdU16String();
}

void CAppFreeDBLookupHost::RunRequest(const std::function<void()>& work) {
    m_wait.Run(work);
}

void CAppFreeDBLookupHost::SetWaitText(const std::u16string& text) {
    m_wait.SetText(wxutil::toWxString(vanto::String::copyOf(text.c_str())));
}

// Returns null when the dialog is closed without confirming, so the caller has to expect no
// choice. The two unnamed parameters have no influence on the dialog.
const CFreeDBMatch* CAppFreeDBLookupHost::ChooseMatch(
    const std::vector<const CFreeDBMatch*>& matches, bool, const std::u16string&) {
    // Without a parent of its own the dialog is attached to the application's top window.
    wxWindow* const parent = m_dialogParent != nullptr ? m_dialogParent : wxTheApp->GetTopWindow();
    CAudioCDDataSelectionDialog dialog(m_app, parent, matches);
    if (dialog.ShowModal() != CAudioCDDataSelectionDialog::kConfirmed) {
        return nullptr;
    }
    return dialog.getSelection();
}
