#pragma once
// The application's binding to the disc-writing component: its entry points bound by name
// from the component's name table and checked, the default capacities of the disc types, the
// defaults registered with a new engine manager, and the small disc-type operations the
// application answers from them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vorx/EngineDefaults.h"
#include "vorx/EntryPoints.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"

// The component's entry points, one member per exported name, in the order of resolution.
// Empty until bound; never reset afterwards.
struct EngineEntryPoints {
    decltype(&VORX_CreateManager) CreateManager = nullptr;
    decltype(&VORX_CreateManagerEx) CreateManagerEx = nullptr;
    decltype(&VORX_CreateIsoFilesystem) CreateIsoFilesystem = nullptr;
    decltype(&VORX_CreatePopulateDirectory) CreatePopulateDirectory = nullptr;
    decltype(&VORX_CreateSearchDirectory) CreateSearchDirectory = nullptr;
    decltype(&VORX_GetMan) GetMan = nullptr;
    decltype(&VORX_Project_GetGlobalDiscImageCreatorFactory)
        Project_GetGlobalDiscImageCreatorFactory = nullptr;
    decltype(&VORX_Project_CreateDataProject) Project_CreateDataProject = nullptr;
    decltype(&VORX_Project_GetGlobalMultiURLSerializer) Project_GetGlobalMultiURLSerializer =
        nullptr;
    decltype(&VORX_Audio_SetManager) Audio_SetManager = nullptr;
    decltype(&VORX_Audio_RegisterFilterPlugin) Audio_RegisterFilterPlugin = nullptr;
    decltype(&VORX_Project_CreateSessionedDiscImageWriter) Project_CreateSessionedDiscImageWriter =
        nullptr;
    decltype(&VORX_Project_GetMultiFactory) Project_GetMultiFactory = nullptr;
    decltype(&VORX_Audio_CreateAudioCDDiscImageCreatorFactory)
        Audio_CreateAudioCDDiscImageCreatorFactory = nullptr;
    decltype(&VORX_Project_SetManager) Project_SetManager = nullptr;
    decltype(&VORX_CreateIsoFilesystemEnumerator) CreateIsoFilesystemEnumerator = nullptr;
    decltype(&VORX_Audio_LoadDefaultPlugins) Audio_LoadDefaultPlugins = nullptr;
    decltype(&VORX_CreateMSISODiscImageCreatorFactory) CreateMSISODiscImageCreatorFactory = nullptr;
    decltype(&VORX_Project_CreateAudioProject) Project_CreateAudioProject = nullptr;
    decltype(&VORX_Project_CreateCopyProject) Project_CreateCopyProject = nullptr;
    decltype(&VORX_Project_CreateDiscImageProject) Project_CreateDiscImageProject = nullptr;
    decltype(&VORX_Audio_EnumSupportedAudioDecodingFileFormats)
        Audio_EnumSupportedAudioDecodingFileFormats = nullptr;
    decltype(&VORX_Audio_GetMediaSourceInfo) Audio_GetMediaSourceInfo = nullptr;
    decltype(&VORX_Audio_CreateConstFormatSoundStream) Audio_CreateConstFormatSoundStream = nullptr;
    decltype(&VORX_Audio_CreateTrackFilter) Audio_CreateTrackFilter = nullptr;
    decltype(&VORX_Project_CreateDumpDiscImageProject) Project_CreateDumpDiscImageProject = nullptr;
    decltype(&VORX_Project_CreateDumpDiscImageProjectFactory)
        Project_CreateDumpDiscImageProjectFactory = nullptr;
    decltype(&VORX_Project_CreateNodeSourceChecker) Project_CreateNodeSourceChecker = nullptr;
    decltype(&VORX_Project_CreateFolderPopulator) Project_CreateFolderPopulator = nullptr;
    decltype(&VORX_CreateNameConverterStandard) CreateNameConverterStandard = nullptr;
    decltype(&VORX_Video_SetManager) Video_SetManager = nullptr;
    decltype(&VORX_Video_GetSimpleVideoSourceInfo) Video_GetSimpleVideoSourceInfo = nullptr;
    decltype(&VORX_Video_CreateVideoCDDiscImageCreatorFactory)
        Video_CreateVideoCDDiscImageCreatorFactory = nullptr;
    decltype(&VORX_Video_EnumSupportedVideoCDFileFormats) Video_EnumSupportedVideoCDFileFormats =
        nullptr;
    decltype(&VORX_Project_CreateSimpleVideoProject) Project_CreateSimpleVideoProject = nullptr;
    decltype(&VORX_Video_CreateVideoCDSourceAnalyzer) Video_CreateVideoCDSourceAnalyzer = nullptr;
    decltype(&VORX_Audio_RegisterSourceStreamFactory) Audio_RegisterSourceStreamFactory = nullptr;
    decltype(&VORX_Project_CreateOptions) Project_CreateOptions = nullptr;
    decltype(&VORX_IsDiscTypeRewriteable) IsDiscTypeRewriteable = nullptr;
    decltype(&VORX_GetDiscTypeCategory) GetDiscTypeCategory = nullptr;
    decltype(&VORX_GetIntFromDiscTypeCategory) GetIntFromDiscTypeCategory = nullptr;
    decltype(&VORX_GetIntFromDiscType) GetIntFromDiscType = nullptr;
    decltype(&VORX_GetStringFromDiscType) GetStringFromDiscType = nullptr;
    decltype(&VORX_IsDiscTypeWriteable) IsDiscTypeWriteable = nullptr;
    decltype(&VORX_KBSSpeedToXSpeed) KBSSpeedToXSpeed = nullptr;
    decltype(&VORX_GetMaximumDiscCapacity) GetMaximumDiscCapacity = nullptr;
    decltype(&VORX_CanDiscTypeBeFinalized) CanDiscTypeBeFinalized = nullptr;
    decltype(&VORX_IsDiscTypeEraseable) IsDiscTypeEraseable = nullptr;
    decltype(&VORX_Project_CreateBuildOptionsFilter) Project_CreateBuildOptionsFilter = nullptr;
    decltype(&VORX_Project_CreateOptionsFilterChain) Project_CreateOptionsFilterChain = nullptr;
    decltype(&VORX_GetPrimaryDiscType) GetPrimaryDiscType = nullptr;
    decltype(&VORX_EnumDiscCapacities) EnumDiscCapacities = nullptr;
    decltype(&VORX_Project_CreateOptionsFilterProviderAndListener)
        Project_CreateOptionsFilterProviderAndListener = nullptr;
    decltype(&VORX_GetLastError) GetLastError = nullptr;
    decltype(&VORX_ClearDiscCacheByDrive) ClearDiscCacheByDrive = nullptr;
    decltype(&VORX_GetDefaultStatusDevice) GetDefaultStatusDevice = nullptr;
    decltype(&VORX_SetLastError) SetLastError = nullptr;
    decltype(&VORX_CreateBuffer) CreateBuffer = nullptr;
    decltype(&VORX_GetMaximumFileSize) GetMaximumFileSize = nullptr;
    decltype(&VORX_CreateFilesystemCopy) CreateFilesystemCopy = nullptr;
    decltype(&VORX_GetXMLFromMessageID) GetXMLFromMessageID = nullptr;
};

// Binds and checks the component's entry points once at start, keeps the default capacities
// of disc types 0-19 and the engine objects the application registers with a new manager.
// Owned by the application object; bound on the GUI thread before other threads exist, then
// read-only (the entry points may be called from any thread). Raises nothing.
class CEngineBinding {
public:
    // The component's library name, as the messages name it.
    static constexpr const char* kEngineName = "vorx.dll";

    // Lets the engine fill the component's name table (vorx::engine::install), then resolves
    // every name of the binding from table, in order, and checks them: either
    // CreateManager or CreateManagerEx may be missing, every other name is required. On
    // success fills the default capacities and answers true; on failure answers false with the
    // missing names in MissingNames (the members bound so far stay bound).
    bool Bind(std::span<const vorx::ExportedName> table = vorx::exportedNames());
    bool IsBound() const { return m_bound; }
    const EngineEntryPoints& Entries() const { return m_entries; }
    const std::vector<std::string>& MissingNames() const { return m_missing; }
    // "Could not load vorx.dll - maybe old version?" in the current language: what the start
    // shows when Bind fails.
    static vanto::String OldVersionMessage();

    // A new engine manager: CreateManagerEx with the folder service when bound, else
    // CreateManager. False when the engine refuses.
    bool CreateManager(vorx::IInterface* folderManager, vorx::Ref<vorx::IManager>& out) const;

    // Registers the program's defaults with a new manager (file-system enumerator, creator
    // factories, area managers, default plug-ins from appFolder) and keeps what the
    // application holds; false at the first step that fails.
    bool RegisterEngineDefaults(vorx::IManager* manager, const vanto::String& appFolder);
    // What RegisterEngineDefaults kept (empty before).
    const vorx::Ref<vorx::IFolderEnumeratorFactory>& FolderEnumeratorFactory() const {
        return m_folderEnumeratorFactory;
    }
    const vorx::Ref<vorx::IPluginRegistry>& PluginRegistry() const { return m_pluginRegistry; }
    const vorx::Ref<vorx::IDiscImageCreatorFactory>& GlobalDiscImageCreatorFactory() const {
        return m_globalCreatorFactory;
    }
    const vorx::Ref<vorx::IMultiFactory>& MultiFactory() const { return m_multiFactory; }
    const vorx::Ref<vorx::ISessionedDiscImageWriter>& DiscImageWriter() const {
        return m_discImageWriter;
    }
    // Drops the objects RegisterEngineDefaults kept (the tear-down's engine release).
    void ReleaseEngineDefaults();

    // The engine's maximum capacity of the type without a size hint when the engine calls it
    // writeable, else 0 (in 2048-byte sectors); 0 outside 0-19.
    uint64_t DefaultCapacity(int32_t type) const;
    // Capacity in bytes: 0 for a type the engine cannot write; for a hint above 0 the engine's
    // capacity for hint / 2048 sectors, else the default capacity; sectors times 2048.
    int64_t GetMaximumDiscCapacity(int32_t type, int64_t hintBytes) const;
    // The same in sectors, the hint in sectors (negative: none).
    int64_t GetMaximumDiscCapacitySectors(int32_t type, int64_t hintSectors) const;
    // The size class of a size in bytes on the type's medium: 0 CD; 1 DVD, 3 DVD larger than
    // a DVD-R; 4-7 Blu-ray of one to four layers; -1 for another category. Only a larger size
    // moves up a class.
    int32_t GetDiscSizeClass(int32_t type, int64_t sizeBytes) const;
    // The writeable CD, DVD and Blu-ray types in display order (out is emptied first).
    void GetWriteableDiscTypes(std::vector<int32_t>& out) const;

private:
    void InitDefaultCapacities();

    EngineEntryPoints m_entries;
    bool m_bound = false;
    std::vector<std::string> m_missing;
    std::array<uint64_t, 20> m_defaultCapacities{};

    vorx::Ref<vorx::IFolderEnumeratorFactory> m_folderEnumeratorFactory;
    vorx::Ref<vorx::IPluginRegistry> m_pluginRegistry;
    vorx::Ref<vorx::IDiscImageCreatorFactory> m_globalCreatorFactory;
    vorx::Ref<vorx::IMultiFactory> m_multiFactory;
    vorx::Ref<vorx::ISessionedDiscImageWriter> m_discImageWriter;
};
