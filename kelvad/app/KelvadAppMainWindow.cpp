// What the application does for its main window: the internet services' start once the window
// is shown, the application's share of the window's commands and the appearance choice.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/TaskCommands.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/skin/SkinManager.h"
#include "zub_inet2/Sovrel.h"

namespace {

constexpr std::uint32_t kFeatureSkins = 54;
constexpr std::uint32_t kFeatureOwnSkins = 55;
constexpr std::uint32_t kFeatureSkinImport = 56;

}  // namespace

std::int32_t CKelvadApp::GetDriverDatabaseEntries() const {
    // The drive layer speaks the standard command set to every drive: its one built-in entry
    // is the whole database.
    return 1;
}

bool CKelvadApp::RunInternetStartup(wxWindow* mainWindow) {
    static_cast<void>(mainWindow);
    // The window menu belongs to the window manager: the helper adds nothing to it.
    if (!m_inetHelper || !m_inetHelper->GetBinding()) {
        return true;
    }
    try {
        // A binding without a service ("not available") has nothing to check: only a failed
        // check ends the program.
        return m_inetHelper->GetBinding()->startAllChecksResult() != kSovrelFailed;
    } catch (const vanto::CException& error) {
        m_sessionReport.AddVantoException(error);
    }
    return true;
}

bool CKelvadApp::OnAppCommand(int id) {
    switch (id) {
        case kCmdOpenProjectFile:
            OnFileOpen();
            return true;
        case kCmdSaveProjectFile:
            OnFileSave();
            return true;
        case kCmdSaveProjectFileAs:
            OnFileSaveAs();
            return true;
        case kCmdNoAudioDevice:
            ShowNoAudioDeviceMessage();
            return true;
        case CZubInetHelper::kBuyRecordablesCommand:
            OnBuyRecordables();
            return true;
        default:
            return OnToolsCommand(id) || OnTaskCommand(id);
    }
}

bool CKelvadApp::ChooseSkin() {
    if (!m_skinManager || !IsFeatureEnabled(kFeatureSkins)) {
        return false;
    }
    const vanto::String section(u"Skin");
    const vanto::String entry(u"Selected");
    const vanto::String before = GetProfileString(section, entry, vanto::String(u""));
    m_skinManager->ShowSkinSelection(
        true, true, false,
        IsFeatureEnabled(kFeatureSkinImport) || IsFeatureEnabled(kFeatureOwnSkins), true, false);
    return GetProfileString(section, entry, vanto::String(u"")) != before;
}
