/*
 * Shows an engine data project as a volume that can be changed, and opens read-only volumes for
 * file systems found inside images and tracks. A volume is bound in two steps, an image creator
 * and a project, in either order; binding the project wraps its root data directory in a tree of
 * nodes. After that the label and the file-system names go to the project's data component, while
 * size estimates and session targets go to the image creator. GetImageStream has nothing to give
 * until Build has fetched the source list, and Reset drops that list again. CreateVolume depends
 * on the engine entries that CreateV2PFilesystem resolves.
 */
#include "kelvad/engine/volumes/ProjectVolume.h"

#include <strings.h>

#include "kelvad/engine/EngineServices.h"
#include "kelvad/engine/volumes/EmbeddedVolume.h"
#include "kelvad/engine/volumes/EngineEntries.h"

using vorx::Ref;

namespace {

template <class T>
Ref<T> adoptAs(vorx::IInterface* object) {
    return Ref<T>::adopt(static_cast<T*>(object));
}

// Gives an empty reference for an object that is no data project, so SetProject can bind it and
// simply end up without a root.
Ref<vorx::IDataComponent> dataComponentOf(vorx::IInterface* project) {
    const auto data = vorx::query<vorx::IDataProject>(project, vorx::kIdDataProject);
    return data ? Ref<vorx::IDataComponent>::adopt(data->GetDataComponent())
                : Ref<vorx::IDataComponent>();
}

// The read-only volume of the object a locator names, or none when it holds no file system.
vorx::IVolume* openEmbedded(vorx::IReadStreamLocator* locator, int64_t startBlock,
                            int64_t blockSize) {
    // A missing locator and a locator without a text both end as an empty text, so callers can
    // pass the result of their query unchecked.
    const auto text =
        locator ? Ref<vorx::IString>::adopt(locator->GetSourceText()) : Ref<vorx::IString>();
    if (!text) {
        return nullptr;
    }
    auto volume =
        Ref<CV2PROVolume>::adopt(new CV2PROVolume(text->GetText(), startBlock, blockSize));
    // Without a root the local reference is the last one and the volume goes away here; otherwise
    // detach hands that reference to the caller.
    return volume->hasRoot() ? Ref<vorx::IISOVolume>(volume).detach() : nullptr;
}

// An image creator from the engine's factory of object kinds; none when the engine makes none.
Ref<vorx::IDiscImageCreator> makeImageCreator() {
    const auto multi = Ref<vorx::IMultiFactory>::adopt(VORX_Project_GetMultiFactory());
    void* made = nullptr;
    // The factory is asked whether it knows the kind before it is told to make one. The object
    // arrives with a reference, which the return adopts.
    if (!multi || !multi->CanCreate(vorx::kIdDiscImageCreator) ||
        !multi->Create(vorx::kIdDiscImageCreator, &made)) {
        return {};
    }
    return Ref<vorx::IDiscImageCreator>::adopt(static_cast<vorx::IDiscImageCreator*>(made));
}

}  // namespace

// ---- CV2PVolume

CV2PVolume::CV2PVolume(vorx::IReadStreamCreator* readStreamCreator)
    : m_readStreamCreator(Ref<vorx::IReadStreamCreator>::share(readStreamCreator)) {}

// The wrappers go before the data component and the project they were built from. Left to the
// language, members would go in reverse order of declaration: the read-stream creator first, the
// project last.
CV2PVolume::~CV2PVolume() {
    m_root.reset();
    m_dataComponent.reset();
    m_project.reset();
    m_sourceList.reset();
    m_imageCreator.reset();
    m_readStreamCreator.reset();
}

// The count starts at 1 for whoever made the volume. After the delete no member may be touched,
// hence the literal 0.
int32_t CV2PVolume::Release() {
    if (--m_count > 0) {
        return m_count;
    }
    delete this;
    return 0;
}

// Each pointer is cast to its interface before it is stored, because the two bases lie at
// different addresses and a void pointer loses the difference. An unknown id clears the result and
// adds no reference.
bool CV2PVolume::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdVolume:
        case vorx::kIdISOVolume:
            *out = static_cast<vorx::IISOVolume*>(this);
            break;
        case kIdP2VLayer:
            *out = static_cast<IP2VLayer*>(this);
            break;
        default:
            *out = nullptr;
            return false;
    }
    AddRef();
    return true;
}

bool CV2PVolume::Build(int32_t) {
    if (!m_imageCreator) {
        return false;
    }
    // The project comes from the image creator, not from m_project. If it has no "DiscImage"
    // component, the assignment below also drops a list from an earlier Build.
    const auto project = vorx::query<vorx::IProject>(
        Ref<vorx::IInterface>::adopt(m_imageCreator->GetProject()).get(), vorx::kIdProject);
    m_sourceList = project
                       ? vorx::query<vorx::IDiscImageComponent>(
                             Ref<vorx::IInterface>::adopt(project->GetComponent("DiscImage")).get(),
                             vorx::kIdDiscImageComponent)
                       : Ref<vorx::IDiscImageComponent>();
    return static_cast<bool>(m_sourceList);
}

vorx::IReadStream* CV2PVolume::GetImageStream() {
    // Only a source list of exactly one image gives a stream.
    const auto text = m_sourceList ? Ref<vorx::IString>::adopt(m_sourceList->GetSourceText())
                                   : Ref<vorx::IString>();
    if (!text || text->GetLength() == 0) {
        return nullptr;
    }
    const auto manager = volumes::engineManager();
    const auto creator =
        vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
    const auto stream =
        creator ? Ref<vorx::IReadStream>::adopt(creator->CreateReadStream(text.get(), 0))
                : Ref<vorx::IReadStream>();
    if (!stream) {
        return nullptr;
    }
    // The check must precede the subtraction, which is unsigned and would wrap. The lead-in is 150
    // * 2,048 = 307,200 bytes: a source of 1,000,000 bytes gives a part of 692,800, one of exactly
    // 307,200 an empty part.
    const uint64_t size = stream->GetSize();
    if (size < kSourceLeadIn) {
        // Shorter than its lead-in: the image holds no file system data to show.
        SetLastErrorForThread(kErrorSourceImageTooShort, nullptr);
        return nullptr;
    }
    return manager->CreatePartStream(stream.get(), kSourceLeadIn, size - kSourceLeadIn);
}

bool CV2PVolume::Reset() {
    m_sourceList.reset();
    return true;
}

vorx::IDirectory* CV2PVolume::GetRootDirectory() {
    return m_root ? Ref<vorx::IDirectory>::share(m_root.get()).detach() : nullptr;
}

vorx::IString* CV2PVolume::GetLabel() {
    return m_dataComponent ? m_dataComponent->GetLabel() : nullptr;
}

bool CV2PVolume::SetLabel(vorx::IString* label) {
    // The comma drops whatever SetLabel does: true means only that a data component was there to
    // take the label.
    return m_dataComponent && (m_dataComponent->SetLabel(label), true);
}

uint64_t CV2PVolume::EstimateSize(int32_t, int32_t) {
    if (!m_imageCreator) {
        return 0;
    }
    const int64_t size = m_imageCreator->GetEstimatedSize();
    // Zero and negative estimates become 0, since a negative one would turn into a huge unsigned
    // size.
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// Both session calls end here, so StartsAtSession also hands the target over and is no mere
// question.
bool CV2PVolume::handTarget(vorx::ISession* target) {
    const auto side =
        vorx::query<vorx::IDiscImageTarget>(m_imageCreator.get(), vorx::kIdDiscImageTarget);
    return side && side->SetTarget(target);
}

bool CV2PVolume::SetStartFromSession(vorx::ISession* target) {
    return handTarget(target);
}

bool CV2PVolume::StartsAtSession(vorx::ISession* target) {
    return handTarget(target);
}

// The flags are kept even when nothing is written. SetApplyFileSystems writes nothing itself, so
// it has to be called before SetFlags or SetProject for the names to reach the project.
bool CV2PVolume::SetFlags(int32_t flags) {
    m_flags = flags;
    writeFileSystemNames();
    return true;
}

bool CV2PVolume::HasJolietTree() {
    if (!m_dataComponent) {
        return false;
    }
    const int32_t count = m_dataComponent->GetFilesystemCount();
    for (int32_t i = 0; i < count; ++i) {
        const auto name = Ref<vorx::IString>::adopt(m_dataComponent->GetFilesystem(i));
        // The answer comes from the project's own list, not from m_flags; the case of the name
        // does not matter.
        if (name && ::strcasecmp(name->GetText(), "Joliet") == 0) {
            return true;
        }
    }
    return false;
}

void CV2PVolume::writeFileSystemNames() {
    // With applying switched off, the names the project already carries stay untouched.
    if (!m_dataComponent || !m_apply) {
        return;
    }
    m_dataComponent->ClearFilesystems();
    const auto add = [this](const char* name) {
        m_dataComponent->AddFileSystem(volumes::makeText(name).get());
    };
    if (m_flags & kFsJoliet) {
        add("Joliet");
    }
    // At most one of these three is written and the first match wins: flags 0xB give "Joliet" and
    // "ISO9660-Level 1", and the level 2 bit has no effect.
    if (m_flags & kFsIsoLevel1) {
        add("ISO9660-Level 1");
    } else if (m_flags & kFsIsoLevel2) {
        add("ISO9660-Level 2");
    } else if (m_flags & kFsRomeo) {
        add("Romeo");
    }
    if (m_flags & kFsUdfAny) {
        add("UDF");
    }
    if (m_flags & kFsDiscTypePrimary) {
        add("DiscTypeAppropriate.Primary");
    }
    if (m_flags & kFsDiscTypeSecondary) {
        add("DiscTypeAppropriate.Secondary");
    }
}

bool CV2PVolume::SetProject(vorx::IInterface* project) {
    // Asked before anything is released, so a refusal leaves the bound project and its tree as
    // they were.
    if (m_imageCreator && project && !m_imageCreator->IsCompatible(project)) {
        return false;
    }
    m_root.reset();
    m_dataComponent.reset();
    m_project.reset();
    if (!project) {
        return true;
    }
    m_project = Ref<vorx::IInterface>::share(project);
    m_dataComponent = dataComponentOf(project);
    // The names are in the project before the image creator receives it.
    writeFileSystemNames();
    if (m_imageCreator) {
        m_imageCreator->SetProject(project);
    }
    const auto rootData =
        m_dataComponent ? Ref<vorx::IDataDirectory>::adopt(m_dataComponent->GetRootDirectory())
                        : Ref<vorx::IDataDirectory>();
    // A project without a data component or root directory still counts as bound; GetRootDirectory
    // then returns none.
    if (rootData) {
        m_root = Ref<CV2PDirectory>::adopt(
            new CV2PDirectory(nullptr, rootData.get(), m_readStreamCreator.get(), true));
    }
    return true;
}

bool CV2PVolume::SetImageCreator(vorx::IInterface* creator) {
    const auto bound = vorx::query<vorx::IDiscImageCreator>(creator, vorx::kIdDiscImageCreator);
    if (bound && m_project && !bound->IsCompatible(m_project.get())) {
        return false;
    }
    // An object that does not answer the interface, or none at all, unbinds the current creator
    // and still returns true.
    m_imageCreator = bound;
    if (m_imageCreator && m_project) {
        m_imageCreator->SetProject(m_project.get());
    }
    return true;
}

vorx::IInterface* CV2PVolume::GetProject() {
    // The copy takes a reference of its own for the caller, and the member keeps its own.
    return Ref<vorx::IInterface>(m_project).detach();
}

vorx::IInterface* CV2PVolume::GetImageCreator() {
    return m_imageCreator ? Ref<vorx::IInterface>::share(m_imageCreator.get()).detach() : nullptr;
}

// ---- CV2PFS

vorx::IVolume* CV2PFS::OpenVolume(vorx::IReadStream* source, vorx::IMessageSink*) {
    const auto locator = vorx::query<vorx::IReadStreamLocator>(source, vorx::kIdReadStreamLocator);
    return openEmbedded(locator.get(), 0, 2048);
}

vorx::IVolume* CV2PFS::OpenSessionVolume(vorx::ISession* track, vorx::IMessageSink*) {
    const auto locator = vorx::query<vorx::IReadStreamLocator>(track, vorx::kIdReadStreamLocator);
    return track ? openEmbedded(locator.get(), track->GetStartSector(), 2048) : nullptr;
}

vorx::IVolume* CV2PFS::CreateSessionVolume(vorx::ISession* target, vorx::IMessageSink* sink) {
    auto volume = Ref<vorx::IVolume>::adopt(CreateVolume(sink));
    // The answer of SetStartFromSession is dropped: a volume whose image creator takes no target
    // is returned all the same.
    if (volume) {
        volume->SetStartFromSession(target);
    }
    return volume.detach();
}

vorx::IVolume* CV2PFS::CreateVolume(vorx::IMessageSink*) {
    const volumes::SEngineEntries& entries = volumes::engineEntries();
    if (!entries.getCreatorFactory || !entries.createDataProject) {
        return nullptr;
    }
    vorx::IDiscImageCreatorFactory* rawFactory = nullptr;
    if (!entries.getCreatorFactory(vorx::kIdDiscImageCreatorFactory, &rawFactory) || !rawFactory) {
        return nullptr;
    }
    const auto factory = Ref<vorx::IDiscImageCreatorFactory>::adopt(rawFactory);
    vorx::IInterface* rawProject = nullptr;
    if (!entries.createDataProject(vorx::kIdDataProject, &rawProject) || !rawProject) {
        return nullptr;
    }
    const auto project = Ref<vorx::IInterface>::adopt(rawProject);
    auto volume = Ref<CV2PVolume>::adopt(new CV2PVolume(nullptr));
    // A volume without an image creator is still useful for its tree, so a missing one is
    // accepted. It is bound first so that SetProject can check the project against it.
    if (const auto creator = makeImageCreator()) {
        if (!volume->SetImageCreator(creator.get())) {
            return nullptr;
        }
    }
    if (!volume->SetProject(project.get())) {
        return nullptr;
    }
    return Ref<vorx::IISOVolume>(volume).detach();
}

vorx::IFilesystem* CreateV2PFilesystem(std::span<const vorx::ExportedName> module) {
    volumes::resolveEngineEntries(module);
    return new CV2PFS;
}

// The caller owns the first reference and must bind a project before the volume has a root.
CV2PVolume* CreateProjectVolume(vorx::IReadStreamCreator* readStreamCreator) {
    return new CV2PVolume(readStreamCreator);
}
