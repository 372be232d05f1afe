// The application object's completion notifications: shown now from this process, or
// registered for the next login.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/Win10Notification.h"
#include "kelvad/support/PathManager.h"

namespace {

std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

}  // namespace

bool CKelvadApp::NotifyCompletion(const vanto::String& text, bool afterNextLogin) {
    CTWNotify::SPlaces places;
    places.tempFiles = m_tempFiles;
    // The data folder survives the restart that the temporary folder's purge may not.
    places.uniqueFolder = m_pathManager ? m_pathManager->GetRoamingDataFolder() : u"";
    places.programFolder = GetAppFolder();
    CWin10Notification notification(std::move(places));
    notification.SetAppValues(utf16(GetAppFolder() + GetExeFileName()), utf16(GetProductName()),
                              utf16(GetAppUserModelId()));
    const std::u16string message = text.toStdU16String();
    if (afterNextLogin) {
        if (!notification.ShowAfterNextLogon(message)) {
            GetSessionReport().AddLog("notification after the next login not registered");
            return false;
        }
    } else if (!notification.Show(message)) {
        GetSessionReport().AddLog("notification not shown");
        return false;
    }
    return true;
}
