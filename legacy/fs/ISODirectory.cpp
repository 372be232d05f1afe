/*
 * Keeps the directories of an ISO tree: they own their children, count them, and add up the bytes
 * their records take. New children are made by the Add methods or, for a directory read from a
 * medium, by Load; both ways end in adopt, which stores the node and updates the counts here and
 * in the volume. A change of content travels toward the root whenever it alters the size in whole
 * sectors. Remove and Detach take nodes out again, and the CD-XA variant puts its own file and
 * directory types in place of the plain ones.
 */
#include "legacy/fs/ISODirectory.h"

#include "legacy/fs/ISORecords.h"

namespace {
// 1 and 2048 both give 2048, 2049 gives 4096; zero or less gives 0, so an empty directory adds
// nothing.
int64_t roundedContent(int64_t content) {
    return content <= 0 ? 0 : (content + 2047) / 2048 * 2048;
}
}  // namespace

CISODirectory::CISODirectory(CISOTreeVolume* volume) : CISONode(volume, this) {}

CISODirectory::CISODirectory(CISOTreeVolume* volume, vorx::IReadStream* reader,
                             const std::vector<uint8_t>& record)
    : CISONode(volume, this, reader, record) {}

CISODirectory::CISODirectory(CISOTreeVolume* volume, CISODirectory* parent)
    : CISONode(volume, parent) {
    // The two subdirectory constructors make this call; the root constructors, whose parent is the
    // directory itself, do not.
    reportRecordSize();
}

CISODirectory::CISODirectory(CISOTreeVolume* volume, CISODirectory* parent,
                             vorx::IReadStream* reader, const std::vector<uint8_t>& record)
    : CISONode(volume, parent, reader, record) {
    reportRecordSize();
}

CISODirectory::~CISODirectory() = default;

bool CISODirectory::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdDirectory:
        case vorx::kIdNode:
            *out = static_cast<vorx::IDirectory*>(this);
            break;
        case vorx::kIdUDFNode:
            *out = static_cast<vorx::IUDFNode*>(this);
            break;
        // These ids answer with a CISONode pointer, not an interface pointer, so a caller must
        // cast the result back to CISONode.
        case kIdNodeObject:
        case kIdDirectoryObject:
            *out = static_cast<CISONode*>(this);
            break;
        default:
            *out = nullptr;
            return false;
    }
    AddRef();
    return true;
}

// Passes on the change in whole sectors, not delta itself. With content at 2000, adding 40 stays
// within 2048 and tells the parent nothing; adding 100 gives 2100, so the parent gets 2048. The
// root is its own parent, and the test for that ends the recursion; a detached directory keeps its
// changes to itself.
void CISODirectory::addContent(int64_t delta) {
    const int64_t before = roundedContent(content_);
    content_ += delta;
    const int64_t change = roundedContent(content_) - before;
    if (change != 0 && parent_ && parent_ != this && !detached_) {
        parent_->addContent(change);
    }
}

int64_t CISODirectory::GetDirectorySize() {
    return roundedContent(content_);
}

int64_t CISODirectory::GetRecordSize() {
    if (detached_ || !volume_) {
        return 0;
    }
    return fs::iso::DirectorySize(nameLength(), volume_->GetFlags());
}

void CISODirectory::Detach() {
    if (detached_) {
        return;
    }
    if (volume_) {
        volume_->AddCountedEntries(0, -1);
    }
    // The subtree's size leaves the parent with this directory.
    const int64_t rounded = roundedContent(content_);
    // Must come before the children are detached: each child directory then takes its size off
    // content_ here, and once detached_ is set addContent no longer passes that on, so the parent
    // is not charged twice.
    if (rounded != 0 && parent_ && parent_ != this) {
        parent_->addContent(-rounded);
    }
    CISONode::Detach();
    for (auto& child : children_) {
        if (child) {
            child->Detach();
        }
    }
}

// Takes over the reference the child was created with. A method that also returns the child must
// therefore call AddRef for its caller. name is null for children built from a record, and SetName
// is then left out.
void CISODirectory::adopt(CISONode* child, bool directory, vorx::IString* name) {
    children_.push_back(vorx::Ref<CISONode>::adopt(child));
    (directory ? directories_ : files_) += 1;
    all_ += 1;
    if (volume_) {
        volume_->AddCountedEntries(directory ? 0 : 1, directory ? 1 : 0);
    }
    if (name) {
        child->SetName(name);
    }
}

// AddDirectory creates through this method, so a derived class decides the type of its
// subdirectories by overriding it.
CISODirectory* CISODirectory::makeDirectory() {
    return new CISODirectory(volume_, this);
}

vorx::IEnum* CISODirectory::Enumerate(int32_t kind) {
    switch (kind) {
        case vorx::kEnumDirectories:
            return new CDirEnum<vorx::kIdDirectory, 1>(this, 0);
        case vorx::kEnumFiles:
            return new CDirEnum<vorx::kIdFile, 0>(this, 0);
        case vorx::kEnumAll:
            return new CDirEnum<vorx::kIdNode, 2>(this, 0);
        default:
            return nullptr;
    }
}

// Accepts a node that answers as a CISOFile object and returns null for others. Unlike AddFile, it
// adds no file bytes to the volume here.
vorx::IFile* CISODirectory::AddCopy(vorx::INode* file) {
    auto other = CISONode::queryObject<CISOFile>(file, kIdFileObject);
    if (!other) {
        return nullptr;
    }
    auto* copy = new CISOFile(volume_, this, *other);
    copy->copyDates(*other);
    auto name = vorx::Ref<vorx::IString>::adopt(other->GetName());
    adopt(copy, false, name.get());
    copy->AddRef();
    return copy;
}

vorx::IFile* CISODirectory::AddFile(vorx::IString* name, vorx::IReadStream* stream) {
    if (!stream) {
        return nullptr;
    }
    auto* file = new CISOFile(volume_, this, stream);
    adopt(file, false, name);
    if (volume_) {
        volume_->AddFileBytes(roundToSectors(stream->GetSize()));
    }
    file->AddRef();
    return file;
}

vorx::IDirectory* CISODirectory::AddDirectory(vorx::IString* name) {
    CISODirectory* directory = makeDirectory();
    adopt(directory, true, name);
    directory->AddRef();
    return directory->directoryView();
}

vorx::IFile* CISODirectory::AddPlaceholderFile(vorx::IString* name, int64_t sector, uint64_t size) {
    auto* file = new CISOFile(volume_, this, sector, size);
    adopt(file, false, name);
    file->AddRef();
    return file;
}

// Refused for a directory read from a medium. The slot is emptied, not erased, so the index
// positions held by open enumerators still point at the same children; Unload closes the gaps
// later.
bool CISODirectory::Remove(vorx::INode* node) {
    if (fromDisc_) {
        return false;
    }
    auto target = CISONode::queryObject<CISONode>(node, kIdNodeObject);
    if (!target) {
        return false;
    }
    for (size_t i = children_.size(); i-- > 0;) {
        if (children_[i].get() != target.get()) {
            continue;
        }
        // The kind has to be found while the node is still whole, since it decides which of the
        // two counts goes down.
        const bool directory =
            static_cast<bool>(CISONode::queryObject<CISONode>(node, kIdDirectoryObject));
        target->Detach();
        (directory ? directories_ : files_) -= 1;
        all_ -= 1;
        children_[i].reset();
        return true;
    }
    return false;
}

void CISODirectory::releaseChildren() {
    children_.clear();
    files_ = directories_ = all_ = 0;
}

// A directory from a medium drops its children, which Load can read again, and takes its content
// off the parents. One built in memory keeps its children and just loses the empty slots, which
// moves the positions of later children.
bool CISODirectory::Unload() {
    if (fromDisc_) {
        addContent(-content_);
        releaseChildren();
        return true;
    }
    std::erase_if(children_, [](const vorx::Ref<CISONode>& child) { return !child; });
    return true;
}

// Bit 0 of flags asks for directories and bit 1 for files, so 3 loads both. The old children go
// first, so a repeated call does not double them; if reading the records fails, the directory
// stays empty.
bool CISODirectory::Load(int32_t flags) {
    if (!fromDisc_) {
        return true;
    }
    addContent(-content_);
    releaseChildren();
    auto engine = this->engine();
    std::vector<std::vector<uint8_t>> records;
    const int64_t start = volume_ ? volume_->GetStartSector() : 0;
    if (!fs::iso::ReadDirectoryRecords(engine.get(), reader_.get(), start, record_.data(),
                                       records)) {
        return false;
    }
    for (const auto& record : records) {
        // These two records stand for the directory itself and its parent; adopted as children
        // they would make the tree loop.
        if (fs::iso::IsDotRecord(record.data()) || fs::iso::IsDotDotRecord(record.data())) {
            continue;
        }
        if (record[fs::iso::kRecFlags] & fs::iso::kFlagDirectory) {
            if (flags & 1) {
                adopt(new CISODirectory(volume_, this, reader_.get(), record), true, nullptr);
            }
        } else if (flags & 2) {
            adopt(new CISOFile(volume_, this, reader_.get(), record), false, nullptr);
            if (volume_) {
                volume_->AddFileBytes(
                    roundToSectors(fs::iso::readLE32(record.data() + fs::iso::kRecDataLength)));
            }
        }
    }
    return true;
}

// ---- CD-XA directory -----------------------------------------------------------------------

CXADirectory::CXADirectory(CISOTreeVolume* volume) : CISODirectory(volume) {}

CXADirectory::CXADirectory(CISOTreeVolume* volume, CISODirectory* parent)
    : CISODirectory(volume, parent) {}

// The interface, directory, node and XA ids share one pointer, the IXADirectory view; the UDF node
// id that the base class answers is refused here.
bool CXADirectory::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdDirectory:
        case vorx::kIdNode:
        case vorx::kIdXADirectory:
            *out = static_cast<vorx::IXADirectory*>(this);
            break;
        case kIdNodeObject:
        case kIdDirectoryObject:
            *out = static_cast<CISONode*>(this);
            break;
        default:
            *out = nullptr;
            return false;
    }
    AddRef();
    return true;
}

// Keeps the whole subtree CD-XA: directories added through the base class's AddDirectory get this
// type too.
CISODirectory* CXADirectory::makeDirectory() {
    return new CXADirectory(volume_, this);
}

// Stricter than the base version: the source must be a CXAFile, and a plain CISOFile gives null.
vorx::IFile* CXADirectory::AddCopy(vorx::INode* file) {
    auto other = CISONode::queryObject<CXAFile>(file, kIdXAFileObject);
    if (!other) {
        return nullptr;
    }
    auto* copy = new CXAFile(volume_, this, *other);
    copy->copyDates(*other);
    auto name = vorx::Ref<vorx::IString>::adopt(other->GetName());
    adopt(copy, false, name.get());
    copy->AddRef();
    return static_cast<vorx::IXAFile*>(copy);
}

vorx::IFile* CXADirectory::AddFile(vorx::IString* name, vorx::IReadStream* stream) {
    return AddXAFile(name, stream, 0x100, 0);
}

vorx::IFile* CXADirectory::AddXAFile(vorx::IString* name, vorx::IReadStream* stream,
                                     int32_t attributes, int32_t fileNumber) {
    if (!stream) {
        return nullptr;
    }
    auto* file = new CXAFile(volume_, this, stream, attributes, fileNumber);
    adopt(file, false, name);
    if (volume_) {
        volume_->AddFileBytes(roundToSectors(stream->GetSize()));
    }
    file->AddRef();
    return static_cast<vorx::IXAFile*>(file);
}

vorx::IFile* CXADirectory::AddXAPlaceholderFile(vorx::IString* name, int64_t sector, uint64_t size,
                                                int32_t attributes, int32_t fileNumber) {
    auto* file = new CXAFile(volume_, this, sector, size, attributes, fileNumber);
    adopt(file, false, name);
    file->AddRef();
    return static_cast<vorx::IXAFile*>(file);
}
