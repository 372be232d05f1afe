#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/string.h>

#include "kelvad/app/AppMessages.h"
#include "kelvad/app/AppServicesBridge.h"
#include "kelvad/app/AppSettings.h"
#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/DiscTypeFilter.h"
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
#include "vorx/Drive.h"
#include "vorx/EngineDefaults.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

class CPleaseWait;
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
    static constexpr std::int32_t kWriteOptionVerify = 4;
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

    // -- Texts of the user: placeholders, numbers, disc and medium names, drives, write
    //    options (KelvadAppTexts.cpp, KelvadAppDrives.cpp, KelvadAppWriteOptions.cpp) --
    // The text with every placeholder of the program replaced, "%" and "$" forms; hint is the
    // disc type of the medium the text speaks of (-1 none).
    vanto::String ExpandString(const vanto::String& text, std::int32_t hint = -1);
    vanto::String ExpandPlaceholders(const vanto::String& text, const vanto::String& delimiter,
                                     std::int32_t hint);
    // The content text of a type (negative: the current one).
    vanto::String GetContentTypeName(std::int32_t type, std::int32_t hint);
    // The status text naming the disc being written (-1: the number of discs).
    vanto::String GetDiscNumberStatus(std::int32_t number);
    // How many discs the running multi-disc job writes (1 when it is not one).
    void SetTotalDiscCount(std::int32_t count) { m_totalDiscCount = count; }
    vanto::String GetCompanyName() const;
    vanto::String GetMediumTypeText(std::int32_t hint);
    vanto::String GetSourceMediumTypeText(std::int32_t hint);
    vanto::String GetMediumTypeNameOfDiscType(std::int32_t discType);
    vanto::String GetCurrentDriveText();
    vanto::String GetSourceDriveText();
    // Numbers as the user's locale writes them; empty (and a run-report error) when the
    // user's locale cannot be loaded.
    vanto::String FormatNumber(std::int64_t value);
    vanto::String FormatNumberDouble(double value, std::int32_t decimals);
    // Category -1: the kinds the writers and the project allow, joined with "/".
    vanto::String GetMediumTypeName(std::int32_t category, bool plural);
    vanto::String GetDiscKindOrList();
    vanto::String GetDiscKindAndList();
    vanto::String GetImportantDiscKinds();
    vanto::String GetImportantDiscKindsPlural();
    vanto::String JoinWithAnd(const std::vector<vanto::String>& texts);
    // The disc-type filter of the current project type, none without one.
    const IDiscTypeFilter* GetDiscTypeFilter() const;
    // The filter that comes with the project manager of a type (none forgets it).
    void RegisterDiscTypeFilter(std::int32_t type, std::shared_ptr<IDiscTypeFilter> filter);
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) const;
    std::int64_t GetMaximumDiscCapacitySectors(std::int32_t discType,
                                               std::int64_t hintSectors) const;
    static bool IsSupportedCategory(std::int32_t category);
    bool IsDiscTypeOfSupportedCategory(std::int32_t discType) const;
    // The engine's answers, passed through (the engine must be bound).
    std::int32_t GetDiscTypeCategory(std::int32_t discType) const;
    vanto::String GetStringFromDiscType(std::int32_t discType) const;
    bool IsDiscTypeWriteable(std::int32_t discType) const;
    bool IsDiscTypeEraseable(std::int32_t discType) const;
    std::int32_t GetPrimaryDiscType(std::int32_t discType) const;
    double KBSSpeedToXSpeed(std::int32_t discType, std::int32_t speedKBs) const;

    // Drives. The first call (from the GUI start or a page) asks the engine for its drives
    // under the wait window and notes the disc types the recorders write; later calls answer 0
    // at once. The answer is 1 once the engine listed its drives; count gets their number.
    std::int32_t EnumerateDrives(std::int32_t* count = nullptr, std::int32_t parameter = 0);
    void GetWritableDiscTypes(std::vector<std::int32_t>& out);
    bool IsDiscTypeInWritableList(std::int32_t discType) const;
    void SetCurrentDrive(const vorx::Ref<vorx::IDrive>& drive);
    vorx::Ref<vorx::IDrive> GetCurrentDrive() const { return m_currentDrive; }
    void SetCurrentRecorder(const vorx::Ref<vorx::IRecorder>& recorder);
    const SDeviceRecord& GetCurrentRecord() const { return m_currentRecord; }
    void SetSourceDevice(const vorx::Ref<vorx::IDrive>& device);
    vorx::IDrive* GetMediumInfoProvider() const { return m_sourceDevice.get(); }
    const SDeviceRecord& GetSourceRecord() const { return m_sourceRecord; }
    void SetSourceDrive(const vorx::Ref<vorx::IDrive>& drive);
    vorx::Ref<vorx::IDrive> GetSourceDrive() const { return m_sourceDrive; }
    void SetVerifyDevice(const vorx::Ref<vorx::IDrive>& device) { m_verifyDevice = device; }
    std::int64_t GetPreviousSessionsSize() const { return m_previousSessionsSize; }
    // Drops the drives, recorder and devices of a task.
    void ResetDriveState();
    // Tells the user that no drive of the kind exists (kinds 0, 5 and 12 read, others write).
    void ReportNoRecorderFound(std::int32_t driveKind);
    const vanto::String& GetInsertMessage() const { return m_insertMessage; }

    // Write options of the current type and of this run.
    void SetVerify(bool verify);
    void SetOnTheFly(bool onTheFly);
    void SetWritingToImage(bool toImage) { m_writingToImage = toImage; }
    bool IsWritingToImage() const { return m_writingToImage; }
    void SetEraseQuick(bool quick) { m_eraseQuick = quick; }
    bool GetEraseQuick() const { return m_eraseQuick; }
    // Stores the drive named by "-selectdrive" as the reader and recorder of the current type,
    // once per type and run.
    void ApplySelectedDrive();
    // The drive box entries of the recorders (or readers) and the one to preselect: the drive
    // stored for the current type, else the first.
    struct SDriveChoice {
        std::vector<vorx::Ref<vorx::IDrive>> drives;
        std::vector<std::string> texts;
        int selected = 0;
    };
    SDriveChoice GetDriveChoice(bool readers);

    // -- Queries of pages and modules (KelvadAppQueries.cpp) --
    // The disc type of the medium of the current drive as it was chosen (-1 none) and its
    // category.
    std::int32_t GetProjectMediumDiscType() const;
    std::int32_t GetProjectMediumCategory() const;
    // The engine's last error of the calling thread.
    std::int32_t GetLastError() const;
    // Bytes still free on the medium in the current drive (-1 without a drive) and bytes used
    // on it (0 without a drive).
    std::int64_t GetMediumFreeSpace() const;
    std::int64_t GetMediumUsedSpace() const;
    // The data pages' marks of the tree's nodes: a node in state 1 takes stateOneValue, an
    // unset one unsetValue; then the same for its folders up to the root, up to the first
    // folder that holds any other state.
    void SetNodeState(vorx::INode* node, std::int32_t unsetValue, std::int32_t stateOneValue);
    std::int32_t GetNodeState(vorx::INode* node) const;
    void ClearNodeStates() { m_nodeStates.clear(); }
    static bool IsVideoProjectType(std::int32_t type);
    // Where a disc image is written: an address (a local path or a "file:" address) and the
    // second text of its image descriptor.
    void SetImageTarget(const vanto::String& address, const vanto::String& secondText);
    vanto::String GetImageTargetText() const { return m_imageTarget.localPath; }
    const vanto::String& GetImageTargetAddress() const { return m_imageTarget.address; }
    const vanto::String& GetImageTargetSecondText() const { return m_imageTarget.secondText; }
    // Folders of the path manager; empty outside the GUI's run.
    vanto::String GetFolder(unsigned number, unsigned subNumber) const;
    vanto::String GetTempFolder() const;
    vanto::String GetVersionText() const;
    vanto::String GetLongVersionText() const;
    vanto::String GetProductCodeText() const;
    // The project file a module task opens and the backup archive a restore task opens; read
    // and cleared by the task's first page.
    void SetModuleProjectPath(const vanto::String& path) { m_moduleProjectPath = path; }
    vanto::String GetModuleProjectPath() const { return m_moduleProjectPath; }
    void ClearModuleProjectPath() { m_moduleProjectPath = vanto::String(u""); }
    void SetArchivePath(const vanto::String& path) { m_archivePath = path; }
    vanto::String GetArchivePath() const { return m_archivePath; }
    void ClearArchivePath() { m_archivePath = vanto::String(u""); }
    // Set by module hosts and backup pages; the shell does not read it.
    void SetModuleHostFlag(bool flag) { m_moduleHostFlag = flag; }
    // The engine's lists and streams, passed through.
    vorx::Ref<vorx::IEnum> EnumAudioDecodingFormats() const;
    vorx::Ref<vorx::IEnum> EnumVideoCdFormats() const;
    vorx::Ref<vorx::IReadStream> CreateConstFormatSoundStream(std::int32_t first,
                                                              std::int32_t second) const;

    // The steps of the GUI's life in their fixed order.
    SGuiSequence MakeGuiSequence();

protected:
    bool HandlePreGuiParams() override;
    bool LoadEngine() override;
    int RunGui() override;
    void HandleStartRequest() override;

    // The sources the language start reads.
    virtual CLanguageHelper::SSources MakeLanguageSources();
    // The wait window of a step; tests count them.
    virtual std::unique_ptr<CPleaseWait> MakePleaseWait(const wxString& text, std::int32_t delayMs,
                                                        std::uint32_t flags);
    // The mount table "-selectdrive" looks mount points up in.
    virtual std::vector<vanto::win32::MountEntry> GetMountTable() const;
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
    vanto::P<vanto::gui::IBaseSkinProvider> m_controlSkinProvider;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_controlSkin;
    // The window the run shows; owned by wx once made, destroyed by the tear-down.
    wxDialog* m_mainWindow = nullptr;
    std::u16string m_pendingImagePath;
    std::map<int, vanto::P<vanto::IBase>> m_menuItems;
    vanto::P<vanto::IBase> m_startPageMenu;
    bool m_destroying = false;

    // Texts, drives and write options.
    bool EnumerateDrivesStep();
    bool ReleaseDrives();
    void AddDriveDescription(const SDeviceRecord& record, const char* role);
    std::vector<std::int32_t> m_writableDiscTypes;
    bool m_drivesEnumerated = false;
    std::map<std::int32_t, std::shared_ptr<IDiscTypeFilter>> m_discTypeFilters;
    std::int32_t m_totalDiscCount = 1;
    vorx::Ref<vorx::IDrive> m_currentDrive;
    vorx::Ref<vorx::IMedium> m_currentMedium;
    vorx::Ref<vorx::IRecorder> m_currentRecorder;
    SDeviceRecord m_currentRecord;
    vorx::Ref<vorx::IDrive> m_sourceDrive;
    vorx::Ref<vorx::IDrive> m_sourceDevice;
    SDeviceRecord m_sourceRecord;
    vorx::Ref<vorx::IDrive> m_verifyDevice;
    std::int64_t m_previousSessionsSize = 0;
    vanto::String m_insertMessage;
    bool m_eraseQuick = false;
    bool m_writingToImage = false;
    std::set<std::int32_t> m_preselectedTypes;

    // Queries of pages and modules.
    struct SImageTarget {
        vanto::String address;
        vanto::String localPath;
        vanto::String secondText;
    };
    SImageTarget m_imageTarget;
    // Each marked node is held while it is marked.
    std::map<vorx::INode*, std::pair<vorx::Ref<vorx::INode>, std::int32_t>> m_nodeStates;
    vanto::String m_moduleProjectPath;
    vanto::String m_archivePath;
    bool m_moduleHostFlag = false;
};
