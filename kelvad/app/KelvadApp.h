#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "kelvad/app/AppMessages.h"
#include "kelvad/app/AppServicesBridge.h"
#include "kelvad/app/AppSettings.h"
#include "kelvad/app/AudioCDReadStreamContainer.h"
#include "kelvad/app/EngineBinding.h"
#include "kelvad/app/FileDialogHostBridge.h"
#include "kelvad/app/GuiSequence.h"
#include "kelvad/app/KelvadStarter.h"
#include "kelvad/app/LanguageHelper.h"
#include "kelvad/app/ProjectTypes.h"
#include "kelvad/support/LogFileManager.h"
#include "kelvad/support/PathManager.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TempFileContainer.h"
#include "kelvad/support/UsedFeatureLogger.h"
#include "plinkhalt2lib/Plinkhalt2.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"

class wxDialog;
class wxWindow;

namespace common::skin {
class CBaseSkinTraverser;
}
namespace vanto {
class CMemoryManager;
}
namespace vanto::gui {
class IBaseSkinProvider;
}

// The one application object of tarnwellapp: fills the start-up hooks (engine binding,
// pre-GUI requests, the GUI's start, run and tear-down), routes the application messages,
// starts the interface language, and is the hub that the program's windows reach for the
// engine, the settings, the feature set and the small services. It owns the engine binding,
// the settings access, the message router, the language task, the memory manager, the control
// skin, the run report, and the support services and engine objects the GUI start makes
// (released again by the tear-down). While it lives it is the support services' application
// (setAppServices).
//
// Made by main and handed to the starter, which gives it to wx; wx destroys it in its clean-up.
// GUI thread only, except PostAppMessage (any thread) and the read-only getters named so.
// Raises what its hooks' steps raise; the start's failures end in a message and status 1.
class CKelvadApp : public CKelvadStarter {
public:
    // Features the object asks itself.
    static constexpr std::uint32_t kFeatureShutDownAfterBurn = 29;
    static constexpr std::uint32_t kFeatureSkinPackages = 57;
    static constexpr std::uint32_t kFeatureSkinPackagesToo = 58;
    static constexpr std::uint32_t kFeatureControlSkin = 81;
    // The memory manager's class count.
    static constexpr std::int32_t kMemoryClassCount = 30;
    // What the engine's write options are made with and the option the start clears.
    static constexpr std::int32_t kWriteOptionsId = 86;
    static constexpr std::int32_t kWriteOptionCleared = 9;
    // Win32 message-box styles and answers that ShowMessage speaks.
    static constexpr std::uint32_t kMbOk = 0x0;
    static constexpr std::uint32_t kMbOkCancel = 0x1;
    static constexpr std::uint32_t kMbYesNoCancel = 0x3;
    static constexpr std::uint32_t kMbYesNo = 0x4;
    static constexpr std::uint32_t kMbIconError = 0x10;
    static constexpr std::uint32_t kMbIconQuestion = 0x20;
    static constexpr std::uint32_t kMbIconWarning = 0x30;
    static constexpr std::uint32_t kMbIconInformation = 0x40;
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;
    static constexpr int kIdYes = 6;
    static constexpr int kIdNo = 7;

    CKelvadApp();
    ~CKelvadApp() override;

    // -- Application messages --
    // Holds the message until the main window's loop first idles, then queues it for the GUI
    // thread; any thread. Answers 1.
    int PostAppMessage(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                       vorx::Ref<vorx::IInterface> payload = {});
    // The loop's idle time: the first call queues the held messages. Answers 0 (no more idle
    // work wanted).
    int OnIdle(int count);
    // The main window offers every command here first; answers 0 (its own handling goes on).
    int PreviewMainCommand(int id, std::int32_t lParam);
    CAppMessageRouter& GetMessageRouter() { return *m_messages; }

    // -- Framework services and accessors --
    const vanto::P<vanto::CMemoryManager>& GetMemoryManager() const { return m_memoryManager; }
    // The traverser that skins the program's wx windows (feature 81); null without it.
    std::shared_ptr<common::skin::CBaseSkinTraverser> GetControlSkin() const {
        return m_controlSkin;
    }
    const vanto::P<vanto::gui::IBaseSkinProvider>& GetControlSkinProvider() const {
        return m_controlSkinProvider;
    }
    void ExcludeWindowsFromSkin(const std::vector<wxWindow*>& windows);
    void ExcludeWindowFromSkin(wxWindow* window);
    // With fromSetting: "General"/"CachingFolderPath" as the user set it (may be empty);
    // without: the folder the program's temporary files go to (never empty).
    std::string GetCachingFolder(bool fromSetting);
    // The program's folder with a trailing "/".
    std::string GetAppFolder() const;
    // The folder of the program's resources with a trailing "/".
    std::string GetResourceFolder() const;
    // The run's report of its processes and errors; lives as long as the application object.
    CSessionReport& GetSessionReport() { return m_sessionReport; }
    // The run's folders, from the GUI start's path-manager step to the tear-down; null outside.
    CPathManager* GetPathManager() const { return m_pathManager.get(); }
    // The log folder's manager and the temporary files, while the GUI runs; null outside.
    const vanto::P<CLogFileManager>& GetLogFileManager() const { return m_logFiles; }
    const vanto::P<kelvat::CUsedFeatureLogger>& GetUsedFeatureLogger() const {
        return m_usedFeatures;
    }
    const vanto::P<CTempFileContainer>& GetTempFileContainer() const { return m_tempFiles; }
    // The message box of the program (empty caption: the application's name); style and answer
    // are the Win32 codes above. Virtual so that tests record instead of waiting for a click.
    virtual int ShowMessage(const wxString& text, const wxString& caption, std::uint32_t style);
    int ShowMessageNoCaption(const wxString& text, std::uint32_t style);

    // -- Engine --
    CEngineBinding& GetEngine() { return m_engine; }
    const vorx::Ref<vorx::IManager>& GetEngineManager() const { return m_engineManager; }
    const vorx::Ref<vorx::IOptions>& GetWriteOptions() const { return m_writeOptions; }
    bool RegisterEngineDefaults();
    // The source's CD audio as a new stream with the caller's reference; none without the
    // engine manager or a stream (the application's CAudioCDReadStreamContainer).
    vorx::Ref<vorx::IReadStream> OpenCDAudioStream(vorx::IString* url, std::int32_t option) const {
        return m_cdAudioStreams->getStream(url, option);
    }

    // -- Settings (the profile of the current user below the product key) --
    CAppSettings& GetSettings() { return m_settings; }
    int32_t GetProfileInt(const vanto::String& section, const vanto::String& name,
                          int32_t defaultValue) const;
    bool WriteProfileInt(const vanto::String& section, const vanto::String& name, int32_t value);
    vanto::String GetProfileString(const vanto::String& section, const vanto::String& name,
                                   const vanto::String& defaultValue) const;
    bool WriteProfileString(const vanto::String& section, const vanto::String& name,
                            const vanto::String& value);
    bool GetProfileBinary(const vanto::String& section, const vanto::String& name,
                          std::unique_ptr<uint8_t[]>& data, uint32_t& length) const;
    bool WriteProfileBinary(const vanto::String& section, const vanto::String& name,
                            const void* data, uint32_t length);

    // -- Language --
    // The first call waits for the language start; raises std::future_error before the start
    // or after the tear-down.
    CLanguageHelper& GetLanguageHelper() { return m_language.get(); }
    std::string GetLanguageTag();

    // -- Small services --
    void SetPendingImagePath(const std::u16string& path) { m_pendingImagePath = path; }
    std::u16string TakePendingImagePath();
    void RegisterMenuItem(int commandId, const vanto::P<vanto::IBase>& item);
    vanto::P<vanto::IBase> FindMenuItem(int commandId) const;
    void SetStartPageMenu(const vanto::P<vanto::IBase>& menu) { m_startPageMenu = menu; }
    const vanto::P<vanto::IBase>& GetStartPageMenu() const { return m_startPageMenu; }
    bool HasVideoDiscFeatures() const;
    // -1 while no project is open.
    std::int32_t GetCurrentProjectType() const { return m_currentProjectType; }
    // The type's name ("Unknown Project" for a type without a row), which also names its
    // settings sections.
    vanto::String GetProjectTypeName(std::int32_t type) const;

    // The steps of the GUI's life in their fixed order.
    SGuiSequence MakeGuiSequence();

protected:
    bool HandlePreGuiParams() override;
    bool LoadEngine() override;
    int RunGui() override;
    void HandleStartRequest() override;

    // The sources the language start reads.
    virtual CLanguageHelper::SSources MakeLanguageSources();
    // The window the run shows and its modal run; tests end it themselves.
    virtual void RunMainWindow(wxDialog& window);

private:
    // Start steps (GuiStart.cpp).
    bool StartTick();
    bool RegisterImageLoaders();
    bool InitSessionReport();
    bool StartAutoPlaySuppressor();
    bool ResetRunState();
    bool SetSettingsIdentity();
    bool CreatePathManager();
    bool CreateEngineManager();
    bool SetExtendedDriveSearch();
    bool SetEngineWorkingFolder();
    bool RegisterEngineDefaultsStep();
    bool CreateWriteOptions();
    bool CreateDirectoryHelpers();
    bool CreateLogServices();
    bool StartLanguage();
    bool CreateTempFileContainer();
    bool CreateControlSkin();
    bool MakeMainWindow();
    bool RunMainWindowStep();
    // Tear-down steps.
    bool ReleaseLanguage();
    bool ForgetMainWindow();
    bool ReleaseWriteOptions();
    bool ReleaseDirectoryHelpers();
    bool ReleaseEngineManager();
    bool ReleaseTempFileContainer();
    bool ReleasePathManager();
    bool ReleaseAutoPlaySuppressor();
    bool ReleaseSingletons();
    bool DestroyMainWindow();

    void OnSkinPackageOpened(CAppMessageEvent& event);
    // Shown when the start cannot make or set up the engine manager.
    bool FailEngineManager();

    // The support services reach the application through m_services; the report is theirs to
    // fill from any thread.
    CSessionReport m_sessionReport;
    CKelvadAppServices m_services{*this};
    // The file dialogs reach the application through m_fileDialogs.
    CKelvadFileDialogHost m_fileDialogs{*this};
    std::unique_ptr<CAppMessageRouter> m_messages;
    CEngineBinding m_engine;
    CAppSettings m_settings;
    CLanguageTask m_language;
    vanto::P<vanto::CMemoryManager> m_memoryManager;
    std::int64_t m_startTick = 0;
    std::int32_t m_currentProjectType = -1;
    vanto::P<cap::CPlinkhalt2> m_autoplay;
    // Shared with the engine manager, which asks it for folders; its last release purges the
    // temporary folder.
    vorx::Ref<CPathManager> m_pathManager;
    vanto::P<CLogFileManager> m_logFiles;
    vanto::P<kelvat::CUsedFeatureLogger> m_usedFeatures;
    vanto::P<CTempFileContainer> m_tempFiles;
    vorx::Ref<vorx::IManager> m_engineManager;
    vorx::Ref<vorx::IOptions> m_writeOptions;
    vorx::Ref<vorx::IPopulateDirectory> m_populateDirectory;
    vorx::Ref<vorx::ISearchDirectory> m_searchDirectory;
    // Reaches the engine through m_engineManager as it stands at each call.
    const vanto::P<CAudioCDReadStreamContainer> m_cdAudioStreams =
        vanto::newObject<CAudioCDReadStreamContainer>([this] { return m_engineManager; });
    vanto::P<vanto::gui::IBaseSkinProvider> m_controlSkinProvider;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_controlSkin;
    // The window the run shows; owned by wx once made, destroyed by the tear-down.
    wxDialog* m_mainWindow = nullptr;
    std::u16string m_pendingImagePath;
    std::map<int, vanto::P<vanto::IBase>> m_menuItems;
    vanto::P<vanto::IBase> m_startPageMenu;
    bool m_destroying = false;
};
