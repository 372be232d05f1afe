#include "vorx/EntryPoints.h"

#include <cstring>
#include <mutex>

#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"

namespace vorx {
namespace {

// Entry points this build does not carry out yet: the thread's last error says so.
void notAvailable() {
    setThreadLastError(kErrorNotAvailable, nullptr);
}

template <class T>
bool refuse(T** out) {
    if (out) {
        *out = nullptr;
    }
    notAvailable();
    return false;
}

// The manager each area of the component works for.
struct AreaManagers {
    std::mutex lock;
    Ref<IManager> project;
    Ref<IManager> audio;
    Ref<IManager> video;
};

AreaManagers& areas() {
    static AreaManagers managers;
    return managers;
}

void setArea(Ref<IManager> AreaManagers::*area, IManager* manager) {
    Ref<IManager> kept = Ref<IManager>::share(manager);
    AreaManagers& a = areas();
    std::lock_guard guard(a.lock);
    std::swap(a.*area, kept);
}

Ref<IManager> getArea(Ref<IManager> AreaManagers::*area) {
    AreaManagers& a = areas();
    std::lock_guard guard(a.lock);
    return a.*area;
}

// The plug-in registry of the audio area's manager, none before Audio_SetManager.
CPluginRegistry* audioPlugins(Ref<IInterface>& holder) {
    const Ref<IManager> manager = getArea(&AreaManagers::audio);
    holder = query<IInterface>(manager.get(), kIdPluginRegistry);
    return holder ? dynamic_cast<CPluginRegistry*>(holder.get()) : nullptr;
}

// A category or type name given as an engine text, compared exactly.
bool sameName(IString* name, const char* known) {
    return name && name->GetText() && std::strcmp(name->GetText(), known) == 0;
}

template <class F>
EntryPoint entry(F* f) {
    return reinterpret_cast<EntryPoint>(f);
}

#define VORX_ENTRY(name)    \
    ExportedName {          \
#name, entry(&name) \
    }

ExportedName kExportedNames[] = {
    VORX_ENTRY(VORX_CreateManager),
    VORX_ENTRY(VORX_CreateManagerEx),
    VORX_ENTRY(VORX_CreateIsoFilesystem),
    VORX_ENTRY(VORX_CreatePopulateDirectory),
    VORX_ENTRY(VORX_CreateSearchDirectory),
    VORX_ENTRY(VORX_GetMan),
    VORX_ENTRY(VORX_Project_GetGlobalDiscImageCreatorFactory),
    VORX_ENTRY(VORX_Project_CreateDataProject),
    VORX_ENTRY(VORX_Project_GetGlobalMultiURLSerializer),
    VORX_ENTRY(VORX_Audio_SetManager),
    VORX_ENTRY(VORX_Audio_RegisterFilterPlugin),
    VORX_ENTRY(VORX_Project_CreateSessionedDiscImageWriter),
    VORX_ENTRY(VORX_Project_GetMultiFactory),
    VORX_ENTRY(VORX_Audio_CreateAudioCDDiscImageCreatorFactory),
    VORX_ENTRY(VORX_Project_SetManager),
    VORX_ENTRY(VORX_CreateIsoFilesystemEnumerator),
    VORX_ENTRY(VORX_Audio_LoadDefaultPlugins),
    VORX_ENTRY(VORX_CreateMSISODiscImageCreatorFactory),
    VORX_ENTRY(VORX_Project_CreateAudioProject),
    VORX_ENTRY(VORX_Project_CreateCopyProject),
    VORX_ENTRY(VORX_Project_CreateDiscImageProject),
    VORX_ENTRY(VORX_Audio_EnumSupportedAudioDecodingFileFormats),
    VORX_ENTRY(VORX_Audio_GetMediaSourceInfo),
    VORX_ENTRY(VORX_Audio_CreateConstFormatSoundStream),
    VORX_ENTRY(VORX_Audio_CreateTrackFilter),
    VORX_ENTRY(VORX_Project_CreateDumpDiscImageProject),
    VORX_ENTRY(VORX_Project_CreateDumpDiscImageProjectFactory),
    VORX_ENTRY(VORX_Project_CreateNodeSourceChecker),
    VORX_ENTRY(VORX_Project_CreateFolderPopulator),
    VORX_ENTRY(VORX_CreateNameConverterStandard),
    VORX_ENTRY(VORX_Video_SetManager),
    VORX_ENTRY(VORX_Video_GetSimpleVideoSourceInfo),
    VORX_ENTRY(VORX_Video_CreateVideoCDDiscImageCreatorFactory),
    VORX_ENTRY(VORX_Video_EnumSupportedVideoCDFileFormats),
    VORX_ENTRY(VORX_Project_CreateSimpleVideoProject),
    VORX_ENTRY(VORX_Video_CreateVideoCDSourceAnalyzer),
    VORX_ENTRY(VORX_Audio_RegisterSourceStreamFactory),
    VORX_ENTRY(VORX_Project_CreateOptions),
    VORX_ENTRY(VORX_IsDiscTypeRewriteable),
    VORX_ENTRY(VORX_GetDiscTypeCategory),
    VORX_ENTRY(VORX_GetIntFromDiscTypeCategory),
    VORX_ENTRY(VORX_GetIntFromDiscType),
    VORX_ENTRY(VORX_GetStringFromDiscType),
    VORX_ENTRY(VORX_IsDiscTypeWriteable),
    VORX_ENTRY(VORX_KBSSpeedToXSpeed),
    VORX_ENTRY(VORX_GetMaximumDiscCapacity),
    VORX_ENTRY(VORX_CanDiscTypeBeFinalized),
    VORX_ENTRY(VORX_IsDiscTypeEraseable),
    VORX_ENTRY(VORX_Project_CreateBuildOptionsFilter),
    VORX_ENTRY(VORX_Project_CreateOptionsFilterChain),
    VORX_ENTRY(VORX_GetPrimaryDiscType),
    VORX_ENTRY(VORX_EnumDiscCapacities),
    VORX_ENTRY(VORX_Project_CreateOptionsFilterProviderAndListener),
    VORX_ENTRY(VORX_GetLastError),
    VORX_ENTRY(VORX_ClearDiscCacheByDrive),
    VORX_ENTRY(VORX_GetDefaultStatusDevice),
    VORX_ENTRY(VORX_SetLastError),
    VORX_ENTRY(VORX_CreateBuffer),
    VORX_ENTRY(VORX_GetMaximumFileSize),
    VORX_ENTRY(VORX_CreateFilesystemCopy),
    VORX_ENTRY(VORX_GetXMLFromMessageID),
};

// Entry points the application links by name at build time instead of binding them from the
// table; the engine installs its code for them the same way.
ExportedName kLinkedNames[] = {
    VORX_ENTRY(VORX_Audio_CreateCDAudioStream),
};

#undef VORX_ENTRY

// The category names VORX_GetIntFromDiscTypeCategory reads.
constexpr const char* kCategoryNames[] = {"CD", "DVD", "BD", "HDDVD"};

}  // namespace

const char* entryPointErrorText(int32_t code) {
    if (code == kErrorNotAvailable) {
        return "The disc-writing engine does not offer this operation in this version.";
    }
    return "";
}

std::span<const ExportedName> exportedNames() {
    return kExportedNames;
}

EntryPoint findExportedName(std::span<const ExportedName> table, std::string_view name) {
    for (const ExportedName& e : table) {
        if (e.name && name == e.name) {
            return e.address;
        }
    }
    return nullptr;
}

std::span<const ExportedName> linkedNames() {
    return kLinkedNames;
}

bool setExportedName(std::string_view name, EntryPoint address) {
    if (!address) {
        return false;
    }
    for (const std::span<ExportedName> table :
         {std::span<ExportedName>(kExportedNames), std::span<ExportedName>(kLinkedNames)}) {
        for (ExportedName& e : table) {
            if (name == e.name) {
                e.address = address;
                return true;
            }
        }
    }
    return false;
}

Ref<IManager> projectAreaManager() {
    return getArea(&AreaManagers::project);
}

Ref<IManager> audioAreaManager() {
    return getArea(&AreaManagers::audio);
}

Ref<IManager> videoAreaManager() {
    return getArea(&AreaManagers::video);
}

}  // namespace vorx

namespace {

// The entry point the table holds for name when the engine put one of its own there, else
// none: the exported C function then forwards to it, so that a direct call and a call bound
// from the table reach the same code.
template <class F>
F installed(std::string_view name, F own) {
    vorx::EntryPoint found = vorx::findExportedName(vorx::exportedNames(), name);
    if (!found) {
        found = vorx::findExportedName(vorx::linkedNames(), name);
    }
    const auto address = reinterpret_cast<F>(found);
    return address != own ? address : nullptr;
}

}  // namespace

using namespace vorx;

extern "C" {

// The manager's interface id asked for by the callers.
static constexpr int32_t kManagerRequest = 1;

bool VORX_CreateManager(int32_t id, IManager** out) {
    return VORX_CreateManagerEx(id, out, nullptr);
}

bool VORX_CreateManagerEx(int32_t id, IManager** out, IInterface* folderManager) {
    if (const auto engine = installed("VORX_CreateManagerEx", &VORX_CreateManagerEx)) {
        return engine(id, out, folderManager);
    }
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kManagerRequest) {
        notAvailable();
        return false;
    }
    *out = createManager(folderManager);
    return true;
}

IInterface* VORX_CreateIsoFilesystem(IManager*) {
    notAvailable();
    return nullptr;
}

// The engine library puts its directory populator here at its start.
IPopulateDirectory* VORX_CreatePopulateDirectory(IManager* manager) {
    if (const auto engine =
            installed("VORX_CreatePopulateDirectory", &VORX_CreatePopulateDirectory)) {
        return engine(manager);
    }
    notAvailable();
    return nullptr;
}

ISearchDirectory* VORX_CreateSearchDirectory(IManager* manager) {
    return makeSearchDirectory(manager);
}

IManager* VORX_GetMan() {
    if (const auto engine = installed("VORX_GetMan", &VORX_GetMan)) {
        return engine();
    }
    return projectAreaManager().detach();
}

bool VORX_Project_GetGlobalDiscImageCreatorFactory(int32_t id, IDiscImageCreatorFactory** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kIdDiscImageCreatorFactory) {
        return false;
    }
    *out = globalDiscImageCreatorFactory();
    return true;
}

bool VORX_Project_CreateDataProject(int32_t, IInterface** out) {
    return refuse(out);
}

bool VORX_Project_GetGlobalMultiURLSerializer(int32_t id, IMultiUrlSerializer** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kIdMultiUrlSerializer) {
        return false;
    }
    *out = globalMultiUrlSerializer();
    return true;
}

void VORX_Audio_SetManager(IManager* manager) {
    setArea(&AreaManagers::audio, manager);
}

bool VORX_Audio_RegisterFilterPlugin(IInterface* filter) {
    Ref<IInterface> taken = Ref<IInterface>::adopt(filter);
    Ref<IInterface> holder;
    CPluginRegistry* plugins = audioPlugins(holder);
    if (!plugins || !taken) {
        return false;
    }
    plugins->AddFilterPlugin(taken.detach());
    return true;
}

bool VORX_Project_CreateSessionedDiscImageWriter(int32_t id, ISessionedDiscImageWriter** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kIdSessionedDiscImageWriter) {
        return false;
    }
    *out = makeSessionedDiscImageWriter();
    return true;
}

IMultiFactory* VORX_Project_GetMultiFactory() {
    return globalMultiFactory();
}

IDiscImageCreatorFactory* VORX_Audio_CreateAudioCDDiscImageCreatorFactory() {
    return makeDiscImageCreatorFactory("discimage.audiocd");
}

void VORX_Project_SetManager(IManager* manager) {
    setArea(&AreaManagers::project, manager);
}

IFilesystemEnumerator* VORX_CreateIsoFilesystemEnumerator(IManager* manager, int32_t sourceKinds) {
    return manager ? makeIsoFilesystemEnumerator(sourceKinds) : nullptr;
}

bool VORX_Audio_LoadDefaultPlugins(IString* folder) {
    Ref<IInterface> holder;
    CPluginRegistry* plugins = audioPlugins(holder);
    if (!plugins || !folder) {
        return false;
    }
    // The decoders are part of the component; the folder is where plug-ins of the host's own
    // would be looked for.
    plugins->SetPluginFolder(folder);
    return true;
}

IDiscImageCreatorFactory* VORX_CreateMSISODiscImageCreatorFactory() {
    return makeDiscImageCreatorFactory("discimage.iso");
}

bool VORX_Project_CreateAudioProject(int32_t, IInterface** out) {
    return refuse(out);
}

bool VORX_Project_CreateCopyProject(int32_t, IInterface** out) {
    return refuse(out);
}

bool VORX_Project_CreateDiscImageProject(int32_t, IInterface** out) {
    return refuse(out);
}

IEnum* VORX_Audio_EnumSupportedAudioDecodingFileFormats() {
    if (const auto engine = installed("VORX_Audio_EnumSupportedAudioDecodingFileFormats",
                                      &VORX_Audio_EnumSupportedAudioDecodingFileFormats)) {
        return engine();
    }
    notAvailable();
    return nullptr;
}

IInterface* VORX_Audio_GetMediaSourceInfo(IInterface* source, int32_t flags) {
    if (const auto engine =
            installed("VORX_Audio_GetMediaSourceInfo", &VORX_Audio_GetMediaSourceInfo)) {
        return engine(source, flags);
    }
    notAvailable();
    return nullptr;
}

ISoundStream* VORX_Audio_CreateConstFormatSoundStream(IInterface* url,
                                                      const SoundFormatRecord* format,
                                                      int32_t reserved1, int32_t reserved2) {
    if (const auto engine = installed("VORX_Audio_CreateConstFormatSoundStream",
                                      &VORX_Audio_CreateConstFormatSoundStream)) {
        return engine(url, format, reserved1, reserved2);
    }
    notAvailable();
    return nullptr;
}

IInterface* VORX_Audio_CreateTrackFilter(const char* kind, int32_t id) {
    if (const auto engine =
            installed("VORX_Audio_CreateTrackFilter", &VORX_Audio_CreateTrackFilter)) {
        return engine(kind, id);
    }
    notAvailable();
    return nullptr;
}

IReadStream* VORX_Audio_CreateCDAudioStream(IInterface* url, int32_t option) {
    if (const auto engine =
            installed("VORX_Audio_CreateCDAudioStream", &VORX_Audio_CreateCDAudioStream)) {
        return engine(url, option);
    }
    notAvailable();
    return nullptr;
}

bool VORX_Project_CreateDumpDiscImageProject(int32_t, IInterface** out) {
    return refuse(out);
}

IInterface* VORX_Project_CreateDumpDiscImageProjectFactory() {
    notAvailable();
    return nullptr;
}

bool VORX_Project_CreateNodeSourceChecker(int32_t, IInterface** out) {
    return refuse(out);
}

bool VORX_Project_CreateFolderPopulator(INameConverter*, int32_t, IInterface** out) {
    return refuse(out);
}

INameConverter* VORX_CreateNameConverterStandard(int32_t) {
    notAvailable();
    return nullptr;
}

void VORX_Video_SetManager(IManager* manager) {
    setArea(&AreaManagers::video, manager);
}

IInterface* VORX_Video_GetSimpleVideoSourceInfo(IInterface*) {
    notAvailable();
    return nullptr;
}

IDiscImageCreatorFactory* VORX_Video_CreateVideoCDDiscImageCreatorFactory() {
    return makeDiscImageCreatorFactory("discimage.videocd");
}

IEnum* VORX_Video_EnumSupportedVideoCDFileFormats() {
    if (const auto engine = installed("VORX_Video_EnumSupportedVideoCDFileFormats",
                                      &VORX_Video_EnumSupportedVideoCDFileFormats)) {
        return engine();
    }
    notAvailable();
    return nullptr;
}

bool VORX_Project_CreateSimpleVideoProject(int32_t id, IInterface** out) {
    if (const auto engine = installed("VORX_Project_CreateSimpleVideoProject",
                                      &VORX_Project_CreateSimpleVideoProject)) {
        return engine(id, out);
    }
    return refuse(out);
}

IInterface* VORX_Video_CreateVideoCDSourceAnalyzer() {
    if (const auto engine = installed("VORX_Video_CreateVideoCDSourceAnalyzer",
                                      &VORX_Video_CreateVideoCDSourceAnalyzer)) {
        return engine();
    }
    notAvailable();
    return nullptr;
}

bool VORX_Audio_RegisterSourceStreamFactory(IInterface*) {
    notAvailable();
    return false;
}

bool VORX_Project_CreateOptions(int32_t id, IOptions** out) {
    if (!out) {
        return false;
    }
    *out = nullptr;
    if (id != kIdOptions) {
        return false;
    }
    *out = makeOptions();
    return true;
}

bool VORX_IsDiscTypeRewriteable(int32_t type) {
    return isDiscTypeRewriteable(type);
}

int32_t VORX_GetDiscTypeCategory(int32_t type) {
    return discTypeCategory(type);
}

int32_t VORX_GetIntFromDiscTypeCategory(IString* name) {
    for (int32_t category = 0; category < 4; ++category) {
        if (sameName(name, kCategoryNames[category])) {
            return category;
        }
    }
    return -1;
}

int32_t VORX_GetIntFromDiscType(IString* name) {
    for (int32_t type = 0; type < kDiscTypeCount; ++type) {
        if (sameName(name, discTypeName(type))) {
            return type;
        }
    }
    return -1;
}

IString* VORX_GetStringFromDiscType(int32_t type) {
    return makeNarrowText(discTypeName(type), -1);
}

bool VORX_IsDiscTypeWriteable(int32_t type) {
    return isDiscTypeWriteable(type);
}

double VORX_KBSSpeedToXSpeed(double speedKBs, int32_t type) {
    return kbsSpeedToXSpeed(speedKBs, type);
}

int64_t VORX_GetMaximumDiscCapacity(int32_t type, int64_t hintSectors) {
    return maximumDiscCapacity(type, hintSectors);
}

bool VORX_CanDiscTypeBeFinalized(int32_t type) {
    return canDiscTypeBeFinalized(type);
}

bool VORX_IsDiscTypeEraseable(int32_t type) {
    return isDiscTypeEraseable(type);
}

bool VORX_Project_CreateBuildOptionsFilter(int32_t, IInterface** out) {
    return refuse(out);
}

bool VORX_Project_CreateOptionsFilterChain(int32_t, IInterface** out) {
    return refuse(out);
}

int32_t VORX_GetPrimaryDiscType(int32_t type) {
    return primaryDiscType(type);
}

IEnum* VORX_EnumDiscCapacities(int32_t) {
    notAvailable();
    return nullptr;
}

bool VORX_Project_CreateOptionsFilterProviderAndListener(int32_t, IInterface** out) {
    return refuse(out);
}

int32_t VORX_GetLastError() {
    return threadLastError();
}

void VORX_ClearDiscCacheByDrive(IInterface* drive) {
    if (const auto engine = installed("VORX_ClearDiscCacheByDrive", &VORX_ClearDiscCacheByDrive)) {
        engine(drive);
        return;
    }
    notAvailable();
}

IInterface* VORX_GetDefaultStatusDevice() {
    if (const auto engine =
            installed("VORX_GetDefaultStatusDevice", &VORX_GetDefaultStatusDevice)) {
        return engine();
    }
    notAvailable();
    return nullptr;
}

void VORX_SetLastError(int32_t code) {
    setThreadLastError(code, nullptr);
}

IScratchBuffer* VORX_CreateBuffer(uint32_t size) {
    return makeScratchBuffer(size);
}

int64_t VORX_GetMaximumFileSize(IString* location) {
    if (const auto engine = installed("VORX_GetMaximumFileSize", &VORX_GetMaximumFileSize)) {
        return engine(location);
    }
    notAvailable();
    return 0;
}

IInterface* VORX_CreateFilesystemCopy(IInterface*, IInterface*) {
    notAvailable();
    return nullptr;
}

IInterface* VORX_GetXMLFromMessageID(int32_t messageId, IProperties* values) {
    if (const auto engine = installed("VORX_GetXMLFromMessageID", &VORX_GetXMLFromMessageID)) {
        return engine(messageId, values);
    }
    notAvailable();
    return nullptr;
}

}  // extern "C"
