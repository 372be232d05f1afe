/*
 * Answers, for one project at a time, how large its disc image is, which discs may take it, how
 * much room a target leaves, and builds the image. A factory checks the project with its accept
 * function and returns a creator already holding it. The creator keeps the project, an optional
 * target disc and two flags, and asks the project through CProjectImageFacts at each call, so its
 * answers follow the project and target set at that time. Set the target and flags before asking
 * for free space or an image, since both calls read them.
 */
#include "vorx/engine/ProjectImageCreator.h"

#include <limits>
#include <string>

#include "vorx/DiscTypes.h"
#include "vorx/Drive.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/Disc.h"
#include "vorx/engine/ProjectDiscTarget.h"
#include "vorx/engine/ProjectImageFacts.h"
#include "vorx/engine/SharedInterface.h"

namespace vorx::engine {
namespace {

using AcceptsProject = bool (*)(IInterface* project);

// Room the records of one more file or folder take in the trees, counted generously.
constexpr int64_t kBytesPerEntry = 2048;

// A cross-cast rather than an interface query: CProjectImageFacts has no interface id. Null for a
// null project or one not built on it; the pointer is borrowed and lasts only as long as the
// project.
CProjectImageFacts* factsOf(IInterface* project) {
    return dynamic_cast<CProjectImageFacts*>(project);
}

// The index whose discTypeName equals the name exactly, case included, or -1 for a null, textless
// or unknown name. Callers test for a negative result before using it as a type.
int32_t discTypeOfName(IString* name) {
    const char* text = name ? name->GetText() : nullptr;
    if (!text) {
        return -1;
    }
    for (int32_t type = 0; type < kDiscTypeCount; ++type) {
        if (std::string(discTypeName(type)) == text) {
            return type;
        }
    }
    return -1;
}

// Keeps no state: an empty disc fails whatever its type, and a used one passes when its type name
// is found, since an unknown name gives -1.
class CSourceDiscRequirements final
    : public CSharedObject_Impl<IMediumRequirements, kIdMediumRequirements> {
public:
    bool AcceptsDiscType(IString* typeName, bool empty) override {
        return !empty && discTypeOfName(typeName) >= 0;
    }
    bool IsOriginalRequired() override { return false; }
    int32_t GetRequiredContent() override { return kNotEmptyMedium; }
};

// Holds a reference to the project and asks its facts anew at each call, so it outlives the
// creator that made it and reflects later changes to the project.
class CProjectRequirements final
    : public CSharedObject_Impl<IMediumRequirements, kIdMediumRequirements> {
public:
    explicit CProjectRequirements(Ref<IInterface> project) : project_(std::move(project)) {}

    bool AcceptsDiscType(IString* typeName, bool empty) override {
        const int32_t type = discTypeOfName(typeName);
        CProjectImageFacts* facts = factsOf(project_.get());
        if (type < 0 || !facts || !facts->suitsDiscType(type, empty)) {
            return false;
        }
        // This second test matters for used discs: kEmptyOrRewritable lets one through only if its
        // type can be rewritten, and kEmptyMedium matches none of the cases and refuses it.
        const int32_t content = facts->requiredContent();
        return empty || content == kAnyMedium || content == kNotEmptyMedium ||
               (content == kEmptyOrRewritable && isDiscTypeRewriteable(type));
    }
    bool IsOriginalRequired() override { return false; }
    int32_t GetRequiredContent() override {
        CProjectImageFacts* facts = factsOf(project_.get());
        return facts ? facts->requiredContent() : kAnyMedium;
    }

private:
    Ref<IInterface> project_;
};

// 0 when the object offers no IProject.
int32_t kindOf(IInterface* project) {
    auto p = query<IProject>(project, kIdProject);
    return p ? p->GetProjectKind() : 0;
}

using CreatorBase = CDualInterface_Impl<IDiscImageCreator, kIdDiscImageCreator, IDiscImageTarget,
                                        kIdDiscImageTarget>;

// The creator also names the disc its project reads: a copy project's own source disc, or, for a
// data project, the disc whose last session the project continues (the target), which must be
// a recorded disc still open for another session.
// Its modifier host (173) hands a file-system modifier on to a data project, whose images then
// carry the modifier's files however they are built.
class CProjectImageCreator final : public CreatorBase,
                                   public ISourceDisc,
                                   public IFilesystemModifierHost {
public:
    explicit CProjectImageCreator(AcceptsProject accepts) : accepts_(accepts) {}

    // The further bases bring their own AddRef and Release; these overrides send them all to the
    // one count in CreatorBase.
    int32_t AddRef() override { return CreatorBase::AddRef(); }
    int32_t Release() override { return CreatorBase::Release(); }
    // The answer for kIdSourceDisc depends on the project held at that moment, so a caller should
    // set the project first. A project with its own source disc wins over the creator's.
    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdFilesystemModifierHost) {
            AddRef();
            *out = static_cast<IFilesystemModifierHost*>(this);
            return true;
        }
        if (id != kIdSourceDisc) {
            return CreatorBase::QueryInterface(id, out);
        }
        // detach passes the reference obtained by the query on to the caller, so no AddRef is
        // needed here.
        if (auto own = query<ISourceDisc>(project_.get(), kIdSourceDisc)) {
            *out = own.detach();
            return true;
        }
        if (kindOf(project_.get()) == kProjectData) {
            AddRef();
            *out = static_cast<ISourceDisc*>(this);
            return true;
        }
        *out = nullptr;
        return false;
    }

    // ISourceDisc of a data project: the disc it continues.
    bool CanUseMedium(IInterface* medium) override {
        // Needs a disc of the engine with a drive, at least one session and not finalized, because
        // a further session can only be appended to such a disc.
        auto* disc = dynamic_cast<CEngineDisc*>(medium);
        return disc && disc->drive() && disc->GetSessionCount() > 0 && !disc->IsEmpty() &&
               !disc->IsFinalized();
    }
    // Source and target are one field, target_: setting either replaces the other, and with it the
    // disc used for sizes and image building.
    IInterface* GetSourceMedium() override { return GetTarget(); }
    bool SetSourceMedium(IInterface* medium) override {
        if (medium && !CanUseMedium(medium)) {
            return false;
        }
        return SetTarget(medium);
    }

    bool IsCompatible(IInterface* project) override {
        return project && factsOf(project) && accepts_(project);
    }
    // A refused project leaves the former one in place; null clears it.
    bool SetProject(IInterface* project) override {
        if (project && !IsCompatible(project)) {
            return false;
        }
        project_ = Ref<IInterface>::share(project);
        return true;
    }
    IInterface* GetProject() override { return Ref<IInterface>(project_).detach(); }
    int64_t GetEstimatedSize() override {
        CProjectImageFacts* facts = factsOf(project_.get());
        // Without a project the size is 0, which GetSizeSectors and GetFreeSpace then build on.
        if (!facts) {
            return 0;
        }
        // The disc it goes onto when one was given: its type decides the file systems.
        const auto info = query<IDiscInfo>(target_.get(), kIdDiscInfo);
        return facts->estimatedBytesFor(info ? info->GetDiscType() : -1);
    }
    // Rounds up to whole sectors: 2048 bytes give 1, 2049 give 2, and 0 stays 0.
    int64_t GetSizeSectors() override { return (GetEstimatedSize() + 2047) / 2048; }
    // Ten blocks are 20480 bytes for a data project and 23520 for an audio one; 2048 per block is
    // assumed while no project is set.
    int64_t ConvertBlocksToBytes(int64_t blocks) override {
        CProjectImageFacts* facts = factsOf(project_.get());
        return blocks * (facts ? facts->blockBytes() : 2048);
    }
    bool CanWriteOnto(IInterface* disc) override {
        auto info = query<IDiscInfo>(disc, kIdDiscInfo);
        CProjectImageFacts* facts = factsOf(project_.get());
        if (!info || !facts) {
            return false;
        }
        const bool empty = info->IsEmpty();
        const int32_t type = info->GetDiscType();
        if (!facts->suitsDiscType(type, empty)) {
            return false;
        }
        const int32_t content = facts->requiredContent();
        // A used disc is judged by IsErasable of the disc itself, where CProjectRequirements has
        // only the type name to go by.
        if (!empty &&
            (content == IMediumRequirements::kEmptyMedium ||
             (content == IMediumRequirements::kEmptyOrRewritable && !info->IsErasable()))) {
            return false;
        }
        // The room on the disc is not judged here: the caller compares the image's sectors
        // with the disc's capacity and words a disc that is too small as such.
        return !(empty && content == IMediumRequirements::kNotEmptyMedium);
    }
    // The project's requirements, for the created image and for the disc it continues alike.
    IMediumRequirements* GetRequirements() override {
        // The new object shares the current project, so a later SetProject does not alter
        // requirements already handed out.
        return project_ ? new CProjectRequirements(project_) : nullptr;
    }
    ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) override {
        CProjectImageFacts* facts = factsOf(project_.get());
        if (!facts) {
            return nullptr;
        }
        // Worked on as a copy, since the caller's target is const and fields are changed below.
        DiscImageTarget own = target;
        // The keep-open flag can only prevent closing; it never closes a disc the caller wanted
        // open.
        own.closeDisc = target.closeDisc && !keepOpen_;
        // Declared outside the condition so that a session stored in it stays referenced until the
        // image has been created.
        Ref<ISession> last;
        // A disc of the engine's drives as target tells type, start and last session itself.
        if (dynamic_cast<CEngineDisc*>(target_.get()) &&
            !discImageTargetOf(target_.get(), importLast_, facts->projectManager(), own, last)) {
            return nullptr;
        }
        // Must follow the call above, so that it clears a last session filled in there as well as
        // one passed by the caller.
        if (!importLast_) {
            own.lastSession = nullptr;  // a new tree of the project's files alone
        }
        return facts->imageSource()->CreateDiscImage(own);
    }

    // IFilesystemModifierHost: only data projects take files this way.
    bool SetFilesystemModifier(IDiscImageFilesystemModifier* modifier) override {
        CDataProject_Impl* data = CDataProject_Impl::from(project_.get());
        if (!data) {
            return false;
        }
        data->setFilesystemModifier(modifier);
        return true;
    }
    IDiscImageFilesystemModifier* GetFilesystemModifier() override {
        CDataProject_Impl* data = CDataProject_Impl::from(project_.get());
        IDiscImageFilesystemModifier* modifier = data ? data->filesystemModifier() : nullptr;
        if (modifier) {
            // The project's pointer is borrowed, so the caller gets a reference of its own.
            modifier->AddRef();
        }
        return modifier;
    }

    void SetImageFlagA(int32_t value) override { importLast_ = value != 0; }
    void SetImageFlagB(int32_t value) override { keepOpen_ = value != 0; }
    // Takes any object with IDiscInfo, a looser test than CanUseMedium; null removes the target.
    bool SetTarget(IInterface* medium) override {
        if (medium && !query<IDiscInfo>(medium, kIdDiscInfo)) {
            return false;
        }
        target_ = Ref<IInterface>::share(medium);
        return true;
    }
    IInterface* GetTarget() override { return Ref<IInterface>(target_).detach(); }
    // With no target the room is unlimited. Otherwise the image's estimate and the reserve come
    // off the disc's room, never going below 0: 10 files and 2 folders reserve 12 * 2048 = 24576
    // bytes. Negative counts are taken as 0, and the cast widens the sum before it could overflow
    // 32 bits.
    int64_t GetFreeSpace(int32_t reserveFiles, int32_t reserveFolders) override {
        auto info = query<IDiscInfo>(target_.get(), kIdDiscInfo);
        if (!info) {
            return std::numeric_limits<int64_t>::max();
        }
        const int64_t reserved =
            (static_cast<int64_t>(std::max(reserveFiles, 0)) + std::max(reserveFolders, 0)) *
            kBytesPerEntry;
        return std::max<int64_t>(0, roomOn(info.get()) - GetEstimatedSize() - reserved);
    }

private:
    // Bytes of user data the disc takes from the project.
    // A disc written from its start whose size the drive did not tell offers its type's
    // capacity.
    int64_t roomOn(IDiscInfo* info) {
        // Free capacity counts when the image is added to what is there; a disc written as a whole
        // offers its full capacity instead. Blocks become bytes by the project's block size, so
        // 1000 blocks are 2048000 bytes for data.
        int64_t blocks = info->GetFreeCapacity();
        if (info->UsesWholeCapacity()) {
            blocks = info->UsesTypeCapacity() ? maximumDiscCapacity(info->GetDiscType(), -1)
                                              : info->GetCapacity();
        }
        return ConvertBlocksToBytes(blocks);
    }

    // A plain function pointer, fixed for the creator's life; the lambdas below convert to it
    // because they capture nothing.
    AcceptsProject accepts_;
    Ref<IInterface> project_;
    Ref<IInterface> target_;
    bool importLast_ = true;
    bool keepOpen_ = false;
};

// A leaf factory: it takes no further factories and lists none.
class CProjectImageCreatorFactory final
    : public CSharedObject_Impl<IDiscImageCreatorFactory, kIdDiscImageCreatorFactory> {
public:
    // The name is kept as a pointer, not copied, so it must outlive the factory, as the string
    // literals passed below do.
    CProjectImageCreatorFactory(const char* name, AcceptsProject accepts)
        : name_(name), accepts_(accepts) {}

    IString* GetName() override { return makeNarrowText(name_, -1); }
    bool RegisterFactory(IDiscImageCreatorFactory*) override { return false; }
    int32_t GetFactoryCount() override { return 0; }
    IDiscImageCreatorFactory* GetFactory(int32_t) override { return nullptr; }
    IInterface* CreateDiscImageCreator(IInterface* project, int32_t) override {
        // Held in a Ref so that the creator is released when the project is refused.
        auto creator = Ref<CProjectImageCreator>::adopt(new CProjectImageCreator(accepts_));
        // SetProject accepts null as clearing, hence the separate test: a creator is never handed
        // out without a project.
        if (!creator->SetProject(project) || !project) {
            return nullptr;
        }
        return static_cast<IDiscImageCreator*>(creator.detach());
    }

private:
    const char* name_;
    AcceptsProject accepts_;
};

}  // namespace

IMediumRequirements* makeProjectRequirements(IInterface* project) {
    return factsOf(project) ? new CProjectRequirements(Ref<IInterface>::share(project)) : nullptr;
}

IMediumRequirements* makeSourceDiscRequirements() {
    return new CSourceDiscRequirements;
}

IDiscImageCreatorFactory* makeIsoImageCreatorFactory() {
    // The kind alone is not enough: IsCompatible also demands the project's facts before this
    // function is asked.
    return new CProjectImageCreatorFactory("discimage.iso", [](IInterface* project) {
        const int32_t kind = kindOf(project);
        return kind == kProjectData || kind == kProjectDiscImage || kind == kProjectCopy ||
               kind == kProjectDump;
    });
}

IDiscImageCreatorFactory* makeAudioCdImageCreatorFactory() {
    return new CProjectImageCreatorFactory(
        "discimage.audiocd", [](IInterface* project) { return kindOf(project) == kProjectAudio; });
}

IDiscImageCreatorFactory* makeVideoCdImageCreatorFactory() {
    return new CProjectImageCreatorFactory("discimage.videocd", [](IInterface* project) {
        return kindOf(project) == kProjectSimpleVideo;
    });
}

}  // namespace vorx::engine
