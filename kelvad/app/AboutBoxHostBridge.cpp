/*
 * Answers the about box's questions by passing them on to the application object, converting the
 * folder to UTF-16; only the date comes straight from wxWidgets.
 */
#include "kelvad/app/AboutBoxHostBridge.h"

#include <wx/datetime.h>

#include "kelvad/app/KelvadApp.h"

namespace {

constexpr unsigned kMainModule = 0;
constexpr unsigned kFolderSkinImages = 4;

}  // namespace

std::u16string CKelvadAboutBoxHost::GetSkinsFolder() {
    return m_app.GetFolder(kMainModule, kFolderSkinImages).toStdU16String();
}

bool CKelvadAboutBoxHost::IsReleaseVersion() {
    return m_app.IsReleaseVersion();
}

void CKelvadAboutBoxHost::GetToday(int& month, int& day) {
    const wxDateTime today = wxDateTime::Today();
    // wxDateTime counts months from zero, so January becomes 1 here.
    month = static_cast<int>(today.GetMonth()) + 1;
    day = today.GetDay();
}

void CKelvadAboutBoxHost::SkinControls(wxWindow& window) {
    m_app.SkinWxWindow(&window);
}

std::string CKelvadAboutBoxHost::GetDesktopOpener() {
    return m_app.GetDesktopOpener();
}
