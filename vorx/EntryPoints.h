#pragma once
// The component's exported entry points and its name table. A host binds the entry points by
// name from the table (exportedNames) and checks that the ones it needs are there; the table
// is the list of what this build of the component offers. Entry points that this build does
// not carry out yet are still exported: they leave the calling thread's last error at
// kErrorNotAvailable and answer failure (false, none, 0 or -1).

#include <cstdint>
#include <span>
#include <string_view>

#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/NameConverter.h"
#include "vorx/Properties.h"
#include "vorx/SoundStream.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorx {

// The calling thread's last error after an entry point this build does not carry out.
inline constexpr int32_t kErrorNotAvailable = -1100;

// The text of an error code of the entry points ("" for a code they do not set).
const char* entryPointErrorText(int32_t code);

// Any entry point; cast to its own type (the types below) before the call.
using EntryPoint = void (*)();

struct ExportedName {
    const char* name;
    EntryPoint address;
};

// The component's name table, in the order in which a host resolves the names.
std::span<const ExportedName> exportedNames();
// The entry points linked by name at build time (VORX_Audio_CreateCDAudioStream), which the
// table above leaves out; setExportedName installs the engine's code for them too.
std::span<const ExportedName> linkedNames();
// The address of the exported name in table (exact spelling), none when absent.
EntryPoint findExportedName(std::span<const ExportedName> table, std::string_view name);
// Puts address in the place of the table's entry point called name: the engine library fills
// the entries it carries out at its start (vorx/engine/Install.h), before a host binds the
// names. False for a name the table does not hold or for no address.
bool setExportedName(std::string_view name, EntryPoint address);

// The managers the areas of the component work for, with a reference (none until set).
Ref<IManager> projectAreaManager();
Ref<IManager> audioAreaManager();
Ref<IManager> videoAreaManager();

}  // namespace vorx

// The entry points. Interface ids are the component's; "out" receives a new reference.
extern "C" {
bool VORX_CreateManager(int32_t id, vorx::IManager** out);
bool VORX_CreateManagerEx(int32_t id, vorx::IManager** out, vorx::IInterface* folderManager);
vorx::IInterface* VORX_CreateIsoFilesystem(vorx::IManager* manager);
vorx::IPopulateDirectory* VORX_CreatePopulateDirectory(vorx::IManager* manager);
vorx::ISearchDirectory* VORX_CreateSearchDirectory(vorx::IManager* manager);
vorx::IManager* VORX_GetMan();
bool VORX_Project_GetGlobalDiscImageCreatorFactory(int32_t id,
                                                   vorx::IDiscImageCreatorFactory** out);
bool VORX_Project_CreateDataProject(int32_t id, vorx::IInterface** out);
bool VORX_Project_GetGlobalMultiURLSerializer(int32_t id, vorx::IMultiUrlSerializer** out);
void VORX_Audio_SetManager(vorx::IManager* manager);
bool VORX_Audio_RegisterFilterPlugin(vorx::IInterface* filter);
bool VORX_Project_CreateSessionedDiscImageWriter(int32_t id, vorx::ISessionedDiscImageWriter** out);
vorx::IMultiFactory* VORX_Project_GetMultiFactory();
vorx::IDiscImageCreatorFactory* VORX_Audio_CreateAudioCDDiscImageCreatorFactory();
void VORX_Project_SetManager(vorx::IManager* manager);
vorx::IFilesystemEnumerator* VORX_CreateIsoFilesystemEnumerator(vorx::IManager* manager,
                                                                int32_t sourceKinds);
bool VORX_Audio_LoadDefaultPlugins(vorx::IString* folder);
vorx::IDiscImageCreatorFactory* VORX_CreateMSISODiscImageCreatorFactory();
bool VORX_Project_CreateAudioProject(int32_t id, vorx::IInterface** out);
bool VORX_Project_CreateCopyProject(int32_t id, vorx::IInterface** out);
bool VORX_Project_CreateDiscImageProject(int32_t id, vorx::IInterface** out);
vorx::IEnum* VORX_Audio_EnumSupportedAudioDecodingFileFormats();
vorx::IInterface* VORX_Audio_GetMediaSourceInfo(vorx::IInterface* source, int32_t flags);
vorx::ISoundStream* VORX_Audio_CreateConstFormatSoundStream(vorx::IInterface* url,
                                                            const vorx::SoundFormatRecord* format,
                                                            int32_t reserved1, int32_t reserved2);
vorx::IReadStream* VORX_Audio_CreateCDAudioStream(vorx::IInterface* url, int32_t option);
vorx::IInterface* VORX_Audio_CreateTrackFilter(const char* kind, int32_t id);
bool VORX_Project_CreateDumpDiscImageProject(int32_t id, vorx::IInterface** out);
vorx::IInterface* VORX_Project_CreateDumpDiscImageProjectFactory();
bool VORX_Project_CreateNodeSourceChecker(int32_t id, vorx::IInterface** out);
bool VORX_Project_CreateFolderPopulator(vorx::INameConverter* converter, int32_t id,
                                        vorx::IInterface** out);
vorx::INameConverter* VORX_CreateNameConverterStandard(int32_t kind);
void VORX_Video_SetManager(vorx::IManager* manager);
vorx::IInterface* VORX_Video_GetSimpleVideoSourceInfo(vorx::IInterface* source);
vorx::IDiscImageCreatorFactory* VORX_Video_CreateVideoCDDiscImageCreatorFactory();
vorx::IEnum* VORX_Video_EnumSupportedVideoCDFileFormats();
bool VORX_Project_CreateSimpleVideoProject(int32_t id, vorx::IInterface** out);
vorx::IInterface* VORX_Video_CreateVideoCDSourceAnalyzer();
bool VORX_Audio_RegisterSourceStreamFactory(vorx::IInterface* factory);
bool VORX_Project_CreateOptions(int32_t id, vorx::IOptions** out);
bool VORX_IsDiscTypeRewriteable(int32_t type);
int32_t VORX_GetDiscTypeCategory(int32_t type);
int32_t VORX_GetIntFromDiscTypeCategory(vorx::IString* name);
int32_t VORX_GetIntFromDiscType(vorx::IString* name);
vorx::IString* VORX_GetStringFromDiscType(int32_t type);
bool VORX_IsDiscTypeWriteable(int32_t type);
double VORX_KBSSpeedToXSpeed(double speedKBs, int32_t type);
int64_t VORX_GetMaximumDiscCapacity(int32_t type, int64_t hintSectors);
bool VORX_CanDiscTypeBeFinalized(int32_t type);
bool VORX_IsDiscTypeEraseable(int32_t type);
bool VORX_Project_CreateBuildOptionsFilter(int32_t id, vorx::IInterface** out);
bool VORX_Project_CreateOptionsFilterChain(int32_t id, vorx::IInterface** out);
int32_t VORX_GetPrimaryDiscType(int32_t type);
vorx::IEnum* VORX_EnumDiscCapacities(int32_t type);
bool VORX_Project_CreateOptionsFilterProviderAndListener(int32_t id, vorx::IInterface** out);
int32_t VORX_GetLastError();
void VORX_ClearDiscCacheByDrive(vorx::IInterface* drive);
vorx::IInterface* VORX_GetDefaultStatusDevice();
void VORX_SetLastError(int32_t code);
vorx::IScratchBuffer* VORX_CreateBuffer(uint32_t size);
// The largest file the volume at location (a path or "file://" locator, of a file that may not
// exist yet) can hold; -1 when there is no limit.
int64_t VORX_GetMaximumFileSize(vorx::IString* location);
vorx::IInterface* VORX_CreateFilesystemCopy(vorx::IInterface* source, vorx::IInterface* target);
vorx::IInterface* VORX_GetXMLFromMessageID(int32_t messageId, vorx::IProperties* values);
}
