// The general settings dialog as the application runs it, the temporary folder it applies, and
// the help topics of the current language.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "kelvad/app/GeneralSettingsHostBridge.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/help/HelpTopics.h"
#include "kelvad/settingsdlg/GeneralSettingsDlg.h"

void CKelvadApp::ApplyTempFolder(const std::u16string& parent) {
    if (!m_pathManager) {
        return;
    }
    m_pathManager->SetTempFolder(parent);
    if (m_pathManager->GetFolder(0, kFolderTemp).empty()) {
        return;
    }
    if (m_engineManager) {
        SetEngineWorkingFolder();
    }
    if (m_tempFiles) {
        m_tempFiles->CleanUpLeftovers();
        m_tempFiles->SetTempFolder(m_pathManager->GetFolder(0, kFolderTemp));
    }
}

int CKelvadApp::RunGeneralSettings(wxWindow* parent) {
    CKelvadGeneralSettingsHost host(*this);
    CGeneralSettingsDlg dialog(parent, host);
    return dialog.ShowModal();
}

CHelpTopics& CKelvadApp::GetHelpManager() {
    if (!m_helpTopics) {
        m_helpTopics = std::make_unique<CHelpTopics>(
            [this](std::uint32_t bit) { return IsFeatureEnabled(bit); });
        // The help file of the language is the ".chm" name of its folder of pages; without
        // that folder (or a started language) the program has no help.
        try {
            std::string index = GetLanguageHelper().GetHelpFilePath();
            index.erase(index.rfind('/'));
            std::error_code error;
            if (std::filesystem::is_directory(index, error)) {
                m_helpTopics->SetHelpFile(
                    vanto::String::fromUTF8Bytes(index + ".chm").toStdU16String());
            }
        } catch (const std::exception&) {
        }
        m_helpTopics->SetDesktopOpener(m_desktopOpener);
        m_helpTopics->Fill();
    }
    return *m_helpTopics;
}

void CKelvadApp::ShowHelpTopic(const std::u16string& topic) {
    GetHelpManager().ShowTopic(topic);
}
