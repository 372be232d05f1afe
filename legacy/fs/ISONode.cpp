/*
 * Implements the nodes of an ISO directory tree: a base node with name, dates and directory record
 * size, a file node that adds content and disc position, and a CD-XA file node that wraps the
 * content. A file holds two streams, the source as supplied and the data stream derived from it,
 * which are the same stream unless the CD-XA wrapper sits between them. Nodes tell their parent
 * directory only the change in their record size, so construction, renaming and detaching all go
 * through one reporting step that remembers the last reported size. Detaching withdraws that size
 * and, for files that were not imported, their share of the volume totals.
 */
#include "legacy/fs/ISONode.h"

#include <algorithm>

#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/XAReadStream.h"

namespace {

int32_t dateIndex(int32_t index) {
    // An index outside 0 to 2 reads slot 1, so index 7 gives the same date as index 1. SetDate is
    // stricter and refuses such an index.
    return index >= 0 && index <= 2 ? index : 1;
}

}  // namespace

// ---- node ----------------------------------------------------------------------------------

CISONode::CISONode(CISOTreeVolume* volume, CISODirectory* parent)
    : volume_(volume), parent_(parent) {
    const SZonedTime t = CurrentZonedTime();
    dates_[0] = dates_[1] = dates_[2] = t;
}

CISONode::CISONode(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* reader,
                   const std::vector<uint8_t>& record)
    : record_(record),
      reader_(vorx::Ref<vorx::IReadStream>::share(reader)),
      fromDisc_(true),
      volume_(volume),
      parent_(parent) {
    // The date depends only on the record being long enough to hold it. A shorter record leaves
    // the zeroed date to be converted.
    DirectoryDate date{};
    if (record_.size() >= fs::iso::kRecDate + date.size()) {
        std::copy_n(record_.begin() + fs::iso::kRecDate, date.size(), date.begin());
    }
    // A directory record carries one date, so all three slots receive it.
    dates_[0] = dates_[1] = dates_[2] = FromDirectoryDate(date);
    // MakeNodeName gets a bare pointer without a length, so the record must pass the check first.
    // Otherwise name_ stays null and GetName supplies a string on demand.
    if (volume_ && fs::iso::IsWellFormedRecord(record_.data(), record_.size())) {
        name_ = vorx::Ref<vorx::IString>::adopt(
            volume_->MakeNodeName(record_.data(), volume_->HasJolietTree(), false));
    }
}

CISONode::~CISONode() = default;

bool CISONode::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdInterface || id == vorx::kIdUDFNode) {
        *out = static_cast<vorx::IUDFNode*>(this);
    } else if (id == kIdNodeObject) {
        *out = this;
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

vorx::Ref<vorx::IManager> CISONode::engine() {
    return volume_ ? vorx::Ref<vorx::IManager>::adopt(volume_->GetEngine())
                   : vorx::Ref<vorx::IManager>();
}

vorx::IDirectory* CISONode::GetParent() {
    if (!parent_) {
        return nullptr;
    }
    // The reference is added on the parent object before its directory view is handed out; the
    // caller has to release it.
    parent_->AddRef();
    return parent_->directoryView();
}

bool CISONode::IsFromDisc() {
    return fromDisc_;
}

vorx::IString* CISONode::GetName() {
    // A missing name is created on first request and kept. Without a volume there is no engine to
    // create it, and the result is null.
    if (!name_) {
        if (auto e = engine()) {
            name_ = vorx::Ref<vorx::IString>::adopt(e->CreateStringA("", 0));
        }
    }
    if (name_) {
        name_->AddRef();
    }
    return name_.get();
}

uint64_t CISONode::GetSize() {
    return 0;
}

uint64_t CISONode::GetTotalSize() {
    return GetSize();
}

vorx::SNodeTime CISONode::GetDate(int32_t index) {
    const SZonedTime& t = dates_[dateIndex(index)];
    return vorx::SNodeTime{t.zoneOffset, t.utcTime};
}

int32_t CISONode::QueryReserved() {
    return 0;
}

bool CISONode::SetName(vorx::IString* name) {
    name_ = vorx::Ref<vorx::IString>::share(name);
    // The new name must already be stored, because the record size is computed from its length.
    reportRecordSize();
    return true;
}

bool CISONode::SetDate(int32_t index, int64_t zoneOffset, uint64_t utcTime) {
    // Dates read from disc are fixed while fromDisc_ is set; SetFromDisc(false) opens them to
    // change.
    if (fromDisc_ || index < 0 || index > 2) {
        return false;
    }
    dates_[index] = SZonedTime{zoneOffset, utcTime};
    return true;
}

int32_t CISONode::GetNodeValue() {
    return nodeValue_;
}

void CISONode::SetNodeValue(int32_t value) {
    nodeValue_ = value;
    reportRecordSize();
}

void CISONode::SetFromDisc(bool fromDisc) {
    fromDisc_ = fromDisc;
}

void CISONode::SetTag(int32_t tag) {
    tag_ = tag;
}

int32_t CISONode::GetTag() {
    return tag_;
}

CISOTreeVolume* CISONode::GetVolume() {
    if (volume_) {
        volume_->AddRef();
    }
    return volume_;
}

int64_t CISONode::nameLength() {
    return name_ ? name_->GetLength() : 0;
}

int64_t CISONode::GetRecordSize() {
    // A detached node, or one without a volume to supply the flags, occupies no record space.
    if (detached_ || !volume_) {
        return 0;
    }
    return fs::iso::EntryRecordsSize(nameLength(), volume_->GetFlags());
}

// Passes on the difference from the last report, not the full size. If a record grows from 40 to
// 46 bytes, the parent gets 6; after a detach the size is 0 and it gets -46.
void CISONode::reportRecordSize() {
    const int64_t size = GetRecordSize();
    const int64_t delta = size - sizeContribution_;
    sizeContribution_ = size;
    // A node that is its own parent is skipped, so its record is not added to its own content.
    if (delta != 0 && parent_ && parent_ != this) {
        parent_->addContent(delta);
    }
}

void CISONode::Detach() {
    if (detached_) {
        return;
    }
    // The flag has to be set before reporting: it makes GetRecordSize return 0, which withdraws
    // the whole contribution. The early return keeps a second call from doing anything.
    detached_ = true;
    reportRecordSize();
}

void CISONode::copyDates(CISONode& other) {
    for (int i = 0; i < 3; ++i) {
        dates_[i] = other.dates_[i];
    }
}

// ---- file ----------------------------------------------------------------------------------

CISOFile::CISOFile(CISOTreeVolume* volume, CISODirectory* parent) : CISONode(volume, parent) {}

CISOFile::CISOFile(CISOTreeVolume* volume, vorx::IReadStream* stream, int64_t sector)
    : CISONode(volume, nullptr) {
    dataStream_ = vorx::Ref<vorx::IReadStream>::share(stream);
    sourceStream_ = dataStream_;
    sector_ = sector;
    placed_ = true;
    // There is no parent here, so this only records the size as already reported.
    reportRecordSize();
}

CISOFile::CISOFile(CISOTreeVolume* volume, CISODirectory* parent, int64_t sector, uint64_t size)
    : CISONode(volume, parent) {
    if (auto e = engine()) {
        dataStream_ = vorx::Ref<vorx::IReadStream>::adopt(e->CreatePaddingStream(size, nullptr));
    }
    sourceStream_ = dataStream_;
    sector_ = sector;
    placed_ = true;
    // Marking the file as imported keeps Detach from subtracting its bytes and entry from the
    // volume totals.
    imported_ = true;
    reportRecordSize();
}

// Shares both streams and the position of the other file instead of opening the content again.
// Name and dates are not taken over here; copyDates transfers the dates separately.
CISOFile::CISOFile(CISOTreeVolume* volume, CISODirectory* parent, CISOFile& other)
    : CISONode(volume, parent) {
    dataStream_ = other.dataStream_;
    sourceStream_ = other.sourceStream_;
    sector_ = other.sector_;
    placed_ = other.placed_;
    imported_ = true;
    reportRecordSize();
}

CISOFile::CISOFile(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* stream)
    : CISONode(volume, parent) {
    // The image reads the source itself: a source that cannot give its bytes makes the image
    // stream fail there, so that the write ends with an error instead of carrying other bytes
    // under the file's name.
    sourceStream_ = vorx::Ref<vorx::IReadStream>::share(stream);
    dataStream_ = sourceStream_;
    // The file has no position yet; SetSector supplies one later together with the placed flag.
    sector_ = -1;
    placed_ = false;
    reportRecordSize();
}

CISOFile::CISOFile(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* reader,
                   const std::vector<uint8_t>& record)
    : CISONode(volume, parent, reader, record) {
    // A malformed record yields a file without streams, so its size is 0 and both stream getters
    // return null.
    if (fs::iso::IsWellFormedRecord(record_.data(), record_.size())) {
        auto e = engine();
        const int64_t start = volume ? volume->GetStartSector() : 0;
        dataStream_ = vorx::Ref<vorx::IReadStream>::adopt(
            fs::iso::OpenRecordStream(e.get(), reader, start, record_.data(), false));
        // The extent is kept exactly as recorded; the volume's start sector goes only to the
        // stream that reads the content.
        sector_ = fs::iso::readLE32(record_.data() + fs::iso::kRecExtent);
    }
    sourceStream_ = dataStream_;
    placed_ = true;
    reportRecordSize();
}

CISOFile::~CISOFile() = default;

bool CISOFile::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdNode:
        case vorx::kIdFile:
            *out = static_cast<vorx::IFile*>(this);
            break;
        case vorx::kIdUDFNode:
            *out = static_cast<vorx::IUDFNode*>(this);
            break;
        // Object ids yield the CISONode address, since a void pointer must be cast back to the
        // very type it came from. Callers cast to CISONode first and go down to the file class
        // from there.
        case kIdFileObject:
        case kIdNodeObject:
            *out = static_cast<CISONode*>(this);
            break;
        default:
            *out = nullptr;
            return false;
    }
    AddRef();
    return true;
}

uint64_t CISOFile::GetSize() {
    // Measured on the source, so a wrapper around the data stream does not alter the reported file
    // size.
    return sourceStream_ ? sourceStream_->GetSize() : 0;
}

vorx::IReadStream* CISOFile::GetSourceStream() {
    // Copying the reference and detaching the copy gives the caller a reference of its own, while
    // the node keeps its stream.
    return vorx::Ref<vorx::IReadStream>(sourceStream_).detach();
}

bool CISOFile::IsImported() {
    return imported_;
}

vorx::IReadStream* CISOFile::GetDataStream() {
    return vorx::Ref<vorx::IReadStream>(dataStream_).detach();
}

int64_t CISOFile::GetSector() {
    return sector_;
}

bool CISOFile::IsPlaced() {
    return placed_;
}

void CISOFile::SetSector(int64_t sector, bool placed) {
    sector_ = sector;
    placed_ = placed;
}

void CISOFile::ReplaceWithZeros(uint64_t size) {
    // Both streams are dropped first, so without an engine the file ends up with no content rather
    // than the old one. Sector and placed flag stay as they were.
    dataStream_.reset();
    sourceStream_.reset();
    if (auto e = engine()) {
        dataStream_ = vorx::Ref<vorx::IReadStream>::adopt(e->CreatePaddingStream(size, nullptr));
    }
    sourceStream_ = dataStream_;
}

int32_t CISOFile::QueryReservedFile() {
    return -1;
}

void CISOFile::Detach() {
    if (detached_) {
        return;
    }
    // This must run before the base Detach, which sets the flag tested above. Bytes are returned
    // in whole sectors: with 2048-byte sectors, a 3000-byte file takes 4096 off the total.
    if (!imported_ && volume_) {
        volume_->AddFileBytes(-roundToSectors(GetSize()));
        volume_->AddCountedEntries(-1, 0);
    }
    CISONode::Detach();
}

// ---- CD-XA file ----------------------------------------------------------------------------

CXAFile::CXAFile(CISOTreeVolume* volume, vorx::IReadStream* stream, int64_t sector,
                 int32_t attributes, int32_t fileNumber)
    : CISOFile(volume, stream, sector), xaAttributes_(attributes), fileNumber_(fileNumber) {
    wrapData();
}

CXAFile::CXAFile(CISOTreeVolume* volume, CISODirectory* parent, int64_t sector, uint64_t size,
                 int32_t attributes, int32_t fileNumber)
    : CISOFile(volume, parent, sector, size), xaAttributes_(attributes), fileNumber_(fileNumber) {}

// The data stream copied by the base is already wrapped if the other file's was, so wrapData is
// not called; a second call would build another wrapper.
CXAFile::CXAFile(CISOTreeVolume* volume, CISODirectory* parent, CXAFile& other)
    : CISOFile(volume, parent, static_cast<CISOFile&>(other)),
      xaAttributes_(other.xaAttributes_),
      fileNumber_(other.fileNumber_) {}

CXAFile::CXAFile(CISOTreeVolume* volume, CISODirectory* parent, vorx::IReadStream* stream,
                 int32_t attributes, int32_t fileNumber)
    : CISOFile(volume, parent, stream), xaAttributes_(attributes), fileNumber_(fileNumber) {
    wrapData();
}

// Needs the source stream that the base constructor has set. Only dataStream_ is replaced, so
// GetSize and GetSourceStream still refer to the unwrapped content.
void CXAFile::wrapData() {
    if (sourceStream_) {
        dataStream_ = vorx::Ref<vorx::IReadStream>::adopt(new CXAReadStream(
            sourceStream_.get(), xaAttributes_, static_cast<uint8_t>(fileNumber_)));
    }
}

bool CXAFile::QueryInterface(int32_t id, void** out) {
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdNode:
        case vorx::kIdFile:
        case vorx::kIdXAFile:
            *out = static_cast<vorx::IXAFile*>(this);
            break;
        case kIdFileObject:
        case kIdNodeObject:
        case kIdXAFileObject:
            *out = static_cast<CISONode*>(this);
            break;
        default:
            *out = nullptr;
            return false;
    }
    AddRef();
    return true;
}

int32_t CXAFile::GetXAAttributes() {
    return xaAttributes_;
}

int32_t CXAFile::GetFileNumber() {
    return fileNumber_;
}

CISOFile* isoFileOf(vorx::IInterface* node) {
    void* out = nullptr;
    if (!node || !node->QueryInterface(-1, &out)) {
        return nullptr;
    }
    auto* object = static_cast<CISONode*>(out);
    // Gives back the reference taken by the query, so the returned pointer is borrowed and the
    // caller must keep the node alive while using it.
    object->Release();
    // A node that is not a file, such as a directory, gives null here.
    return dynamic_cast<CISOFile*>(object);
}
