#include "kelvad/app/SkinHostBridge.h"

#include <wx/image.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/skin/SkinText.h"

bool CKelvadSkinHost::IsFeatureEnabled(std::uint32_t bit) {
    return m_app.IsFeatureEnabled(bit);
}

std::u16string CKelvadSkinHost::GetFolder(unsigned module, unsigned folder) {
    CPathManager* const paths = m_app.GetPathManager();
    return paths != nullptr ? paths->GetFolder(module, folder) : std::u16string();
}

void CKelvadSkinHost::WaitForStartupTask() {
    // The start-up task of the program is its language start: the appearance dialog shows
    // its texts.
    m_app.GetLanguageHelper();
}

void CKelvadSkinHost::PrepareModule(int) {
    // The dialogs' pictures are PNG files: the handler is there before the dialog opens.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) {
        wxImage::AddHandler(new wxPNGHandler);
    }
}

void CKelvadSkinHost::RunWithWaitWindow(const std::u16string& text,
                                        const std::function<void()>& work) {
    CPleaseWait wait(wxString::FromUTF8(textOf(text).toStdString()), 0, CPleaseWait::kInThread);
    wait.ShowDialog();
    wait.PumpMessages();
    wait.Run(work);
}

void CKelvadSkinHost::ShowError(const std::u16string& message) {
    m_app.ShowMessageNoCaption(wxString::FromUTF8(textOf(message).toStdString()),
                               CKelvadApp::kMbIconError);
}
