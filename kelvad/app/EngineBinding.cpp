/*
 * Binds the program to the engine through a table of exported names and registers the factories,
 * filters and plugins it uses there. Bind must succeed first: it fills m_entries, records the
 * names it could not find and caches a default capacity per disc type. CreateManager then makes a
 * manager, and RegisterEngineDefaults works on the one it is given, keeping the interfaces it
 * gains until ReleaseEngineDefaults. The capacity, size-class and disc-type queries go through the
 * bound entry points and give 0, -1 or an empty list while nothing is bound.
 */
#include "kelvad/app/EngineBinding.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "kelvad/audio/Convert2CDAFilter.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/engine/Install.h"

namespace {

constexpr int64_t kSectorBytes = 2048;
constexpr int32_t kDiscTypes = 20;

// Size hints in bytes whose largest fitting Blu-ray format has one, two and three layers: a
// size above that capacity needs the next class.
constexpr int64_t kHintOneLayer = 43'008'000'000;
// All three hints are whole sectors: 43'008'000'000, 86'016'000'000 and 122'880'000'000 divided by
// 2048 give 21, 42 and 60 million, so the conversion loses nothing.
constexpr int64_t kHintTwoLayers = 86'016'000'000;
constexpr int64_t kHintThreeLayers = 122'880'000'000;
constexpr int32_t kDvdMinusR = 5;
constexpr int32_t kBluRayR = 14;

// Ids the start asks the engine for.
constexpr int32_t kManagerRequest = 1;
constexpr int32_t kIsoEnumeratorSources = 12;

// One row of the binding: the exported name and the member it fills.
struct Binding {
    const char* name;
    void (*assign)(EngineEntryPoints&, vorx::EntryPoint);
};

// One function is generated per member, so entry points of differing signatures fit one table. The
// cast checks nothing: a member declared with another signature than the export still compiles.
template <auto Member>
void assignEntry(EngineEntryPoints& entries, vorx::EntryPoint address) {
    using Pointer = std::remove_reference_t<decltype(entries.*Member)>;
    entries.*Member = reinterpret_cast<Pointer>(address);
}

// Builds both halves of a row from one word, so the member must be called as the export without
// its prefix: BIND(GetMan) pairs "VORX_GetMan" with EngineEntryPoints::GetMan.
#define BIND(member)                                              \
    Binding {                                                     \
        "VORX_" #member, &assignEntry<&EngineEntryPoints::member> \
    }

// In the order of resolution. Project_GetGlobalMultiURLSerializer is resolved twice, into the
// same member.
constexpr Binding kBindings[] = {
    BIND(CreateManager),
    BIND(CreateManagerEx),
    BIND(CreateIsoFilesystem),
    BIND(CreatePopulateDirectory),
    BIND(CreateSearchDirectory),
    BIND(GetMan),
    BIND(Project_GetGlobalDiscImageCreatorFactory),
    BIND(Project_CreateDataProject),
    BIND(Project_GetGlobalMultiURLSerializer),
    BIND(Audio_SetManager),
    BIND(Audio_RegisterFilterPlugin),
    BIND(Project_CreateSessionedDiscImageWriter),
    BIND(Project_GetMultiFactory),
    BIND(Audio_CreateAudioCDDiscImageCreatorFactory),
    BIND(Project_SetManager),
    BIND(CreateIsoFilesystemEnumerator),
    BIND(Audio_LoadDefaultPlugins),
    BIND(CreateMSISODiscImageCreatorFactory),
    BIND(Project_CreateAudioProject),
    BIND(Project_CreateCopyProject),
    BIND(Project_CreateDiscImageProject),
    BIND(Audio_EnumSupportedAudioDecodingFileFormats),
    BIND(Audio_GetMediaSourceInfo),
    BIND(Audio_CreateConstFormatSoundStream),
    BIND(Audio_CreateTrackFilter),
    BIND(Project_CreateDumpDiscImageProject),
    BIND(Project_CreateDumpDiscImageProjectFactory),
    BIND(Project_CreateNodeSourceChecker),
    BIND(Project_CreateFolderPopulator),
    BIND(CreateNameConverterStandard),
    BIND(Video_SetManager),
    BIND(Video_GetSimpleVideoSourceInfo),
    BIND(Video_CreateVideoCDDiscImageCreatorFactory),
    BIND(Video_EnumSupportedVideoCDFileFormats),
    BIND(Project_CreateSimpleVideoProject),
    BIND(Video_CreateVideoCDSourceAnalyzer),
    BIND(Audio_RegisterSourceStreamFactory),
    BIND(Project_CreateOptions),
    BIND(IsDiscTypeRewriteable),
    BIND(GetDiscTypeCategory),
    BIND(GetIntFromDiscTypeCategory),
    BIND(GetIntFromDiscType),
    BIND(GetStringFromDiscType),
    BIND(IsDiscTypeWriteable),
    BIND(KBSSpeedToXSpeed),
    BIND(GetMaximumDiscCapacity),
    BIND(CanDiscTypeBeFinalized),
    BIND(IsDiscTypeEraseable),
    BIND(Project_CreateBuildOptionsFilter),
    BIND(Project_CreateOptionsFilterChain),
    BIND(GetPrimaryDiscType),
    BIND(EnumDiscCapacities),
    BIND(Project_CreateOptionsFilterProviderAndListener),
    BIND(GetLastError),
    BIND(ClearDiscCacheByDrive),
    BIND(GetDefaultStatusDevice),
    BIND(SetLastError),
    BIND(CreateBuffer),
    BIND(GetMaximumFileSize),
    BIND(CreateFilesystemCopy),
    BIND(GetXMLFromMessageID),
    BIND(Project_GetGlobalMultiURLSerializer),
};

#undef BIND

// Display order of the writeable types; types without a rank come last.
int32_t displayRank(int32_t type) {
    // The ranks equal those of kDiscTypes in DiscNames.cpp; a change to one alone would make the
    // two orders differ.
    switch (type) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 5:
            return 4;
        case 7:
        case 10:
            return 5;
        case 6:
            return 6;
        case 8:
            return 7;
        case 9:
            return 8;
        case 4:
            return 9;
        default:
            return INT_MAX;
    }
}

// An engine text of a UTF-16 text made by the manager.
vorx::Ref<vorx::IString> engineText(vorx::IManager* manager, const vanto::String& text) {
    // The local copy owns the buffer behind c_str() and must outlive the call.
    const std::u16string units = text.toStdU16String();
    return vorx::Ref<vorx::IString>::adopt(
        manager->CreateString(units.c_str(), static_cast<int32_t>(units.size())));
}

}  // namespace

bool CEngineBinding::Bind(std::span<const vorx::ExportedName> table) {
    // The engine puts its entry points into the component's table first.
    vorx::engine::install();
    m_missing.clear();
    // Members are filled before anything is judged. A name that is not found assigns its null
    // address, so no pointer of an earlier table survives.
    for (const Binding& b : kBindings) {
        b.assign(m_entries, vorx::findExportedName(table, b.name));
    }
    // Every member but the two ways to create the manager is required; one of those two is
    // enough.
    const auto isCreation = [](const char* name) {
        return std::string_view(name) == "VORX_CreateManager" ||
               std::string_view(name) == "VORX_CreateManagerEx";
    };
    for (const Binding& b : kBindings) {
        // The search in m_missing keeps the serializer, which has two rows, from being reported
        // twice.
        if (!vorx::findExportedName(table, b.name) && !isCreation(b.name) &&
            std::find(m_missing.begin(), m_missing.end(), b.name) == m_missing.end()) {
            m_missing.emplace_back(b.name);
        }
    }
    if (!m_entries.CreateManager && !m_entries.CreateManagerEx) {
        m_missing.insert(m_missing.begin(), {"VORX_CreateManager", "VORX_CreateManagerEx"});
    }
    m_bound = m_missing.empty();
    // The capacities are read through entry points without null tests, so this waits until the
    // required ones are known to be there.
    if (m_bound) {
        InitDefaultCapacities();
    }
    return m_bound;
}

vanto::String CEngineBinding::OldVersionMessage() {
    return vanto::lookupText("CKelvadApp.FailedToLoadVORXDll",
                             "Could not load %VORXDLL% - maybe old version?")
        .replaceAll("%VORXDLL%", kEngineName);
}

bool CEngineBinding::CreateManager(vorx::IInterface* folderManager,
                                   vorx::Ref<vorx::IManager>& out) const {
    vorx::IManager* made = nullptr;
    bool created = false;
    // CreateManagerEx goes first because only it takes the folder manager; the fallback makes a
    // manager without it.
    if (m_entries.CreateManagerEx) {
        created = m_entries.CreateManagerEx(kManagerRequest, &made, folderManager);
    } else if (m_entries.CreateManager) {
        created = m_entries.CreateManager(kManagerRequest, &made);
    }
    out = vorx::Ref<vorx::IManager>::adopt(made);
    // Success needs both the engine's true and an object. On false, out may still hold something,
    // so go by the result.
    return created && out;
}

bool CEngineBinding::RegisterEngineDefaults(vorx::IManager* manager,
                                            const vanto::String& appFolder) {
    // A false return at a later step leaves the interfaces gained so far in their members until
    // ReleaseEngineDefaults drops them or another call replaces them.
    if (!m_bound || !manager) {
        return false;
    }
    m_folderEnumeratorFactory =
        vorx::query<vorx::IFolderEnumeratorFactory>(manager, vorx::kIdFolderEnumeratorFactory);
    if (!m_folderEnumeratorFactory) {
        return false;
    }
    m_pluginRegistry = vorx::query<vorx::IPluginRegistry>(manager, vorx::kIdPluginRegistry);
    if (!m_pluginRegistry) {
        return false;
    }

    const auto isoEnumerator = vorx::Ref<vorx::IFilesystemEnumerator>::adopt(
        m_entries.CreateIsoFilesystemEnumerator(manager, kIsoEnumeratorSources));
    if (!isoEnumerator ||
        !m_folderEnumeratorFactory->RegisterFilesystemEnumerator(isoEnumerator.get())) {
        return false;
    }

    m_entries.Project_SetManager(manager);

    vorx::IDiscImageCreatorFactory* global = nullptr;
    if (!m_entries.Project_GetGlobalDiscImageCreatorFactory(vorx::kIdDiscImageCreatorFactory,
                                                            &global)) {
        return false;
    }
    m_globalCreatorFactory = vorx::Ref<vorx::IDiscImageCreatorFactory>::adopt(global);
    // The braced list needs creators of one function type; a creator with other parameters cannot
    // join this loop.
    for (const auto create : {m_entries.CreateMSISODiscImageCreatorFactory,
                              m_entries.Audio_CreateAudioCDDiscImageCreatorFactory,
                              m_entries.Video_CreateVideoCDDiscImageCreatorFactory}) {
        const auto factory = vorx::Ref<vorx::IDiscImageCreatorFactory>::adopt(create());
        // A factory the global one already holds (a second manager of the process) is fine.
        if (!factory) {
            return false;
        }
        m_globalCreatorFactory->RegisterFactory(factory.get());
    }

    m_multiFactory = vorx::Ref<vorx::IMultiFactory>::adopt(m_entries.Project_GetMultiFactory());
    if (!m_multiFactory) {
        return false;
    }

    vorx::ISessionedDiscImageWriter* writer = nullptr;
    if (!m_entries.Project_CreateSessionedDiscImageWriter(vorx::kIdSessionedDiscImageWriter,
                                                          &writer)) {
        return false;
    }
    m_discImageWriter = vorx::Ref<vorx::ISessionedDiscImageWriter>::adopt(writer);

    // The serializer must know the cue sheet format that the disc-image lists offer.
    vorx::IMultiUrlSerializer* serializer = nullptr;
    if (!m_entries.Project_GetGlobalMultiURLSerializer(vorx::kIdMultiUrlSerializer, &serializer)) {
        return false;
    }
    {
        const auto held = vorx::Ref<vorx::IMultiUrlSerializer>::adopt(serializer);
        const auto name = vorx::Ref<vorx::IString>::adopt(
            manager->CreateStringA("fileformat.discimage.cuebin", -1));
        const auto format = vorx::Ref<vorx::IFileFormat>::adopt(held->FindFileFormat(name.get()));
    }

    m_entries.Video_SetManager(manager);
    m_entries.Audio_SetManager(manager);
    // The program's filter that brings any sound to CD audio, under both of its names.
    for (const bool strict : {false, true}) {
        if (!m_entries.Audio_RegisterFilterPlugin(new CConvert2CDA_Filter_Impl_irr(strict))) {
            return false;
        }
    }

    const vorx::Ref<vorx::IString> folder = engineText(manager, appFolder);
    // The last step decides the result: if it fails, the registration reports failure although the
    // earlier steps are already in place.
    return m_entries.Audio_LoadDefaultPlugins(folder.get());
}

void CEngineBinding::ReleaseEngineDefaults() {
    m_folderEnumeratorFactory.reset();
    m_pluginRegistry.reset();
    m_globalCreatorFactory.reset();
    m_multiFactory.reset();
    m_discImageWriter.reset();
}

void CEngineBinding::InitDefaultCapacities() {
    for (int32_t type = 0; type < kDiscTypes; ++type) {
        // Values are kept as the engine returns them for the hint -1, in sectors; a type that
        // cannot be written gets 0.
        m_defaultCapacities[static_cast<size_t>(type)] =
            m_entries.IsDiscTypeWriteable(type)
                ? static_cast<uint64_t>(m_entries.GetMaximumDiscCapacity(type, -1))
                : 0;
    }
}

uint64_t CEngineBinding::DefaultCapacity(int32_t type) const {
    return type >= 0 && type < kDiscTypes ? m_defaultCapacities[static_cast<size_t>(type)] : 0;
}

int64_t CEngineBinding::GetMaximumDiscCapacity(int32_t type, int64_t hintBytes) const {
    // Zero and negative hints become -1, which selects the cached default. Others are rounded down
    // to whole sectors: 5'000 bytes give 2. The result is turned back into bytes.
    return GetMaximumDiscCapacitySectors(type, hintBytes > 0 ? hintBytes / kSectorBytes : -1) *
           kSectorBytes;
}

int64_t CEngineBinding::GetMaximumDiscCapacitySectors(int32_t type, int64_t hintSectors) const {
    if (!m_bound || !m_entries.IsDiscTypeWriteable(type)) {
        return 0;
    }
    // A negative hint is served from the values cached by Bind; from 0 upward the engine is asked
    // with the hint.
    if (hintSectors < 0) {
        return static_cast<int64_t>(DefaultCapacity(type));
    }
    return m_entries.GetMaximumDiscCapacity(type, hintSectors);
}

int32_t CEngineBinding::GetDiscSizeClass(int32_t type, int64_t sizeBytes) const {
    if (!m_bound) {
        return -1;
    }
    // The type only selects the family. DVD sizes are measured against type 5 and Blu-ray sizes
    // against type 14, whatever type was passed in.
    switch (m_entries.GetDiscTypeCategory(type)) {
        case 0:
            return 0;
        case 1:
            // Strictly greater: a size equal to the capacity is still class 1. Class 2, DVD-RAM in
            // kGroups, is not produced here.
            return sizeBytes > GetMaximumDiscCapacity(kDvdMinusR, -1) ? 3 : 1;
        case 2:
            // The bounds are tested from the largest down. A size above the two-layer capacity but
            // within the three-layer one fails this test, passes the next and gives 6; in rising
            // order it would stop at 5. Class 7 has no upper bound.
            if (sizeBytes > GetMaximumDiscCapacity(kBluRayR, kHintThreeLayers)) {
                return 7;
            }
            if (sizeBytes > GetMaximumDiscCapacity(kBluRayR, kHintTwoLayers)) {
                return 6;
            }
            if (sizeBytes > GetMaximumDiscCapacity(kBluRayR, kHintOneLayer)) {
                return 5;
            }
            return 4;
        // HD DVD, category 3, has no size class and ends here with -1.
        default:
            return -1;
    }
}

void CEngineBinding::GetWriteableDiscTypes(std::vector<int32_t>& out) const {
    out.clear();
    if (!m_bound) {
        return;
    }
    for (int32_t type = 0; type < kDiscTypes; ++type) {
        const int32_t category = m_entries.GetDiscTypeCategory(type);
        if (m_entries.IsDiscTypeWriteable(type) && category >= 0 && category <= 2) {
            out.push_back(type);
        }
    }
    // The list arrives in number order, which the stable sort keeps among equal ranks, so 7 stays
    // before 10. Types 4, 5 and 6 have ranks 9, 4 and 6 and come out as 5, 6, 4.
    std::stable_sort(out.begin(), out.end(),
                     [](int32_t a, int32_t b) { return displayRank(a) < displayRank(b); });
}
