#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "kelvad/app/AppMessages.h"
#include "kelvad/app/AppServicesBridge.h"
#include "kelvad/app/AppSettings.h"
#include "kelvad/app/AudioCDReadStreamContainer.h"
#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/DialogSkinHostBridge.h"
#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/EngineBinding.h"
#include "kelvad/app/FileDialogHostBridge.h"
#include "kelvad/app/GlobalOptionsProvider.h"
#include "kelvad/app/GuiSequence.h"
#include "kelvad/app/KelvadStarter.h"
#include "kelvad/app/LanguageHelper.h"
#include "kelvad/app/MainPageHost.h"
#include "kelvad/app/MainWindowFactory.h"
#include "kelvad/app/MediaInfoHostBridge.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/app/MovieDiscGraphicsSettings.h"
#include "kelvad/app/MultiDiscJob.h"
#include "kelvad/app/MultiDiscManager.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/app/ProblemGuideWindow.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/ProjectState.h"
#include "kelvad/app/ProjectTypes.h"
#include "kelvad/app/SkinHostBridge.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/app/UtilHostBridge.h"
#include "kelvad/app/WxApp.h"
#include "kelvad/app/ZubInetHelper.h"
#include "kelvad/audio/AudioPlayer.h"
#include "kelvad/audiocd/PrjPlaylist.h"
#include "kelvad/controls/ControlsHost.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/help/HelpTopics.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/skin/ImageCache.h"
#include "kelvad/skin/SkinInfo.h"
#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/LogFileManager.h"
#include "kelvad/support/PathManager.h"
#include "kelvad/support/ProblemGuide.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TempFileContainer.h"
#include "kelvad/support/UsedFeatureLogger.h"
#include "plinkhalt2lib/Plinkhalt2.h"
#include "vanto/core/Exception.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Log.h"
#include "vanto/media/AudioDevice.h"
#include "vorx/Drive.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Feedback.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/MultiFormatSettings.h"
#include "vorx/Populate.h"
#include "vorx/Streams.h"
#include "vorx/Video.h"
#include "vorx/Writer.h"

class CBackupManager;
class CBackupMetaInfoStore;
class CRestoreBackupManager;
class CPleaseWait;
class CPageFlows;
class CFeedback_Impl;
class IFeedbackHost;
class CSkinManager;

class TiXmlElement;
class wxDialog;
class wxItemContainer;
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
class CKelvadApp : public CKelvadStarter, public IGlobalOptionsProvider {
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

    // -- Skins --
    // The skin manager from the GUI start's skin step to the tear-down; null outside and when
    // no skin was found.
    CSkinManager* GetSkinManager() const { return m_skinManager.get(); }
    // The program's image cache of skin pictures.
    const vanto::P<CNewImageCache>& GetImageCache() const { return getImageCache(); }
    // The current skin's images folder; the default skin's without a skin manager.
    vanto::String GetSkinImagesFolder() const;
    // The first installed skin's images folder while the skin manager is loaded, else the
    // default skin's below the path manager's skins folder; empty without a path manager.
    vanto::String GetDefaultSkinImagesFolder() const;
    // The current skin's folder; the default skin's without a skin manager.
    vanto::String GetCurrentSkinFolder() const;
    // The text of the current skin's description ("skin.xml"); empty when there is none or it
    // cannot be read.
    std::string GetCurrentSkinString() const;
    // The animations folders of the current skin and of the default skin, the one frames fall
    // back to: the path manager's folders 28 and 29 ("animations/" below the skin's images
    // folder); empty outside the GUI's run.
    vanto::String GetSkinAnimationFolder() const;
    vanto::String GetFallbackSkinAnimationFolder() const;
    // A menu look's margins of the current skin (kinds 1-6; the fallback for an optional set
    // the skin does not give); 4 on every side without a skin manager.
    SSkinMargins GetMenuMargins(int menu, int kind, const SSkinMargins& fallback) const;
    // A picture of the skin of the size for a menu of the kind and state to draw itself over.
    // Kinds 1, 1: the page backdrop of the status pages' next-step menus, in the colour the
    // pages show (the control skin's background, else the system's face colour). Null for an
    // empty size or another kind.
    vanto::P<vanto::gui::IImage> GetSkinBitmap(int kind, int state, const wxSize& size) const;
    // The current skin's animation settings of the name, or null.
    const SAnimationSettings* GetAnimationSettings(const vanto::String& name) const;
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

    // -- MP3/WMA discs --
    // The one conversion settings object of MP3/WMA discs, made on first use and kept to the
    // end of the run.
    vorx::IMultiFormatSettings& GetMultiFormatSettings();
    // The converting directory populator over those settings, made on first use; the pages of
    // MP3/WMA discs add and re-add their files through it. None without the engine manager.
    vorx::IPopulateDirectory* GetAudioConverterPopulator();
    // A new read-stream creator over those settings, with the caller's reference: the volume of
    // an MP3/WMA disc reads and names its files through it. None without the engine manager.
    vorx::Ref<vorx::IReadStreamCreator> CreateAudioConverterStreamCreator();

    // -- Audio CDs (KelvadAppAudioCd.cpp) --
    // The playlist of the current audio-CD project, made on first use and kept to the end of
    // the run; it mirrors the engine project's audio part while an audio CD is open.
    CPrjPlaylist& GetPrjPlaylist();
    // Adds the audio file at path as the last entry of the playlist; false, with the file named
    // in the run report, when the engine makes no usable track of it (nothing is added then).
    bool AddAudioFile(const std::u16string& path);
    // The playlist's normalisation and pause mode from the audio-CD type's "PlaylistOptions"
    // (NormalizeAllTracks 1, VolumeDB 8900 hundredths of a dB, RemovePauses 0 by default).
    void RestorePlaylistOptions();

    // -- Ripping (KelvadAppRip.cpp) --
    // The rip settings and track list that the pages of the rip flow share, made on first use
    // and kept to the end of the run.
    CRipAudioContext& GetRipAudioContext();
    // -- The backup task (KelvadAppBackup.cpp) --
    // The record of finished backups, in the program's data folder; made when first asked.
    CBackupMetaInfoStore& GetBackupMetaInfoStore();
    // Whether the write flow writes the project into a folder rather than onto a disc (the
    // backup's options page sets it).
    void SetWritingToFolder(bool toFolder) { m_project.writingToFolder = toFolder; }
    bool IsWritingToFolder() const { return m_project.writingToFolder; }
    // The device path of the current drive ("/dev/sr0"); empty without one.
    std::u16string GetCurrentDevicePath() const;
    // The engine writer takes the backup manager's project and disc-image creator.
    void PrepareBackupWriter();
    // -- The restore task (KelvadAppRestore.cpp) --
    // The one restore manager of the run; the pages of the restore flow drive it. Closing the
    // project closes the backup it opened.
    CRestoreBackupManager& GetRestoreBackupManager() { return *m_restoreBackupManager; }
    // The audio disc in the drive chosen on the insert page (the source drive, else the current
    // one), null without a drive or a readable medium; a new object at every reading.
    vorx::Ref<vorx::IAudioDisc> GetCurrentDisc();
    // The playlist follows the current engine project's audio part (a new project also gets
    // the stored options; one read from a file keeps those of its tracks); without one it
    // lets go of the last.
    void AttachAudioProject();
    // The playlist empties and lets go of the engine project's audio part.
    void DetachAudioProject();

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
    void RegisterMenuItem(int commandId, const vanto::P<vanto::IBase>& item);
    vanto::P<vanto::IBase> FindMenuItem(int commandId) const;
    // Keeps a reference to the start page's menu descriptor (the previous one is released).
    void SetStartMenu(const vanto::P<vanto::IBase>& menu) { m_startPageMenu = menu; }
    const vanto::P<vanto::IBase>& GetStartMenu() const { return m_startPageMenu; }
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
    // The disc-type filter of the current project: the hosted module manager's, else the project
    // manager's, else the one registered for the project type; none without one.
    const IDiscTypeFilter* GetProjectDiscTypeFilter() const;
    // The filter that comes with the project manager of a type (none forgets it).
    void RegisterDiscTypeFilter(std::int32_t type, std::shared_ptr<IDiscTypeFilter> filter);
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType, std::int64_t hintBytes) const;
    // -- Capacity display of the compilation pages (KelvadAppCapacity.cpp) --
    // The disc types 0-19 the engine writes in the categories CD, DVD and Blu-ray, in the
    // program's order of disc types (an image file can take any of them).
    void GetWriteableDiscTypes(std::vector<std::int32_t>& out) const;
    // The disc type of the medium in the current drive; -1 without a drive or medium.
    std::int32_t GetCurrentMediumType() const;
    // The bytes the medium in the current drive can take when written from its start: its
    // capacity in blocks through the project's disc-image creator; 0 without a drive, medium
    // or creator.
    std::int64_t GetMediumCapacity() const;
    // The disc group (0-8) a compilation of that size takes on the disc type; -1 outside CD,
    // DVD and Blu-ray.
    std::int32_t GetDiscGroupForSize(std::int32_t discType, std::int64_t sizeBytes) const;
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
    const vorx::Ref<vorx::IRecorder>& GetCurrentRecorder() const { return m_currentRecorder; }
    const SDeviceRecord& GetCurrentRecord() const { return m_currentRecord; }
    void SetSourceDevice(const vorx::Ref<vorx::IDrive>& device);
    vorx::IDrive* GetMediumInfoProvider() const { return m_sourceDevice.get(); }
    const SDeviceRecord& GetSourceRecord() const { return m_sourceRecord; }
    void SetSourceDrive(const vorx::Ref<vorx::IDrive>& drive);
    vorx::Ref<vorx::IDrive> GetSourceDrive() const { return m_sourceDrive; }
    std::int64_t GetPreviousSessionsSize() const { return m_previousSessionsSize; }
    // Drops the drives, recorder and devices of a task.
    void ResetDriveState();
    // Tells the user that no drive of the kind exists (kinds 0, 5 and 12 read, others write).
    void ReportNoRecorderFound(std::int32_t driveKind);

    // Write options of the current type and of this run.
    void SetVerify(bool verify);
    void SetOnTheFly(bool onTheFly);
    void SetWritingToImage(bool toImage) { m_project.writeToImage = toImage; }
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
    // Fills a page's drive box for the purpose (0, 5, 9, 10 and 12 read, others write) with
    // the drives and their objects, preselects the type's stored drive and reports a missing
    // one; ClearDriveCombo releases the drives and empties the box.
    void FillDriveList(wxItemContainer& box, std::int32_t purpose);
    static void ClearDriveCombo(wxItemContainer& box);
    // The drive of a filled box's entry (none for another box or index).
    static vorx::Ref<vorx::IDrive> GetDriveOfEntry(const wxItemContainer& box, unsigned index);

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
    // The file the next write step saves instead of the chosen target (the part's own file of
    // a job that saves each part as a file); empty for the chosen one, which stays for the
    // next run. Cleared by SetImageTarget and ResetWriteJob.
    void SetImageTargetPart(const vanto::String& localPath) { m_imageTarget.partPath = localPath; }
    // The file the write step saves: the part's file when one is set, else the chosen target.
    vanto::String GetImageFileOfWrite() const;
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
    vorx::Ref<vorx::ISoundStream> CreateConstFormatSoundStream(
        vorx::IInterface* url, const vorx::SoundFormatRecord* format) const;

    // -- Writing: the engine writer of the run, erasing, continuing a disc, the preparation
    //    steps of a write, the image data and the verification (KelvadAppWriting.cpp) --
    // The writer the GUI start makes with the engine manager; none outside the GUI's run.
    const vorx::Ref<vorx::IWriter>& GetWriter() const { return m_engineWriter; }
    // The write-option filter provider of the run: made by the installed factory right after
    // the engine writer, released before it; none outside the GUI's run or without a factory.
    using OptionsFilterProviderFactory =
        std::function<vorx::Ref<vorx::IOptionsFilterProvider>(CKelvadApp& app)>;
    void SetOptionsFilterProviderFactory(OptionsFilterProviderFactory factory) {
        m_optionsFilterProviderFactory = std::move(factory);
    }
    // With a reference for the caller.
    vorx::Ref<vorx::IOptionsFilterProvider> GetOptionsFilterProvider() const {
        return m_optionsFilterProvider;
    }
    // The node-state manager of a project with a data part: made by the installed factory
    // over the engine project's "Data" part (the factory registers it there) and kept in the
    // project state until the project closes; none without a factory.
    using NodeStateManagerFactory =
        std::function<vorx::Ref<vorx::IInterface>(vorx::IInterface* dataComponent)>;
    void SetNodeStateManagerFactory(NodeStateManagerFactory factory) {
        m_nodeStateManagerFactory = std::move(factory);
    }
    // Makes the manager when the engine project has a "Data" part (NodeStateHost.cpp).
    void AttachNodeStateManager();
    // The check of a data project opened from a file, run once its engine project is in
    // place with its node-state manager (installed by the compilation pages; none: no check).
    using LoadedProjectCheck = std::function<void(CKelvadApp& app)>;
    void SetLoadedProjectCheck(LoadedProjectCheck check) {
        m_loadedProjectCheck = std::move(check);
    }
    // Whether the current engine project came from a file.
    bool IsProjectLoaded() const { return m_project.loaded; }
    // With a reference for the caller; none when the project has no manager.
    vorx::Ref<vorx::IInterface> GetNodeStateManager() const { return m_project.nodeStateManager; }
    // Hands the current drive (else the recorder) and the write options to the writer.
    void SelectRecordDevices();
    bool EraseDisc();
    // Continues the disc in the current (or source) drive: false when the project cannot go
    // onto it; a blank disc starts as a new one (start mode 1), a disc with sessions is
    // continued (start mode 2) with its last session imported.
    bool PrepareContinueDisc(std::int32_t parameter);
    bool StartContinueDisc(std::int32_t parameter);
    // The project's image goes onto the disc in the current drive, after its last session.
    bool HandDriveToProject();
    // The preparation steps of a write: each succeeds once per task.
    bool MarkPreparationStepDone();
    struct SPreparationFlags {
        bool cached = false;
        bool prepared = false;
        bool noWork = false;
        bool videoImage = false;
        bool audioAnalysed = false;
        bool imageCreation = false;
    };
    const SPreparationFlags& GetPreparationFlags() const { return m_preparation; }
    // -- The write job of the status pages: the steps their worker threads run, the image
    //    targets, the answers that decide texts and next steps, and the run's records
    //    (KelvadAppWriteJob.cpp, KelvadAppWriteJobTexts.cpp). The steps may run on a worker
    //    thread; every other call belongs to the GUI thread. --
    // Answers false to stop the step; fraction 0..1.
    using StepProgress = std::function<bool(float fraction)>;
    // The engine writer builds the disc image of the project (its tracks read and measured),
    // once per project; the folder types leave it to PrepareDiscImage. The engine's error
    // names a source that cannot be read.
    bool AnalyzeTracks();
    // The preparation step of the project type's manager; true without a manager.
    bool PrepareProjectData();
    // VIDEO_TS and BDMV projects: the engine writer produces the disc image under the run
    // report's "create-discimage-dvd-bdmv", once per project; true at once for other types.
    // A progress answer of false stops before the work starts.
    bool PrepareDiscImage(const StepProgress& progress = {});
    // The writer holds a disc image to write (made by the preparation), once per project.
    bool AnalyzeAudio();
    // The writer wants the tracks cached on the hard disk first (a copy within one drive).
    bool NeedsCaching() const;
    // The writer caches the data on the hard disk ("cacheing-data-on-hdd"), once per project.
    bool CacheData();
    // The current project's disc image into its image file ("write-data").
    bool WriteDiscImage();
    // Reads the disc in the verification drive back against the written image
    // ("verify-disc"); true when it matches. A progress answer of false stops it.
    bool VerifyDisc(const StepProgress& progress = {});
    // A DVD-Video project (26) whose disc image the preparation produced already.
    bool IsProjectPrepared() const;
    // The engine writer's image of the source disc, for a dump ("create-discimage-dvd-bdmv");
    // kept once it succeeded.
    bool PrepareImageCreation();
    // The writer's source into the image target of SetDumpImageTarget, with its format
    // ("write-data"); the file appears only when complete. Runs on the dump's worker thread.
    bool DumpDiscImage();
    // The formats that can hold the writer's source (a dump whose source disc is chosen
    // makes the source first, PrepareImageCreation), and those of the write-to-image flows
    // ("fileformat.discimage.cuebin", "fileformat.discimage.vorx", for file projects also
    // "fileformat.discimage.iso"); new enumerations of vorx::IFileFormat, none without an
    // engine serializer or a source.
    vorx::Ref<vorx::IEnum> EnumDumpImageFormats();
    vorx::Ref<vorx::IEnum> EnumProjectImageFormats();
    // Every format of the engine's serializer.
    vorx::Ref<vorx::IEnum> GetImageFileFormats() const;
    // The image path of a dump (a local path or a "file:" address) and its format (none:
    // by the file's extension).
    void SetDumpImageTarget(const vanto::String& path, vorx::IFileFormat* format);
    // The output of the job: the project manager's location, else the recorded image path;
    // the folder holding it (with a trailing "/"), empty when there is none.
    vanto::String GetOutputPath() const;
    vanto::String GetOutputFolder() const;
    // "Writeoptions"/"EjectCD" (default 1) is 1 and the job writes to a disc; with
    // settingOnly the setting alone.
    bool ShouldEjectAfterWrite(bool settingOnly = false) const;
    // Write option 4 (verify after writing) is set.
    bool IsVerifyEnabled() const;
    // "General"/"TrayCloseOnVerify" (default 0).
    bool IsTrayCloseOnVerify() const;
    // Verification is offered for the project type, and for the copy and audio types only
    // when the disc in the current drive holds data tracks alone.
    bool CanVerify() const;
    // "WriteOptions"/"OnTheFly" of the project type is set.
    bool IsCopyOnTheFly() const;
    // A copy forgets its source: no current drive, no source drive.
    void ForgetCopySource();
    // The page an on-the-fly copy goes back to when it is written again.
    int GetCopyStartPage() const;
    // Clears the counters of a job of several discs or copies.
    void ResetWriteJob();
    // Advances a job of several discs to its next disc; false when none follows.
    bool NextDiscOfJob();
    // 1 a new disc, 2 continuing a written disc (backups too), 0 otherwise.
    std::int32_t GetProjectEntryMode() const;
    // The type's manager has a further write step; its hook after a write.
    bool HasNextWriteStep() const;
    void AfterWriteHook();
    // The run report into a new log file of the log folder; false without one. path (may be
    // null) receives the file's path.
    bool WriteRunLog(std::string* path = nullptr);
    // The problem guide's number of an engine message (-1 none; 6 a medium error), and its
    // short text of the feedback sink's first error (empty without one).
    std::int32_t GetProblemNumber(std::int32_t errorWord, std::int32_t messageId,
                                  vorx::IProperties* values);
    vanto::String GetProblemGuideHint();
    // The user's text of an engine message with its values (the engine's own for messages
    // without one); empty when the message has none.
    vanto::String TranslateEngineMessage(std::int32_t messageId, vorx::IProperties* values);
    // "General"/"ShowProblemGuide" (default 1); the guide's page of the last write's errors.
    bool IsShowProblemGuideEnabled() const;
    void ShowProblemGuide();
    // The insert text of the write step, the disc-number subtitle, the description of the
    // current disc (%DISCDESC%), the progress description (backups: with the discs needed),
    // and the end texts of jobs of several discs.
    const vanto::String& GetInsertText() const { return m_insertMessage; }
    vanto::String GetDiscNumberText() override;
    vanto::String GetCurrentDiscDescription();
    vanto::String GetProgressDescriptionText();
    vanto::String GetMultiDiscSuccessText();
    vanto::String GetMultiDiscFailedText();
    // The drive of the next verification (replacing the previous one).
    void SetVerifyDrive(const vorx::Ref<vorx::IDrive>& drive) { m_verifyDevice = drive; }
    const vorx::Ref<vorx::IDrive>& GetVerifyDrive() const { return m_verifyDevice; }
    // The device interface of a drive; none without one.
    static vorx::Ref<vorx::IDriveDevice> GetDriveDevice(vorx::IDrive* drive);
    // The file the next project opens (a disc image to burn); taking it clears it.
    void SetPendingFilePath(const std::u16string& path) { m_pendingImagePath = path; }
    std::u16string TakePendingFilePath();
    // The image file becomes the engine project's disc-image source; true when the engine
    // writer can build the image it writes from it. Any failure answers false.
    bool OpenDiscImage(const std::u16string& path);
    // "Buy new blank discs online" is offered: the internet services give a shop link.
    bool CanBuyRecordables() const;
    // The usage statistics record the disc type's category after a successful write (nothing
    // without the internet services).
    void RecordDiscTypeUse(std::int32_t discType);

    // The engine writer's build of the disc image of the current project.
    bool BuildDiscImage();
    // The disc image the engine writer holds (built or handed to it), none before.
    vorx::Ref<vorx::ISessionedDiscImage> GetEngineWriterSource() const;
    // The disc-image creator of the current project, none without one.
    vorx::Ref<vorx::IDiscImageCreator> GetDiscImageCreator() const;
    // The flow's first page starts a new disc (start mode 1) instead of continuing one, or
    // the reverse (start mode 2).
    void UseNewDiscCallbacks();
    void UseContinueDiscCallbacks();
    // The text in the engine's narrow form (UTF-8) with every byte but letters, digits, "-",
    // "." and "_" written as "%" and two lower-case hexadecimal digits.
    static vanto::String PercentEncode(const vanto::String& text);
    // The images folder of the default skin (the path manager's skins folder), with a
    // trailing "/"; empty outside the GUI's run.
    vanto::String GetFallbackSkinFolder() const;
    // The project managers of the backup (15), encrypted-disc (34) and disc-spanning (32) types.
    std::shared_ptr<IProjectManager> GetBackupManager() const { return FindProjectManager(15); }
    std::shared_ptr<IProjectManager> GetEncryptedDiscManager() const {
        return FindProjectManager(34);
    }
    std::shared_ptr<IProjectManager> GetDiscSpanningManager() const {
        return FindProjectManager(32);
    }

    // The steps of the GUI's life in their fixed order.
    SGuiSequence MakeGuiSequence();

    // -- Projects: task commands, project start, page flows, engine projects, lifetime --
    // The main window's page operations (null while there is no main window); not owned.
    void SetMainPageHost(IMainPageHost* host) { m_pageHost = host; }
    IMainPageHost* GetMainPageHost() const { return m_pageHost; }
    // -- The main window (KelvadAppMainWindow.cpp) --
    // The factory the "main window" start step makes the window with; without one the start
    // fails.
    void SetMainWindowFactory(MainWindowFactory factory) {
        m_mainWindowFactory = std::move(factory);
    }
    // How long the start's drive detection took.
    std::uint32_t GetDriveDetectionMs() const { return m_driveDetectionMs; }
    // 0 when the start's drive detection listed the engine's drives, else 1 (none listed).
    std::int32_t GetDriveEnumerationResult() const { return m_driveEnumerationResult; }
    // The entries of the drive database the engine works with.
    std::int32_t GetDriverDatabaseEntries() const;
    // The internet services' start after the main window was first shown: their checks; false
    // when they ask the program to end.
    bool RunInternetStartup(wxWindow* mainWindow);
    // The application's commands of the main window (task, tools and project-file commands,
    // the shop link); false for any other command.
    bool OnAppCommand(int id);
    // The appearance dialog; true when another skin was chosen for the next start.
    bool ChooseSkin();
    // The page, callback and module factories the subsystems register.
    CPageFactoryRegistry& GetPageFactories() { return m_pageFactories; }
    // The managers of the project types (null entries allowed; a later call replaces).
    void RegisterDocumentManager(std::int32_t type, std::shared_ptr<IDocumentManager> manager);
    void RegisterProjectManager(std::int32_t type, std::shared_ptr<IProjectManager> manager);
    void RegisterWxProjectManager(std::int32_t type,
                                  std::shared_ptr<kelvat::IWxProjectManager> manager);
    std::shared_ptr<IDocumentManager> FindDocumentManager(std::int32_t type) const;
    std::shared_ptr<IProjectManager> FindProjectManager(std::int32_t type) const;
    std::shared_ptr<kelvat::IWxProjectManager> FindWxProjectManager(std::int32_t type) const;
    // The managers of the open project (null when it has none).
    const std::shared_ptr<IDocumentManager>& GetDocumentManager() const { return m_docManager; }
    const std::shared_ptr<IProjectManager>& GetProjectManager() const { return m_projManager; }
    const std::shared_ptr<kelvat::IWxProjectManager>& GetWxProjectManager() const {
        return m_wxManager;
    }
    // A task command of the main window (start page, menus, jump list); false when the
    // command is none of them.
    bool OnTaskCommand(int command);
    void OnProjectCommand(const STaskRequest& request);
    bool StartRequestedProject();
    bool StartProject(std::int32_t type, std::int32_t param, vorx::Ref<vorx::IProject> project,
                      std::int32_t info, const STaskRequest& request);
    bool EnsureModuleForProjectType(std::int32_t type);
    // The editor module loader; answers true while no loader is installed and nothing is made.
    virtual bool LoadModule(std::int32_t kind, bool showWaitWindow);
    void CreateEngineProject();
    bool ConfirmNewProject();
    void CloseProject();
    void AddCommandLineFiles();
    std::int32_t GetProjectType() const { return m_currentProjectType; }
    SProjectState& GetProjectState() { return m_project; }
    const vorx::Ref<vorx::IProject>& GetEngineProject() const { return m_project.engineProject; }
    // The program-side volume of the current data project, none without one.
    vorx::Ref<vorx::IInterface> GetProjectVolume() const { return m_project.volume; }
    const STaskRequest& GetPendingRequest() const { return m_pendingRequest; }
    bool IsProjectModified() const;
    void SetProjectModified(bool modified) { m_project.modified = modified; }
    const std::string& GetProjectFile() const { return m_project.projectFile; }
    bool IsWritingToImage() const { return m_project.writeToImage; }
    // The job writes an image file, restores, or writes its project into a folder (a backup
    // to part files).
    bool IsWritingWithoutDisc() const {
        return m_project.writeToImage || m_project.restoring || m_project.writingToFolder;
    }
    bool IsRestoring() const { return m_project.restoring; }
    void SetWriteNextToImage() { m_project.writeToImagePending = true; }
    bool IsFreshProject() const { return m_project.fresh; }
    bool IsEngineProjectCreated() const { return m_project.engineProjectCreated; }
    bool IsBackupProject() const { return m_project.backup; }
    int GetSameProjectPage() const { return m_project.sameProjectPage; }
    bool CanExecuteFileCommand(int command) const;
    // The open dialog for a backup file (".zubbak"), started in startPath's folder; an empty
    // title gives "Select Backup File". False when nothing was chosen.
    bool BrowseForBackupFile(const std::u16string& startPath, const std::u16string& title,
                             std::u16string& path);
    // Services for pages: settings readers, engine questions, report texts.
    static constexpr std::uint32_t kFeatureNotifyAfterShutdown = 69;
    bool GetNotifyAfterShutdown() const;
    bool GetMultisessionDefault() const;
    bool IsDiscTypeRewriteable(std::int32_t discType) const;
    // Services for pages that reach the engine and the movie-disc engine, and the problem
    // guide's window (PageServicesEngine.cpp, MovieDiscServices.cpp).
    // The object the engine manager gives the data project for its populator calls (none
    // while no data volume was prepared).
    const vorx::Ref<vorx::IInterface>& GetTaskEngineObject() const { return m_project.writeBuffer; }
    // The engine object of the kind registered under key, seen through the interface id; none
    // when the key or the interface is unknown.
    vorx::Ref<vorx::IInterface> CreateEngineObject(const std::string& key, std::int32_t id) const;
    // Tells the movie-disc engine which codecs it may run on graphics hardware: once per run,
    // again when forced.
    static constexpr std::uint32_t kHardwareCodecMask = 517100;
    void ApplyHardwareEncoderSetting(bool force);
    // Opens the movie-disc engine's log once per run (appended to the log folder's movie-disc
    // log) and hands it to the engine.
    void OpenMovieDiscLog();
    const vanto::P<vanto::ILog>& GetMovieDiscLog() const { return m_movieDiscLog; }
    // Shows the troubleshooting window over the main window, making the guide and the window
    // on first use; an open window stays as it is. Without an installed factory only the
    // guide is made.
    void ShowProblemGuideWindow();
    void SetProblemGuideWindowFactory(ProblemGuideWindowFactory factory) {
        m_problemGuideWindowFactory = std::move(factory);
    }
    IProblemGuideWindow* GetProblemGuideWindow() const { return m_problemGuideWindow.get(); }
    // The guide, built on first use.
    const CProblemGuide& GetProblemGuide() { return m_problemGuide.Get(); }
    // Project services (ProjectServices.cpp). The modified mark of the project, also told to
    // the hosted module's project manager.
    void SetModified(bool modified);
    // Closes the task and starts it again with its type and start mode; the pending image path
    // stays. False without a task or when the start fails.
    bool RestartProject();
    // The image file of a disc-image project (a local path or an engine address); false when
    // the project has no image part or the engine refuses the file.
    bool SetDiscImageSource(const std::string& path);
    std::string GetDiscImageSource() const;
    // Lets go of the task's volume and node marks; the full form also of the engine project,
    // its image creator and the current medium, and the engine writer drops its image and
    // drive.
    void ReleaseProjectObjects(bool full);
    // The temporary-file container forgets the file of the key.
    void ForgetTempFile(const std::u16string& name);
    // The path manager's folders 29, 23 and 3 (empty outside the GUI's run).
    vanto::String GetFolder29() const { return GetFolder(0, 29); }
    vanto::String GetFolder23() const { return GetFolder(0, 23); }
    vanto::String GetFolder3() const { return GetFolder(0, 3); }
    // The engine's feedback sink (none outside the GUI's run).
    vorx::Ref<CFeedback_Impl> GetFeedback() const;
    // The page window's rectangle moved to the middle of its parent's client width.
    static wxRect GetCentredRect(const wxWindow& page);
    // No drive is current any more (the write-status page's end).
    void ClearCurrentDrive() { SetCurrentDrive({}); }
    // The product's settings key ("Software\\Quilmont\\...").
    std::string GetRegistryKeyText() const;
    // The path manager's images folder (28), where images are looked up by name with ".jng",
    // then ".png"; empty outside the GUI's run.
    vanto::String GetAppImagesFolder() const { return GetFolder(0, 28); }
    // False for a version text with "beta" or "alpha" in it.
    bool IsReleaseVersion() const;
    // The temporary file of the key (existed: the container held one already).
    std::u16string GetTempFileName(const std::u16string& key, bool& existed);
    // Appends a "logentry" element (attribute "value", the escaped line) per line of the file.
    void AddLogFileEntries(TiXmlElement& node, const std::string& path) const;
    // The folder of the open project for the title; empty when it has none.
    std::string GetProjectFolderText() const;
    // The current module manager's write preparation (on the write page's worker; false: the
    // write stops before anything is written) and its clean-up after the write; true without
    // a module manager. A data disc's image built before is built again with the module's files.
    bool PrepareModuleWrite();
    bool FinishModuleWrite() const;
    // The page flows and the pages and callbacks they keep.
    CPageFlows& GetPageFlows() { return *m_flows; }
    // Whether the type's pages (and the module manager it needs) are there to start it.
    bool IsTaskAvailable(std::int32_t type);
    // A loaded engine project's data project continues a disc (it holds imported files).
    bool IsProjectBasedOnDisc() const;
    // The sub-type name of a data project ("" none).
    std::string GetEngineProjectSubType(vorx::IProject* project) const;
    // The engine's text object of a path or name (handed with messages 1243 and 1266).
    vorx::Ref<vorx::IInterface> MakeEngineText(const std::string& text) const;
    // The drives are enumerated (once per run) before a flow that lists them.
    void EnumerateDrivesForFlow();
    std::int32_t GetDriveEnumerationCount() const { return m_driveEnumerations; }
    // The localized volume label a new data project of the type gets.
    std::u16string GetDefaultVolumeLabel(std::int32_t type) const;
    // The data part of the engine project (none without one).
    vorx::Ref<vorx::IDataComponent> DataComponent() const;
    // The multisession part of the engine project (none without one).
    vorx::Ref<vorx::IMultisessionComponent> MultisessionPart() const;
    // The object of the engine project's node at address (the node's path in the tree, "/a/b")
    // seen through the interface id property; none without such a node or view.
    vorx::Ref<vorx::IInterface> GetProjectNodeProperty(const vanto::String& address,
                                                       std::int32_t property) const;
    // The file formats of the engine's serializer that can hold the engine writer's current
    // source (a new enumeration of vorx::IFileFormat); none without a source or serializer.
    // The engine serializer's list of all its file formats; none without a serializer.
    // The engine object the file-system option pages read and set: the data part of the
    // current data or video project; none for other projects.
    vorx::Ref<vorx::IDataComponent> GetFsOptionsObject() const;
    // The current engine project's component of that name as the interface of the id; none
    // without a project, a component of that name or that interface.
    vorx::Ref<vorx::IInterface> GetProjectComponent(const char* name, std::int32_t id) const;
    vorx::Ref<vorx::IString> MakeEngineString(const std::u16string& text) const;
    void EnsureDataProjectAndVolume();
    // A track of a medium: its start block, block size and whether it holds data.
    struct SDiscTrack {
        std::int64_t start = 0;
        std::int64_t blockSize = 2048;
        bool data = true;
    };
    // Fills the data project from the last data session of the medium that the locator text
    // names ("file:///..." of an image, or a drive's medium), sessions in disc order; false when
    // no session has a readable file system (the project stays as it was).
    bool ImportLastSession(const std::string& medium,
                           const std::vector<std::vector<SDiscTrack>>& sessions);
    void PrepareDataVolume(std::int32_t value);

    // -- Project files, autosave, modules, graphics, embedded wx and video analysis
    //    (ProjectFiles.cpp, AutoSave.cpp, ModuleLoading.cpp, GraphicsAcceleration.cpp,
    //    ModuleServices.cpp, VideoAnalysis.cpp) --
    // Project files: open (57601), save (57603), save as (57604) and the open message 1243.
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    // Closes the open project and posts 1243 with the file's address; false when the user or
    // the current page refuses, or the path is empty.
    bool OpenProjectFile(const std::string& path);
    void OnOpenProjectMessage(vorx::Ref<vorx::IInterface> payload);
    // The current project's file as an engine address; the main window's title follows.
    void SetCurrentProjectFile(const std::string& url);
    // Save is offered only for a project that has a file.
    bool CanSaveProject() const;
    vanto::String GetAudioFileFilter(bool withPlaylists, bool withSummary);
    vanto::String GetAudioExtensionList(bool withPlaylists);
    // Autosave (feature 61): settings, the main window's timer tick and the folder.
    bool IsAutoSaveEnabled() const;
    std::int32_t GetAutoSaveInterval() const;
    void SetAutoSave(bool enabled, std::int32_t minutes);
    // Starts the main window's timer when autosave is on and none runs.
    void StartAutoSaveTimer();
    bool OnAutoSaveTimer(int timerId);
    void DoAutoSave();
    int ClearAutoSaveFolder();
    // The autosave folder with a trailing "/" (made when missing); empty without a path manager.
    std::string GetAutoSaveFolder();
    // Modules: kinds of ModuleKinds.h; the hardware acceleration of the movie-disc graphics.
    CMovieDiscGraphicsSettings* GetMovieDiscGraphicsSettings() const {
        return m_movieDiscGraphics.get();
    }
    void CheckGraphicsAdapter(bool silent);
    void ApplyHardwareAcceleration(bool enable, bool silent);
    // The embedded wx application after loading the kind; null when it could not be made.
    vanto::P<kelvat::CWxApp> GetWxApp(std::int32_t kind);
    // The embedded wx application when it was made; null before.
    kelvat::CWxApp* PeekWxApp() const { return m_wxApp.get(); }
    // Services of the module adapters: help pages, the module-keyed file dialogs, links (only
    // http and https addresses are opened) and the errors modules report.
    void ShowHelpPage(const wxString& page);
    // The help topics of the current language, made on first use (GeneralSettings.cpp).
    CHelpTopics& GetHelpManager();
    void ShowHelpTopic(const std::u16string& topic);
    // The general settings dialog, modal over the parent (main-window command 1015); the
    // dialog's answer.
    int RunGeneralSettings(wxWindow* parent);
    // The path manager adopts the parent of the temporary folder at once; the engine's working
    // folder and the temporary files follow.
    void ApplyTempFolder(const std::u16string& parent);
    std::vector<wxString> RunModuleFilesDialog(wxWindow* parent, const wxString& title,
                                               const wxString& filter, const wxString& defaultPath);
    std::vector<wxString> RunModuleFileDialog(wxWindow* parent, const wxString& title,
                                              const wxString& filter, const wxString& defaultPath,
                                              int dialogKind, int folderId, bool several);
    bool OpenLinkTarget(const vanto::String& target);
    // The internet services' address of a link target (set by the binding's owner; without
    // one no link has an address).
    void SetLinkResolver(std::function<vanto::String(const vanto::String&)> resolver) {
        m_linkResolver = std::move(resolver);
    }
    bool OpenWebAddress(const std::string& address);
    // The program that opens addresses ("xdg-open" from PATH unless set).
    void SetDesktopOpener(std::string opener) { m_desktopOpener = std::move(opener); }
    const std::string& GetDesktopOpener() const { return m_desktopOpener; }
    void ReportModuleError(const CExceptionBase& error);
    // Small services: the engine's image writer, skinning of windows.
    vorx::Ref<vorx::ISessionedDiscImageWriter> GetEngineWriter() const {
        return m_engine.DiscImageWriter();
    }
    void SkinControls(void* nativeWindow);
    void SkinWxWindow(wxWindow* window);
    // Video files of video-CD projects: checked before they are added (true: add it).
    bool AnalyzeVideoFile(vorx::IInterface* source);
    // 1 analysed, 0 the analyzer failed, -1 cancelled.
    int RunVideoAnalysis(vorx::IVideoCDSourceAnalyzer* analyzer, vorx::IInterface* source,
                         vorx::IInterface* options);
    // The disc-image formats of the current project type (one reference for the caller).
    vanto::String GetDiscImageTypeList();
    // The local path of an engine address (the address itself when it is none).
    vanto::String GetEnginePathText(vorx::IInterface* url) const;
    // Names the AutoPlay handlers' desktop entries in the current language, creating missing
    // ones (KelvadAppDesktop.cpp); called each time the main window has been shown.
    void RefreshAutoPlayHandlers();

    // -- Global options and the actions after a write (GlobalOptions.cpp, AfterWriteHost.cpp) --
    bool IsMultiDiscJob() const override;
    vanto::String GetNextDiscStatus() override;
    bool GetShutDownAfterBurn() const override;
    void SetShutDownAfterBurn(bool on) override;
    bool GetSoundAfterBurn(vanto::String& file) override;
    void SetSoundAfterBurn(bool play, const vanto::String& file) override;
    // How many discs the running multi-disc job writes (1 when it is not one).
    void SetTotalDiscCount(std::int32_t count) override { m_project.discTotal = count; }
    // Notification, sound and shut-down at the end of a job; false when the shut-down question
    // was shown.
    bool RunAfterWriteActions(bool notifyWhenInBackground, const vanto::String& message);
    // The completion notification of a job (KelvadAppNotifications.cpp): the text in the
    // desktop's notification area now, or once the user logs in next (the file waits in the
    // data folder, an autostart entry starts the program with "-notify" and it). True when
    // nothing failed, also when the desktop has no notification service; a failure is logged.
    bool NotifyCompletion(const vanto::String& text, bool afterNextLogin);
    // Ends the main window's modal run with the result (nothing without a main window).
    void EndMainWindow(int result);
    // "General"/"OpenFileDialogVersion" (0..2; anything else reads as 2).
    std::int32_t GetOpenFileDialogVersion() const;
    void SetOpenFileDialogVersion(std::int32_t version);
    bool GetNewSkinNotification() const;
    void SetNewSkinNotification(bool on);
    bool IsHardwareAccelerationEnabled() const;
    // The player of the after-write sound, made on first use (by the factory when one is set,
    // else the engine-decoding player on the media system's output).
    void SetAudioPlayerFactory(std::function<std::unique_ptr<IAudioPlayer>()> factory) {
        m_audioPlayerFactory = std::move(factory);
    }
    IAudioPlayer* GetAudioPlayer();
    // The shut-down question after a write, with its countdown: true when the machine is to go
    // off. The task pages install their dialog; without one a message box asks.
    using ShutDownDialogFactory = std::function<bool(CKelvadApp& app)>;
    void SetShutDownDialogFactory(ShutDownDialogFactory factory) {
        m_shutDownDialogFactory = std::move(factory);
    }
    const ShutDownDialogFactory& GetShutDownDialogFactory() const {
        return m_shutDownDialogFactory;
    }

    // -- Tools commands, link targets, the problem guide and the internet services
    //    (ToolsCommands.cpp, LinkTargets.cpp, ProblemGuideServices.cpp) --
    // The analysis, statistics, skin, slideshow and cover-editor commands; false for others.
    bool OnToolsCommand(int command);
    // The skin selection dialog where skins exist; its answer, false without skins.
    bool ShowSkinSelection();
    void SetToolsDialogs(SToolsDialogs dialogs) { m_toolsDialogs = std::move(dialogs); }
    // The dialogs installed so far, for a subsystem that adds its own.
    SToolsDialogs& GetToolsDialogs() { return m_toolsDialogs; }
    // The internet services' address of a link target with its parameter; empty without one.
    vanto::String MakeLinkTarget(const vanto::String& target, const vanto::String& parameter);
    vanto::String MakeLinkTargetSimple(const vanto::String& target);
    // Opens the address of the target on the desktop, only when it is an http or https address
    // with a host; false when it is not opened.
    bool OpenLinkTarget(const vanto::String& target, const vanto::String& parameter);
    bool OpenLinkTargetSimple(const vanto::String& target);
    // The guide's page of a topic (0..15; others: the contents); false without effect when
    // "General"/"ShowProblemGuide" is 0.
    bool ShowProblemGuideTopic(std::int32_t topic);
    // The renderer of the guide's page of the last write's errors.
    void SetProblemGuideRenderer(ProblemGuideRenderer renderer) {
        m_problemGuideRenderer = std::move(renderer);
    }
    const std::u16string& GetProblemPageText() const { return m_problemPageText; }
    // The helper is made once, when the main window opens, and set up at once.
    CZubInetHelper& CreateInetHelper(wxWindow* mainWindow);
    CZubInetHelper* GetInetHelper() const { return m_inetHelper.get(); }
    // "Buy new blank discs online" (command 32795).
    void OnBuyRecordables();
    // The about box's credits of the outside components built into the program
    // (KelvadAppCredits.cpp); "%LONGAPPNAME%" is left for the caller.
    vanto::String GetCreditsText() const;
    // The about box's text (KelvadAppAbout.cpp): the product line with the copyright notice and
    // the maker's web address (setting "General"/"CompanyWebAddress"), the credit paragraphs,
    // every placeholder expanded.
    vanto::String GetAboutText();
    // Runs the about box over the parent (none: on its own) until it is closed.
    void ShowAboutBox(wxWindow* parent);
    // -- Errors, crash and problem reports (ErrorReporting.cpp, ProblemReporting.cpp) --
    // A caught error into the run report; fatal: the user is told that the program closes and
    // the problem report is made (the caller ends the program).
    void ReportException(vanto::CException exception, bool fatal);
    void ReportError(const std::string& text, bool fatal);
    // "exception in kelvatu:" and the text as errors, then the run report into a new crash
    // report of the log folder.
    void RecordEscapedException(const std::string& text);
    void RecordEscapedException(const std::u16string& text);
    // Runs the main window's modal loop; an exception that leaves it is recorded as an escaped
    // one and thrown on unchanged.
    void RunModalGuarded(const std::function<void()>& modalRun);
    // The run report with the system, processes, module logs and used features, written to a
    // temporary report file (askUser: a yes/no question first). Nothing is sent: the program
    // has no internet-services binding.
    void OfferProblemReport(bool consultSupport, bool askUser, bool attachCrashFiles,
                            bool attachModuleLogs, const std::u16string& firstText,
                            const std::u16string& secondText);
    void ReportSystemInfo();
    void ReportProcesses();
    void ReportLogFiles();
    void ReportUsedFeatures();
    // The path of the last problem report written in this run (empty: none).
    const std::string& GetLastProblemReport() const { return m_lastProblemReport; }

    // -- Audio device (AudioCheck.cpp) --
    // The start's probe; false only ends nothing (the start goes on).
    bool CheckAudioAdapter();
    // Whether the start found an audio device; when not and quiet is false, the user is told.
    bool CheckAudioDevice(bool quiet);
    void ShowNoAudioDeviceMessage();
    // The start replaced a requested video project by a data disc for want of a device.
    bool IsVideoRequestReplaced() const { return m_videoRequestReplaced; }
    bool HasAudioFeatures() const;

    // -- Jobs of several discs (MultiDiscTexts.cpp) --
    std::int32_t GetCurrentDiscIndex() const override { return m_project.discCurrent; }
    std::int32_t GetTotalDiscCount() const override { return m_project.discTotal; }
    std::int32_t GetNextDiscNumber() const { return m_project.discNext; }
    std::int32_t GetCopyCount() const override { return m_project.discTotal; }
    void SetCopyCount(std::int32_t count) override { m_project.discTotal = count; }
    std::int32_t GetCopiesWritten() const override { return m_project.copiesWritten; }
    // The write pages count each copy written; cleared with the disc counters.
    void SetCopiesWritten(std::int32_t count) { m_project.copiesWritten = count; }
    // The restore's disc reader while a restore runs (none: the counters stay).
    void SetRestoreReader(std::shared_ptr<IRestoreDiscReader> reader) {
        m_restoreReader = std::move(reader);
    }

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
    // The project dialogs; tests answer them with a path.
    virtual std::u16string RunOpenProjectDialog(const kelvat::SFileRequest& request);
    virtual std::u16string RunSaveProjectDialog(const kelvat::SFileRequest& request);
    // The module a kind names, from the factory its subsystem registered (null: none).
    virtual std::shared_ptr<IModuleManager> MakeModuleManager(std::int32_t kind);
    // The audio output the start probes: the media system's, its silent one when no real one
    // qualifies; tests give their own.
    virtual vanto::P<vanto::media::IAudioOutDevice> GetAudioOutputDevice();

private:
    // Start steps (GuiStart.cpp).
    bool StartTick();
    bool RegisterImageLoaders();
    bool RegisterFontFactory();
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
    bool CreateSkinManager();
    bool MakeMainWindow();
    // The jump list for "twjumplist" (KelvadAppDesktop.cpp).
    bool UpdateJumpList();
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
    bool ReleaseSkinManager();
    bool ReleasePageFlows();
    bool DestroyMainWindow();

    void OnSkinPackageOpened(CAppMessageEvent& event);
    // Shown when the start cannot make or set up the engine manager.
    bool FailEngineManager();

    // The support services reach the application through m_services; the report is theirs to
    // fill from any thread.
    CSessionReport m_sessionReport;
    CKelvadAppServices m_services{*this};
    // The file dialogs reach the application through m_fileDialogs, the main program's free
    // helpers through m_utilHost.
    CKelvadFileDialogHost m_fileDialogs{*this};
    CKelvadUtilHost m_utilHost{*this};
    // The common dialogs and the shell views reach the control skin through m_dialogSkinHost,
    // the medium information panel the disc names and the engine through m_mediaInfoHost.
    CKelvadDialogSkinHost m_dialogSkinHost{*this};
    CKelvadMediaInfoHost m_mediaInfoHost{*this};
    // The skins reach the application through m_skinHost.
    CKelvadSkinHost m_skinHost{*this};
    std::unique_ptr<CSkinManager> m_skinManager;
    // The skinned controls reach the skin manager through m_controlsHost while it lives.
    std::unique_ptr<IControlsHost> m_controlsHost;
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
    // The converting populator refers to the settings and is released before them.
    std::unique_ptr<vorx::IMultiFormatSettings> m_multiFormatSettings;
    vorx::Ref<vorx::IPopulateDirectory> m_audioConverterPopulator;
    vorx::Ref<vorx::IManager> m_engineManager;
    // Released before the engine manager: it holds the engine's audio project.
    std::unique_ptr<IPrjPlaylistHost> m_prjPlaylistHost;
    std::unique_ptr<CPrjPlaylist> m_prjPlaylist;
    // Holds the disc it is bound to: released before the engine manager too.
    std::unique_ptr<CRipAudioContext> m_ripAudioContext;
    std::unique_ptr<CBackupMetaInfoStore> m_backupMetaInfoStore;
    // Holds the engine's manager while a backup is open: released before it.
    std::unique_ptr<CRestoreBackupManager> m_restoreBackupManager;
    // The engine's feedback sink (a CFeedback_Impl) and its host, from the engine manager's
    // start step to its release.
    std::shared_ptr<IFeedbackHost> m_feedbackHost;
    vorx::Ref<vorx::IFeedback> m_feedbackSink;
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
    MainWindowFactory m_mainWindowFactory;
    IMainPageHost* m_mainWindowHost = nullptr;
    std::uint32_t m_driveDetectionMs = 0;
    std::int32_t m_driveEnumerationResult = 0;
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
    std::set<std::int32_t> m_preselectedTypes;

    // Writing.
    bool CreateEngineWriter();
    bool ReleaseEngineWriter();
    vorx::Ref<vorx::IWriter> m_engineWriter;
    OptionsFilterProviderFactory m_optionsFilterProviderFactory;
    NodeStateManagerFactory m_nodeStateManagerFactory;
    LoadedProjectCheck m_loadedProjectCheck;
    vorx::Ref<vorx::IOptionsFilterProvider> m_optionsFilterProvider;
    SPreparationFlags m_preparation;

    // Queries of pages and modules.
    struct SImageTarget {
        vanto::String address;
        vanto::String localPath;
        vanto::String secondText;
        vanto::String partPath;
    };
    SImageTarget m_imageTarget;
    // Each marked node is held while it is marked.
    std::map<vorx::INode*, std::pair<vorx::Ref<vorx::INode>, std::int32_t>> m_nodeStates;
    vanto::String m_moduleProjectPath;
    vanto::String m_archivePath;
    bool m_moduleHostFlag = false;
    // Movie-disc engine services and the problem guide.
    bool ReleaseMovieDiscLog();
    bool ReleaseProblemGuideWindow();
    bool m_hardwareCodecsApplied = false;
    vanto::P<vanto::ILog> m_movieDiscLog;
    CProblemGuideHolder m_problemGuide;
    ProblemGuideWindowFactory m_problemGuideWindowFactory;
    std::unique_ptr<IProblemGuideWindow> m_problemGuideWindow;
    // Projects (task commands, project start, page flows, engine projects, lifetime).
    IMainPageHost* m_pageHost = nullptr;
    CPageFactoryRegistry m_pageFactories;
    std::map<std::int32_t, std::shared_ptr<IDocumentManager>> m_docManagers;
    std::map<std::int32_t, std::shared_ptr<IProjectManager>> m_projManagers;
    std::map<std::int32_t, std::shared_ptr<kelvat::IWxProjectManager>> m_wxManagers;
    std::shared_ptr<IDocumentManager> m_docManager;
    std::shared_ptr<IProjectManager> m_projManager;
    std::shared_ptr<kelvat::IWxProjectManager> m_wxManager;
    SProjectState m_project;
    STaskRequest m_pendingRequest;
    bool m_fileStartHandled = false;
    // The command line's request starts once per run.
    bool m_commandLineStarted = false;
    std::int32_t m_driveEnumerations = 0;
    std::unique_ptr<CPageFlows> m_flows;

    vorx::Ref<vorx::IProject> MakeEngineProject(EngineProjectKind kind) const;
    void MakeImageCreator();
    std::int32_t TypeOfLoadedProject(vorx::Ref<vorx::IProject>& project, std::int32_t type);
    std::optional<bool> StartFromFile(std::int32_t& type, std::int32_t& param);
    bool FinishStart(std::int32_t param, int firstShown, int resumePage);
    void CreateImageFromProject();
    void ShowTaskNotAvailable();
    // The handlers of the start messages 1241 and 1242.
    void RegisterProjectMessages();
    // Registers the backup task's manager under project type 15 (KelvadAppBackup.cpp).
    void InstallBackupManager();
    // Makes the restore manager and registers its project manager under type 16
    // (KelvadAppRestore.cpp).
    void InstallRestoreManager();

    // Project files, autosave, modules, graphics, embedded wx and video analysis.
    static kelvat::SFileType ProjectFileType();
    std::vector<kelvat::SFileType> BuildOpenFileTypes();
    bool CurrentPageMaySave();
    bool PrepareSave();
    void SavedProject(bool saved);
    bool SaveEngineProject(const std::string& url);
    vorx::Ref<vorx::IMultiUrlSerializer> GetProjectSerializer() const;
    bool StartModuleFile(std::int32_t type, vanto::String& storedPath, const std::string& path);
    std::vector<std::string> DecodableAudioExtensions() const;
    // The extensions of the playlist types (with playlists asked for and feature 27 on).
    std::vector<std::string> PlaylistExtensions(bool withPlaylists) const;
    // Tear-down steps: the autosave folder is emptied at a normal end; the modules made on
    // demand go.
    bool ClearAutoSaveFolderStep();
    bool ReleaseModules();
    // The handler of the open message 1243.
    void RegisterProjectFileMessages();
    // Save, save as and autosave run one at a time.
    std::recursive_mutex m_projectLock;
    bool m_graphicsLoaded = false;
    bool m_checkingGraphics = false;
    vanto::P<kelvat::CWxApp> m_wxApp;
    std::unique_ptr<CMovieDiscGraphicsSettings> m_movieDiscGraphics;
    std::string m_desktopOpener = "xdg-open";
    std::unique_ptr<CHelpTopics> m_helpTopics;
    std::function<vanto::String(const vanto::String&)> m_linkResolver;

    // After-write actions: the sound player, made on first use, released with the object.
    std::function<std::unique_ptr<IAudioPlayer>()> m_audioPlayerFactory;
    std::unique_ptr<IAudioPlayer> m_audioPlayer;
    ShutDownDialogFactory m_shutDownDialogFactory;
    bool ReleaseAudioPlayer();
    // Tools, problem guide and internet services.
    SToolsDialogs m_toolsDialogs;
    ProblemGuideRenderer m_problemGuideRenderer;
    std::u16string m_problemPageText;
    std::unique_ptr<CZubInetHelper> m_inetHelper;
    bool ReleaseInetHelper();
    // Error reports, audio check and jobs of several discs.
    void ReportFatalError();
    SMultiDiscView MultiDiscView();
    bool AdvanceManagedDisc(IMultiDiscManager& manager, std::int32_t step);
    std::string m_lastProblemReport;
    bool m_audioDevicePresent = false;
    bool m_videoRequestReplaced = false;
    std::shared_ptr<IRestoreDiscReader> m_restoreReader;

public:
    // -- Services of the page callbacks: continuing a disc, the start and continue callbacks,
    //    the managers' projects, the write preparation (ProjectCallbackServices.cpp) --
    // The open project continues a disc (a continue task, or a project file based on a disc)
    // and the disc's contents were not imported into it yet.
    bool IsContinueRequested() const;
    // Imports the contents of the disc to continue into the project, once per project; when
    // the disc cannot be continued the main window goes back to its first page once the
    // current page change is done. ask is handed to the disc's preparation.
    void ContinueDiscProject(bool ask);
    // Closes the open engine project and makes it again, keeping the project type, the start
    // mode and the project's file; a disc to continue is imported again.
    void RecreateEngineProject();
    // Every page of the main window with the continue callback gets the start callback; the
    // project is one started new.
    void SwitchToStartCallbacks();
    // The project and disc-image creator of the provider become the application's (the
    // previous ones are released).
    void UseProjectAndImageCreator(IProjectAndDiscImageCreatorProvider& provider);
    // The same with a manager's pair; false (nothing changed) for a manager that offers none.
    bool UseProjectAndImageCreatorOf(IProjectManager& manager);
    // The volume the project is written through, and a fresh preparation of the data write
    // (the preparation steps run again, the writer forgets an earlier image).
    void CreateWriteVolume(std::int32_t mode) { PrepareDataVolume(mode); }
    void PrepareDataWrite();
    // The project managers of the VIDEO_TS (14) and BDMV (27) folder types.
    std::shared_ptr<IProjectManager> GetVideoTSManager() const { return FindProjectManager(14); }
    std::shared_ptr<IProjectManager> GetBdmvManager() const { return FindProjectManager(27); }
    // Sets up the project that makes a disc image: its engine project and image creator, and
    // the source disc when the project reads one; false while it is not ready.
    bool PrepareDiscImageProject();
    // The "New Project" command (1016): posts the start request unless one is on its way.
    void OnNewProjectCommand();

private:
    // The continue request of the open project: armed when its flow starts, spent by the
    // import.
    struct SContinueRequest {
        bool requested = false;
        bool imported = false;
    };
    SContinueRequest m_continueRequest;
};
