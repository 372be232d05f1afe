/*
 * Keeps the settings and node tree of a data project and builds disc images and size estimates
 * from them. The setters store their text for the builder in DataImage, which is handed the whole
 * project. Project and nodes share one context, whose listeners are managed here and whose
 * revision count tells the estimates when the tree has changed. CreateDiscImage runs the modifier
 * on the tree before anything is laid out. Objects returned through the interfaces carry a
 * reference for the caller, while from() lends its result.
 */
#include "vorx/engine/DataProject.h"

#include <algorithm>
#include <mutex>

#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/engine/DataImage.h"
#include "vorx/engine/ImageFilesystem.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"

namespace vorx::engine {
namespace {

constexpr int64_t kBlockBytes = 2048;

// Searches depth first and stops at the first hit. The directory passed in is not tested itself,
// only what lies below it, so an empty one gives false.
bool holdsImported(CDataNode* directory) {
    for (const auto& node : directory->children()) {
        if (node->GetType() == kDataImportedFile ||
            (node->isDirectory() && holdsImported(node.get()))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Each node holds the shared context, so the context keeps only a plain pointer to the root. A
// counted one would make root and context keep each other alive.
CDataProject_Impl::CDataProject_Impl(IManager* manager)
    : CEngineProject(manager, 0), context_(std::make_shared<DataTreeContext>()) {
    context_->manager = Ref<IManager>::share(manager);
    root_ = CDataNode::makeDirectory(context_, {}, {}, {});
    context_->root = root_.get();
}

// Only listeners still in the list are told, as RemoveListener has already told the others. The
// members are still alive here, because they are destroyed after this body.
CDataProject_Impl::~CDataProject_Impl() {
    for (const auto& l : context_->listeners) {
        l->OnDetach(static_cast<IDataComponent*>(this));
    }
}

CDataProject_Impl* CDataProject_Impl::create(IManager* manager) {
    return manager ? new CDataProject_Impl(manager) : nullptr;
}

// The cast works from whichever view the caller holds, since all are bases of one object. Null or
// a foreign object gives null, and no reference is added.
CDataProject_Impl* CDataProject_Impl::from(IInterface* object) {
    return dynamic_cast<CDataProject_Impl*>(object);
}

// The caller receives a bare void*, so the cast to the exact base has to happen here: each base
// has its own address inside the object. A new interface needs its own case.
void* CDataProject_Impl::ownView(int32_t id) {
    switch (id) {
        case kIdDataProject:
            return static_cast<IDataProject*>(this);
        case kIdDataComponent:
            return static_cast<IDataComponent*>(this);
        case kIdElToritoComponent:
            return static_cast<IElToritoComponent*>(this);
        case kIdMultisessionComponent:
            return static_cast<IMultisessionComponent*>(this);
        case kIdNameChanges:
            return static_cast<INameChanges*>(this);
        default:
            return nullptr;
    }
}

// Names are matched exactly, with case. A null name counts as empty and, like any unknown name,
// gives null without touching the reference count.
IInterface* CDataProject_Impl::GetComponent(const char* name) {
    const std::string key = name ? name : "";
    IInterface* component = nullptr;
    if (key == "Data") {
        component = static_cast<IDataComponent*>(this);
    } else if (key == "ElTorito") {
        component = static_cast<IElToritoComponent*>(this);
    } else if (key == "Multisession") {
        component = static_cast<IMultisessionComponent*>(this);
    } else {
        return nullptr;
    }
    // All views share one count, so this reference covers whichever component was chosen.
    AddRef();
    return component;
}

// The mark is tested first, which saves the walk through the tree when it is set.
bool CDataProject_Impl::HasImportedSession() {
    return sessionImported_ || holdsImported(root_.get());
}

// Walks the tree one name at a time, with at resting on the slash before the next name. For "/A/B"
// the first round takes "A" and moves at to 2, the second takes "B" and ends at 4. An empty
// address and "/" both give the root, and "/A/" gives the same node as "/A".
IDataNode* CDataProject_Impl::FindNode(IString* address) {
    const std::u16string path = wideOf(address);
    CDataNode* node = root_.get();
    size_t at = 0;
    while (node && at < path.size()) {
        if (path[at] != u'/') {
            return nullptr;  // a relative address names nothing
        }
        // Without a further slash find returns npos, which min turns into the path's length, so
        // the last name runs to the end.
        const size_t end = std::min(path.find(u'/', at + 1), path.size());
        const std::u16string name = path.substr(at + 1, end - at - 1);
        if (name.empty() && end < path.size()) {
            return nullptr;  // "//" inside the address
        }
        if (!name.empty()) {
            // A file has no children to search, so "/A.TXT/B" ends here with null, which also
            // stops the loop.
            node = node->isDirectory() ? node->child(name) : nullptr;
        }
        at = end;
    }
    if (!node) {
        return nullptr;
    }
    node->AddRef();
    return node;
}

IDataComponent* CDataProject_Impl::GetDataComponent() {
    AddRef();
    return this;
}

void CDataProject_Impl::setFilesystemModifier(IDiscImageFilesystemModifier* modifier) {
    modifier_ = Ref<IDiscImageFilesystemModifier>::share(modifier);
    // The registry is made with the first modifier and kept when the modifier is replaced or
    // cleared, because streams registered earlier belong to the project.
    if (modifier_ && !registry_) {
        registry_ = Ref<CStreamRegistry>::adopt(CStreamRegistry::create(manager()));
    }
}

ISessionedDiscImage* CDataProject_Impl::CreateDiscImage(const DiscImageTarget& target) {
    // This must come before the test for an empty tree below, since the modifier may add files. If
    // it fails, no image is made.
    if (modifier_ && !runFilesystemModifier(manager(), modifier_.get(), root_.get(),
                                            registry_.get(), spoolFolderOf(manager()))) {
        return nullptr;
    }
    DiscImageTarget own = target;
    // The target is copied because the caller's is const. Either the target or a finalize setting
    // of 1 is enough to close the disc.
    own.closeDisc = target.closeDisc || finalize_ == 1;
    // A boot image counts as content even when the tree is empty, so such a project goes to the
    // builder.
    if (own.closeDisc && own.openSession && root_->children().empty() && bootImage_.empty()) {
        // Nothing to add to a disc whose last session is open: the write only closes it. A
        // track of an empty file system would land in that session beside its tracks.
        auto image = Ref<CSessionedDiscImage_Impl>::adopt(
            new CSessionedDiscImage_Impl(own.discType, true, 1));
        image->addSession(
            Ref<CDiscImageSession_Impl>::adopt(new CDiscImageSession_Impl(own.startBlock, false)));
        return image.detach();
    }
    return buildDataDiscImage(*this, own);
}

IDataDirectory* CDataProject_Impl::GetRootDirectory() {
    root_->AddRef();
    return root_.get();
}

// Accepted names are appended in call order and duplicates are kept. A refused name is reported
// and leaves the list as it was.
bool CDataProject_Impl::AddFileSystem(IString* name) {
    std::u16string wide = wideOf(name);
    if (!isFileSystemName(wide)) {
        reportMessage(manager(), kMessageFailure, u"Unknown file system: " + wide);
        return false;
    }
    fileSystems_.push_back(std::move(wide));
    return true;
}

void CDataProject_Impl::ClearFilesystems() {
    fileSystems_.clear();
}

int32_t CDataProject_Impl::GetFilesystemCount() {
    return static_cast<int32_t>(fileSystems_.size());
}

IString* CDataProject_Impl::GetFilesystem(int32_t index) {
    if (index < 0 || index >= GetFilesystemCount()) {
        return nullptr;
    }
    const std::u16string& name = fileSystems_[static_cast<size_t>(index)];
    return makeWideText(name.c_str(), static_cast<int32_t>(name.size()));
}

// A null label clears the text. The label is part of the estimate key, so a new one leads to a new
// layout in estimateSize.
bool CDataProject_Impl::SetLabel(IString* label) {
    label_ = wideOf(label);
    return true;
}

bool CDataProject_Impl::SetSubType(IString* name) {
    subType_ = wideOf(name);
    return true;
}

IString* CDataProject_Impl::GetSubType() {
    return makeWideText(subType_.c_str(), static_cast<int32_t>(subType_.size()));
}

IString* CDataProject_Impl::GetLabel() {
    return makeWideText(label_.c_str(), static_cast<int32_t>(label_.size()));
}

bool CDataProject_Impl::AddListener(IDataComponentListener* listener) {
    if (!listener) {
        return false;
    }
    // The listener is stored before OnAttach runs, so it is already in the list during that call.
    // One added twice is stored twice and needs two removals.
    context_->listeners.push_back(Ref<IDataComponentListener>::share(listener));
    listener->OnAttach(static_cast<IDataComponent*>(this));
    return true;
}

bool CDataProject_Impl::RemoveListener(IDataComponentListener* listener) {
    auto& list = context_->listeners;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == listener; });
    if (found == list.end()) {
        return false;
    }
    // The list may hold the last reference. This copy keeps the listener alive through erase and
    // the OnDetach call.
    Ref<IDataComponentListener> kept = *found;
    list.erase(found);
    kept->OnDetach(static_cast<IDataComponent*>(this));
    return true;
}

// An empty or null locator clears the boot image. Any other must resolve to a local path, or the
// earlier setting stays.
bool CDataProject_Impl::SetBootImage(IString* locator) {
    std::u16string wide = wideOf(locator);
    if (!wide.empty() && localPathOf(wide).empty()) {
        reportMessage(manager(), kMessageFileError, u"No boot image file behind: " + wide);
        return false;
    }
    bootImage_ = std::move(wide);
    return true;
}

IString* CDataProject_Impl::GetBootImage() {
    return bootImage_.empty()
               ? nullptr
               : makeWideText(bootImage_.c_str(), static_cast<int32_t>(bootImage_.size()));
}

bool CDataProject_Impl::SetBootImageType(IString* type) {
    std::u16string wide = wideOf(type);
    // The entry only receives the result of the trial parse and is dropped. What the project keeps
    // is the text.
    BootEntry entry;
    if (!wide.empty() && !parseBootImageType(wide, entry)) {
        reportMessage(manager(), kMessageFailure, u"Unknown boot image type: " + wide);
        return false;
    }
    bootImageType_ = std::move(wide);
    return true;
}

IString* CDataProject_Impl::GetBootImageType() {
    return bootImageType_.empty()
               ? nullptr
               : makeWideText(bootImageType_.c_str(), static_cast<int32_t>(bootImageType_.size()));
}

bool CDataProject_Impl::suitsDiscType(int32_t discType, bool) {
    return isDiscTypeWriteable(discType);
}

int64_t CDataProject_Impl::estimateSize(int32_t discType) {
    // The image's own layout, worked out again only when the tree or what shapes the volume
    // changed since the last one for the disc type.
    SEstimateKey key{context_->revision, discType,   label_,        fileSystems_,
                     dvdVideo_.load(),   bootImage_, bootImageType_};
    {
        // The lock covers the lookup but not the layout below, so a long layout does not hold up
        // other threads. Two threads that miss together each work it out.
        std::lock_guard guard(estimateLock_);
        const auto known = std::find_if(estimates_.begin(), estimates_.end(),
                                        [&](const SEstimate& e) { return e.key == key; });
        if (known != estimates_.end()) {
            return known->bytes;
        }
    }
    const int64_t blocks = dataImageLayoutBlocks(*this, discType);
    // A project the builder cannot lay out is refused when it is written; until then it
    // counts its files' data.
    const int64_t bytes =
        blocks >= 0 ? blocks * kBlockBytes : static_cast<int64_t>(root_->GetSize());
    std::lock_guard guard(estimateLock_);
    // The revision is part of the key, so estimates of another revision no longer match and would
    // only pile up. Those for other disc types or settings at this revision stay.
    std::erase_if(estimates_, [&](const SEstimate& e) { return e.key.revision != key.revision; });
    estimates_.push_back({std::move(key), bytes});
    return bytes;
}

// The result replaces the earlier list, and GetNameChange indexes into it. Until this has been
// called, every index is out of range there.
int32_t CDataProject_Impl::FindNameChanges(int32_t discType) {
    nameChanges_ = dataImageChangedNames(*this, discType);
    return static_cast<int32_t>(nameChanges_.size());
}

bool CDataProject_Impl::GetNameChange(int32_t index, IString** path, IString** tree,
                                      IString** shown) {
    if (index < 0 || static_cast<size_t>(index) >= nameChanges_.size()) {
        return false;
    }
    const ChangedName& changed = nameChanges_[static_cast<size_t>(index)];
    // Each output is optional: a null pointer skips that text.
    const auto give = [](IString** out, const std::u16string& value) {
        if (out) {
            *out = makeWideText(value.c_str(), static_cast<int32_t>(value.size()));
        }
    };
    give(path, changed.path);
    give(tree, changed.tree);
    give(shown, changed.name);
    return true;
}

}  // namespace vorx::engine
