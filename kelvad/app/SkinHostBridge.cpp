#include "kelvad/app/SkinHostBridge.h"

#include <wx/image.h>

#include "kelvad/app/KelvadApp.h"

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
