/*
 * Lays out and writes the directory structure of one ISO volume tree: directory records, path
 * tables and volume descriptor. The hierarchy makes one record table per directory, walks the tree
 * breadth first, lets each table work out its size, and places the table's stream on the volume
 * before its contents exist. Sectors found this way flow back into the parent tables, and the
 * record bytes are made when a stream is first read, when the locations must be known.
 * CreateRecordTables has to run before Build, and Build before FillVolumeDescriptor, which copies
 * the resulting sectors and sizes. Joliet variants change the name order and the descriptor texts.
 */
#include "legacy/fs/ISODirectoryHierarchy.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "legacy/fs/ISONameConverters.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/SharedBufferStream.h"
#include "legacy/fs/XAReadStream.h"

namespace iso = fs::iso;

namespace {

constexpr uint32_t kSector = CISOVolume::kSectorSize;
constexpr uint32_t kXaSector = CXABaseReadStream::kSectorSize;
constexpr int32_t kXaFieldSize = static_cast<int32_t>(iso::kXaFieldSize);
// The data length of a directory record is a 32-bit field: a larger file has no record.
constexpr uint64_t kLargestRecordedFile = 0xFFFFFFFFu;

// With 2048-byte sectors, 2049 becomes 4096, while 0 and exact multiples stay as they are.
uint64_t roundUp(uint64_t value) {
    return (value + kSector - 1) / kSector * kSector;
}

bool isFile(vorx::INode* node) {
    void* out = nullptr;
    if (node->QueryInterface(-1, &out)) {
        // A successful query hands out a reference, which must be given back because only the
        // answer matters here.
        static_cast<CISONode*>(out)->Release();
        return true;
    }
    return false;
}

// Wraps stream (one reference handed over) as CD-XA mode 2 form 1 sectors when xa is set.
vorx::IReadStream* wrapXA(vorx::IReadStream* stream, bool xa, int32_t attributes) {
    if (!xa || !stream) {
        return stream;
    }
    auto* wrapped = new CXAReadStream(stream, attributes, 0);
    // The caller's reference ends here, so the wrapper has to hold its own; in the plain case
    // above, the same reference goes back to the caller unchanged.
    stream->Release();
    return wrapped;
}

vorx::Ref<vorx::INode> parentOf(vorx::INode* node) {
    auto parent = vorx::Ref<vorx::IDirectory>::adopt(node->GetParent());
    return vorx::Ref<vorx::INode>(parent);
}

}  // namespace

// ---- record table ----------------------------------------------------------------------

struct CISOVolume::CISODirectoryRecordTable::Bytes {
    // The directory's bytes up to its last record; the rest up to size is zeros.
    std::vector<uint8_t> data;
    // Full length in whole sectors, fixed when the table is built. It may exceed data.size(), and
    // the stream reports this one.
    uint64_t size = 0;
    // The table that makes the bytes on first read; none once it has settled or is gone.
    CISODirectoryRecordTable* table = nullptr;
    // True while data holds the finished records; false before the first read and after the stream
    // has let them go.
    bool made = false;
};

// The directory's bytes as a stream; they are made by the table on the first read. Once a read
// reached the end they are let go while the table can make them again (a second pass over the
// image makes them anew), so that a write holds the records of the directory it writes, not
// those of every directory before it.
class CISOVolume::CISODirectoryRecordTable::CBytesStream final : public vorx::CStreamBase {
public:
    // The length is passed in from the layout, so the stream can be placed on the volume while its
    // bytes do not exist yet.
    explicit CBytesStream(std::shared_ptr<Bytes> bytes)
        : CStreamBase(bytes->size), bytes_(std::move(bytes)) {}

private:
    ~CBytesStream() override = default;
    // Fills the whole request: first from the kept records, then with zeros. With 100 bytes of
    // records in a 2048-byte directory, a read of 2048 at position 0 copies 100 and clears 1948.
    // That read also reaches the end, so the records are freed if a table can still make them.
    uint32_t readAt(unsigned char* out, uint32_t length) override {
        if (!bytes_->made && bytes_->table) {
            bytes_->table->MakeBytes();
        }
        const std::vector<uint8_t>& data = bytes_->data;
        const uint64_t at = position();
        const uint64_t have = at < data.size() ? std::min<uint64_t>(length, data.size() - at) : 0;
        if (have > 0) {
            std::memcpy(out, data.data() + at, have);
        }
        std::memset(out + have, 0, length - have);
        if (bytes_->table && at + length >= bytes_->size) {
            // Swapping with an empty vector frees the memory; clear() would keep the capacity and
            // with it the cost this is meant to avoid.
            std::vector<uint8_t>().swap(bytes_->data);
            bytes_->made = false;
        }
        return length;
    }

    std::shared_ptr<Bytes> bytes_;
};

CISOVolume::CISODirectoryRecordTable::CISODirectoryRecordTable() = default;

// Streams share ownership of the bytes and may outlive the table, so the pointer back to it must
// be cut.
CISOVolume::CISODirectoryRecordTable::~CISODirectoryRecordTable() {
    if (bytes_) {
        bytes_->table = nullptr;
    }
}

// Prepares the bytes for life without the table. The table's own stream is dropped first, so that
// a use count above 1 means somebody else still holds a stream; only then are missing bytes worth
// making. Afterwards the link is cut, and readAt neither asks for the bytes nor frees them again.
void CISOVolume::CISODirectoryRecordTable::Settle() {
    if (!bytes_) {
        return;
    }
    stream_.reset();
    if (!bytes_->made && bytes_.use_count() > 1 && directory_) {
        MakeBytes();
    }
    bytes_->table = nullptr;
}

// Sizes the directory, enters its children with unknown locations, gives each subdirectory a table
// and an identifier, and appends the subdirectories to queue for the hierarchy's loop. No record
// is written yet; the stream created at the end does that through MakeBytes.
bool CISOVolume::CISODirectoryRecordTable::Build(vorx::IManager* engine, CISOFilesystem* fileSystem,
                                                 CISODirectoryHierachy* hierarchy,
                                                 CISODirectoryRecordTable* parent,
                                                 vorx::IDirectory* directory,
                                                 vorx::INameConverterFactory* factory,
                                                 int32_t dateOption, int32_t number, Queue& queue) {
    engine_ = vorx::Ref<vorx::IManager>::share(engine);
    fileSystem_ = vorx::Ref<CISOFilesystem>::share(fileSystem);
    hierarchy_ = hierarchy;
    parent_ = parent;
    directory_ = vorx::Ref<vorx::IDirectory>::share(directory);
    factory_ = vorx::Ref<vorx::INameConverterFactory>::share(factory);
    dateOption_ = dateOption;
    directoryNumber_ = number;
    isXA_ = static_cast<bool>(vorx::query<vorx::IInterface>(directory, vorx::kIdXADirectory));
    const int32_t systemUse = isXA_ ? kXaFieldSize : 0;
    // Room for the records of the directory itself and its parent: two of 34 bytes, or two of 48
    // when each carries 14 more bytes for CD-XA.
    size_ = isXA_ ? 96 : 68;

    auto converter = vorx::Ref<vorx::INameConverter>::adopt(factory->CreateNameConverter());
    if (!converter) {
        return false;
    }
    std::vector<Entry> entries;
    CollectEntries(converter.get(), entries, false);
    uint64_t sectorStart = 0;
    children_.clear();
    children_.reserve(entries.size());
    for (const Entry& e : entries) {
        const int32_t length = iso::RecordLength(e.node.get(), converter.get(), systemUse);
        if (length < 0) {
            return false;
        }
        if (!e.directory && e.node->GetSize() > kLargestRecordedFile) {
            // Written, its size would wrap to a wrong smaller one.
            hierarchy->volume()->ReportFileTooLarge(e.node.get());
            return false;
        }
        // A record may not cross a sector boundary. With 2048-byte sectors, 2000 bytes used and a
        // record of 60, the sum 2060 is too long, so the record starts at 2048 and the size
        // becomes 2108. An exactly full sector also comes through here: rounding leaves 2048 as it
        // is and sectorStart moves up. MakeBytes must follow the same rule, or its records would
        // not fit the size found here.
        if (size_ + length - sectorStart > kSector) {
            size_ = roundUp(size_);
            sectorStart = size_;
        }
        size_ += static_cast<uint64_t>(length);
        // -1 means not placed yet; SetNodeLocation fills in the sector later.
        children_.emplace_back(iso::NodeKey(e.node.get()), -1);
    }
    // findChild searches by halves, so the list must stay sorted by key. std::less gives a total
    // order even for unrelated pointers, which the plain operator does not promise.
    std::sort(children_.begin(), children_.end(),
              [](const ChildLocation& a, const ChildLocation& b) {
                  return std::less<const void*>()(a.first, b.first);
              });
    children_.erase(std::unique(children_.begin(), children_.end(),
                                [](const ChildLocation& a, const ChildLocation& b) {
                                    return a.first == b.first;
                                }),
                    children_.end());
    children_.shrink_to_fit();

    std::vector<Entry> directories;
    // The sorted order of this second list decides which table each subdirectory takes and its
    // place in the queue. Directory numbers thus follow the breadth-first order, with siblings
    // sorted by name, and the path tables are written in that order.
    CollectEntries(converter.get(), directories, true);
    for (const Entry& e : directories) {
        CISODirectoryRecordTable* table = hierarchy->NextRecordTable();
        if (!table) {
            return false;
        }
        hierarchy->SetTableOf(e.node.get(), table);
        const void* key = iso::NodeKey(e.node.get());
        auto name = vorx::Ref<vorx::IString>::adopt(e.node->GetName());
        const int32_t length = converter->GetNameLength(key, name.get(), vorx::kNameDirectory);
        // The path table record stores the identifier's length in one byte, and the buffer below
        // holds 256, so 1 to 255 is the range allowed.
        if (length <= 0 || length > 255) {
            return false;
        }
        uint8_t identifier[256] = {};
        if (!converter->WriteName(key, identifier, name.get(), vorx::kNameDirectory)) {
            return false;
        }
        table->SetIdentifier(identifier, length);
        auto sub = vorx::query<vorx::IDirectory>(e.node.get(), vorx::kIdDirectory);
        if (!sub) {
            return false;
        }
        queue.push_back(sub);
    }
    size_ = roundUp(size_);

    const uint64_t streamLength = isXA_ ? size_ / kSector * kXaSector : size_;
    // On a second build, a stream over the earlier bytes may still be open; without its link it
    // can no longer make this table fill them with the new layout.
    if (bytes_) {
        bytes_->table = nullptr;
    }
    bytes_ = std::make_shared<Bytes>();
    bytes_->size = size_;
    bytes_->table = this;
    stream_ = vorx::Ref<vorx::IReadStream>::adopt(
        wrapXA(new CBytesStream(bytes_), isXA_, CXABaseReadStream::kDirectoryAttributes));
    // The wrapper's length must agree with the sector count worked out above, since the space on
    // the volume is taken from the stream.
    return static_cast<bool>(stream_) && stream_->GetSize() == streamLength;
}

// Both the sizing in Build and the writing in MakeBytes get their children here, so they see the
// same order. The work has three steps: names are claimed, then turned into sort keys, and only
// then sorted, because the comparison reads those keys. A directory that gives no enumerator
// yields an empty list.
void CISOVolume::CISODirectoryRecordTable::CollectEntries(vorx::INameConverter* converter,
                                                          std::vector<Entry>& list,
                                                          bool directoriesOnly) {
    list.clear();
    auto children = vorx::Ref<vorx::IEnum>::adopt(
        directory_->Enumerate(directoriesOnly ? vorx::kEnumDirectories : vorx::kEnumAll));
    if (!children) {
        return;
    }
    while (children->HasMore()) {
        auto node =
            vorx::Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
        if (!node) {
            continue;
        }
        Entry entry;
        entry.node = node;
        entry.directory = !isFile(node.get());
        list.push_back(std::move(entry));
    }
    // Names the rule keeps as they are go first: a name it must change then takes a counter
    // instead of the valid name of a sibling.
    if (auto* rule = dynamic_cast<CISOFilesystem::CISOLevel1NameConverter*>(converter)) {
        for (const Entry& entry : list) {
            auto name = vorx::Ref<vorx::IString>::adopt(entry.node->GetName());
            rule->ClaimUnchangedName(iso::NodeKey(entry.node.get()), name.get(),
                                     entry.directory ? vorx::kNameDirectory : vorx::kNameFile);
        }
    }
    for (Entry& entry : list) {
        Identify(converter, entry);
    }
    // Stable, so entries with equal keys, such as those whose name could not be converted, stay in
    // the order of enumeration and come out alike on each pass.
    std::stable_sort(list.begin(), list.end(),
                     [this](const Entry& a, const Entry& b) { return Precedes(a, b); });
}

// Cuts the converted name into the parts Precedes compares: "FILE.TXT;12" gives base "FILE",
// extension ".TXT" and the version digits 12, while "README;1" has no extension. If the conversion
// fails, the parts keep their initial values and the entry is still listed.
void CISOVolume::CISODirectoryRecordTable::Identify(vorx::INameConverter* converter, Entry& entry) {
    const void* key = iso::NodeKey(entry.node.get());
    const int32_t kind = entry.directory ? vorx::kNameDirectory : vorx::kNameFile;
    auto name = vorx::Ref<vorx::IString>::adopt(entry.node->GetName());
    const int32_t length = converter->GetNameLength(key, name.get(), kind);
    if (length <= 0) {
        return;
    }
    std::string identifier(static_cast<size_t>(length), '\0');
    if (!converter->WriteName(key, identifier.data(), name.get(), kind)) {
        return;
    }
    const size_t dot = identifier.rfind('.');
    const size_t semicolon = identifier.rfind(';');
    // A semicolon counts as the version mark only after the last dot: in "A;1.TXT" it belongs to
    // the base "A;1".
    const bool versioned =
        semicolon != std::string::npos && (dot == std::string::npos || semicolon > dot);
    const size_t baseEnd =
        dot != std::string::npos ? dot : (versioned ? semicolon : identifier.size());
    entry.base = identifier.substr(0, baseEnd);
    if (dot != std::string::npos) {
        entry.extension = identifier.substr(dot, (versioned ? semicolon : identifier.size()) - dot);
    }
    if (versioned) {
        for (size_t i = semicolon + 1; i < identifier.size(); ++i) {
            if (identifier[i] < '0' || identifier[i] > '9') {
                break;
            }
            entry.version = entry.version * 10 + static_cast<uint32_t>(identifier[i] - '0');
        }
    }
}

// Base and extension rise, but versions fall, as ISO 9660 orders them: "FILE.TXT;2" comes before
// "FILE.TXT;1". A base that is the beginning of another goes first, so "FILE" precedes "FILE1".
bool CISOVolume::CISODirectoryRecordTable::Precedes(const Entry& a, const Entry& b) const {
    if (const int c = a.base.compare(b.base)) {
        return c < 0;
    }
    if (const int c = a.extension.compare(b.extension)) {
        return c < 0;
    }
    return a.version > b.version;
}

// Keeps the converted name whole, with no split at dot or semicolon, because this table's Precedes
// compares plain bytes.
void CISOVolume::CISOJolietDirectoryRecordTable::Identify(vorx::INameConverter* converter,
                                                          Entry& entry) {
    const void* key = iso::NodeKey(entry.node.get());
    const int32_t kind = entry.directory ? vorx::kNameDirectory : vorx::kNameFile;
    auto name = vorx::Ref<vorx::IString>::adopt(entry.node->GetName());
    const int32_t length = converter->GetNameLength(key, name.get(), kind);
    if (length <= 0) {
        return;
    }
    entry.identifier.assign(static_cast<size_t>(length), '\0');
    if (!converter->WriteName(key, entry.identifier.data(), name.get(), kind)) {
        // A failed conversion may leave a partly written name, which must not take part in the
        // sorting.
        entry.identifier.clear();
    }
}

bool CISOVolume::CISOJolietDirectoryRecordTable::Precedes(const Entry& a, const Entry& b) const {
    // std::string compares its characters as unsigned bytes, so for big-endian 16-bit names this
    // is the order of the code units.
    return a.identifier < b.identifier;
}

// The sector goes to two places: this table, for its own first record and the path tables, and the
// parent's list, for the record that names this directory there. The root is its own parent and
// has no such entry.
void CISOVolume::CISODirectoryRecordTable::SetLocation(int64_t sector) {
    location_ = sector;
    if (parent_ && parent_ != this) {
        parent_->SetNodeLocation(directory_.get(), sector);
    }
}

template <class List>
auto CISOVolume::CISODirectoryRecordTable::findChild(List& children, const void* key) {
    auto it = std::lower_bound(
        children.begin(), children.end(), key,
        [](const ChildLocation& c, const void* k) { return std::less<const void*>()(c.first, k); });
    // lower_bound stops at the first key not less than the one sought, which may be a different
    // node, so equality is tested as well.
    return it != children.end() && it->first == key ? it : children.end();
}

// A node that was not among the children when the table was built is passed over silently.
void CISOVolume::CISODirectoryRecordTable::SetNodeLocation(vorx::INode* node, int64_t sector) {
    auto it = findChild(children_, iso::NodeKey(node));
    if (it != children_.end()) {
        it->second = sector;
    }
}

// Gives -1 both for an unknown node and for one that has no sector yet; WriteEntry turns either
// into extent 0.
int64_t CISOVolume::CISODirectoryRecordTable::GetChildLocation(vorx::INode* node) const {
    auto it = findChild(children_, iso::NodeKey(node));
    return it == children_.end() ? -1 : it->second;
}

void CISOVolume::CISODirectoryRecordTable::SetIdentifier(const uint8_t* bytes, int32_t length) {
    identifierLength_ = std::clamp(length, 0, 255);
    std::memcpy(identifier_, bytes, static_cast<size_t>(identifierLength_));
}

// The caller gets a reference of its own and must release it; the calls in this code adopt it into
// a Ref.
vorx::IReadStream* CISOVolume::CISODirectoryRecordTable::GetStream() {
    if (!stream_) {
        return nullptr;
    }
    stream_->AddRef();
    return stream_.get();
}

// Writes one child's record at the given place and returns its length, or -1 when FillRecord
// refuses. FillRecord runs first, as the extent and the XA field are then set inside the record it
// laid down.
int32_t CISOVolume::CISODirectoryRecordTable::WriteEntry(uint8_t* at, size_t room,
                                                         const Entry& entry,
                                                         vorx::INameConverter* converter) {
    const int32_t systemUse = isXA_ ? kXaFieldSize : 0;
    const int32_t length =
        iso::FillRecord(at, room, entry.node.get(), converter, dateOption_, systemUse);
    if (length < 0) {
        return -1;
    }
    uint64_t dataLength = 0;
    // A directory's data are its records, so the length comes from the table built for it and not
    // from the node.
    if (entry.directory) {
        CISODirectoryRecordTable* table = hierarchy_->GetTableOf(entry.node.get());
        dataLength = table ? table->GetSize() : 0;
    } else {
        dataLength = entry.node->GetSize();
    }
    const int64_t extent = GetChildLocation(entry.node.get());
    iso::SetRecordExtent(at, static_cast<uint32_t>(extent < 0 ? 0 : extent),
                         static_cast<uint32_t>(dataLength), entry.directory);
    if (isXA_) {
        iso::FillXaField(at, static_cast<size_t>(length), entry.node.get());
    }
    return length;
}

// Runs when a stream is first read or when the table settles, and again if the bytes were let go.
// Its own, its parent's and its children's sectors must be set by then, since they are copied into
// the records. The first two records describe the directory and its parent; for the root, both
// carry the same extent.
void CISOVolume::CISODirectoryRecordTable::MakeBytes() {
    std::vector<uint8_t>& buffer = bytes_->data;
    bytes_->made = true;
    buffer.assign(size_, 0);
    const int32_t systemUse = isXA_ ? kXaFieldSize : 0;
    auto self = vorx::query<vorx::INode>(directory_.get(), vorx::kIdNode);
    size_t offset = 0;
    int32_t length = iso::FillDotRecord(buffer.data(), buffer.size(), self.get(), iso::kDotId,
                                        dateOption_, systemUse);
    if (length > 0) {
        iso::SetRecordExtent(buffer.data(), static_cast<uint32_t>(location_),
                             static_cast<uint32_t>(size_), true);
        if (isXA_) {
            iso::FillXaField(buffer.data(), static_cast<size_t>(length), self.get());
        }
        offset += static_cast<size_t>(length);
    }
    auto parentNode = vorx::query<vorx::INode>(parent_->directory(), vorx::kIdNode);
    length = iso::FillDotRecord(buffer.data() + offset, buffer.size() - offset, parentNode.get(),
                                iso::kDotDotId, dateOption_, systemUse);
    if (length > 0) {
        iso::SetRecordExtent(buffer.data() + offset, static_cast<uint32_t>(parent_->GetLocation()),
                             static_cast<uint32_t>(parent_->GetSize()), true);
        if (isXA_) {
            iso::FillXaField(buffer.data() + offset, static_cast<size_t>(length), parentNode.get());
        }
        offset += static_cast<size_t>(length);
    }

    // A new converter and the same collecting step as in Build are meant to repeat the names and
    // order the directory was sized with. The converter used there may already have claimed names,
    // so it is not kept for this.
    auto converter = vorx::Ref<vorx::INameConverter>::adopt(factory_->CreateNameConverter());
    std::vector<Entry> entries;
    if (converter) {
        CollectEntries(converter.get(), entries, false);
    }
    for (const Entry& e : entries) {
        const int32_t recordLength = iso::RecordLength(e.node.get(), converter.get(), systemUse);
        if (recordLength < 0) {
            continue;
        }
        // The padding rule of Build, told from the offset within the sector: at 2000 in a
        // 2048-byte sector, a record of 60 moves to 2048. The skipped bytes stay zero from the
        // assign above.
        if (offset % kSector + static_cast<size_t>(recordLength) > kSector) {
            offset = roundUp(offset);
        }
        if (offset + static_cast<size_t>(recordLength) > buffer.size()) {
            break;  // the tree changed since it was sized
        }
        WriteEntry(buffer.data() + offset, buffer.size() - offset, e, converter.get());
        offset += static_cast<size_t>(recordLength);
    }
    // Only the records are kept: the stream reads the zeros after them, which on a tree of
    // small directories are half of every sector.
    buffer.resize(std::min(offset, buffer.size()));
    buffer.shrink_to_fit();
}

// ---- path table -------------------------------------------------------------------------

CISOVolume::CISOPathTable::CISOPathTable(vorx::IManager* engine, CISOFilesystem* fileSystem,
                                         CISODirectoryHierachy* hierarchy, bool littleEndian)
    : engine_(vorx::Ref<vorx::IManager>::share(engine)),
      fileSystem_(vorx::Ref<CISOFilesystem>::share(fileSystem)),
      hierarchy_(hierarchy),
      littleEndian_(littleEndian) {}

CISOVolume::CISOPathTable::~CISOPathTable() = default;

// Finds the length from the identifiers alone, so the table can be placed before any of its
// records is written. It needs the identifiers of all tables, which are complete only after the
// directory walk.
bool CISOVolume::CISOPathTable::Build() {
    size_ = 0;
    for (int32_t i = 0; i < hierarchy_->tableCount(); ++i) {
        const int32_t length = hierarchy_->GetRecordTable(i)->GetIdentifierLength();
        // Eight fixed bytes, the identifier and a pad byte when its length is odd: the root's
        // one-byte identifier takes 10 bytes, an eight-byte name takes 16.
        size_ += 8 + static_cast<uint64_t>(length) + (length & 1);
    }
    buffer_ = std::make_shared<std::vector<uint8_t>>(roundUp(size_), 0);
    cursor_ = 0;
    stream_ = vorx::Ref<vorx::IReadStream>::adopt(wrapXA(CSharedBufferStream::Over(buffer_),
                                                         hierarchy_->isXA(),
                                                         CXABaseReadStream::kDirectoryAttributes));
    return static_cast<bool>(stream_);
}

vorx::IReadStream* CISOVolume::CISOPathTable::GetStream() {
    if (!stream_) {
        return nullptr;
    }
    stream_->AddRef();
    return stream_.get();
}

// Writes the records in table order, which is the order of directory numbers, so a record's place
// in the table is its number. Locations and parent numbers must be known by now. The root's parent
// is its own table and gives number 1.
void CISOVolume::CISOPathTable::Fill() {
    std::vector<uint8_t> records;
    for (int32_t i = 0; i < hierarchy_->tableCount(); ++i) {
        CISODirectoryRecordTable* table = hierarchy_->GetRecordTable(i);
        const int32_t parent = hierarchy_->GetDirectoryNumber(table->parentTable());
        iso::AppendPathTableRecord(records, table->GetIdentifier(),
                                   static_cast<uint8_t>(table->GetIdentifierLength()),
                                   static_cast<uint32_t>(table->GetLocation()),
                                   static_cast<uint16_t>(parent), !littleEndian_);
    }
    if (!buffer_) {
        return;
    }
    const size_t n = std::min(records.size(), buffer_->size());
    // The bytes go into the existing buffer, because the stream already placed on the volume was
    // made over it; a new buffer would not be seen there.
    std::memcpy(buffer_->data(), records.data(), n);
    cursor_ = n;
}

// ---- hierarchy --------------------------------------------------------------------------

CISOVolume::CISODirectoryHierachy::CISODirectoryHierachy(
    vorx::IManager* engine, CISOFilesystem* fileSystem, CISOVolume* volume, int32_t treeIndex,
    vorx::INameConverterFactory* factory, std::shared_ptr<Sector> descriptor, int32_t dateOption)
    : isXA_((volume->flags() & kCdXa) != 0),
      treeIndex_(treeIndex),
      engine_(vorx::Ref<vorx::IManager>::share(engine)),
      fileSystem_(vorx::Ref<CISOFilesystem>::share(fileSystem)),
      volume_(volume),
      factory_(vorx::Ref<vorx::INameConverterFactory>::share(factory)),
      descriptorBuffer_(std::move(descriptor)),
      descriptor_(descriptorBuffer_->data()),
      dateOption_(dateOption),
      typeM_(std::make_unique<CISOPathTable>(engine, fileSystem, this, false)),
      typeL_(std::make_unique<CISOPathTable>(engine, fileSystem, this, true)) {}

CISOVolume::CISODirectoryHierachy::~CISODirectoryHierachy() {
    // Every table settles before any goes: a table's bytes read its parent and its children's
    // tables.
    for (const auto& table : tables_) {
        // An unread stream may outlast the hierarchy, and settling makes its bytes now, while the
        // neighbouring tables can still be asked.
        table->Settle();
    }
}

std::unique_ptr<CISOVolume::CISODirectoryRecordTable>
CISOVolume::CISODirectoryHierachy::MakeRecordTable() {
    // Joliet overrides this step to get tables with its own sort order; CreateRecordTables stays
    // the same for both.
    return std::make_unique<CISODirectoryRecordTable>();
}

std::unique_ptr<CISOVolume::CISODirectoryRecordTable>
CISOVolume::CISOJolietDirectoryHierachy::MakeRecordTable() {
    return std::make_unique<CISOJolietDirectoryRecordTable>();
}

// Makes as many tables as the volume counts directories and numbers them from 1. Which directory a
// table serves is settled later, in the order NextRecordTable hands them out, so the first one
// goes to the root.
void CISOVolume::CISODirectoryHierachy::CreateRecordTables() {
    tables_.clear();
    tableOf_.clear();
    numberOf_.clear();
    const int32_t count = GetDirectoryCount();
    for (int32_t i = 0; i < count; ++i) {
        tables_.push_back(MakeRecordTable());
        numberOf_.emplace(tables_.back().get(), i + 1);
    }
    nextTable_ = 0;
}

CISOVolume::CISODirectoryRecordTable* CISOVolume::CISODirectoryHierachy::GetRecordTable(
    int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= tables_.size()) {
        return nullptr;
    }
    return tables_[static_cast<size_t>(index)].get();
}

CISOVolume::CISODirectoryRecordTable* CISOVolume::CISODirectoryHierachy::NextRecordTable() {
    // Running out means the walk met more directories than were counted; null makes the build
    // fail.
    if (nextTable_ >= tables_.size()) {
        return nullptr;
    }
    return tables_[nextTable_++].get();
}

int32_t CISOVolume::CISODirectoryHierachy::GetDirectoryNumber(
    const CISODirectoryRecordTable* table) {
    const auto found = numberOf_.find(table);
    // 0 stands for an unknown table, as real numbers begin at 1.
    return found == numberOf_.end() ? 0 : found->second;
}

vorx::IDirectory* CISOVolume::CISODirectoryHierachy::GetDirectorySource(int32_t index) {
    return volume_->GetDirectory(treeIndex_, index);
}

int32_t CISOVolume::CISODirectoryHierachy::GetDirectoryCount() {
    return volume_->GetDirectoryCount(treeIndex_);
}

CISOVolume::CISODirectoryRecordTable* CISOVolume::CISODirectoryHierachy::GetTableOf(
    vorx::INode* directory) {
    // Lookup and entry both go through NodeKey, so the key of a node must stay the same between
    // SetTableOf and here.
    auto it = tableOf_.find(iso::NodeKey(directory));
    return it == tableOf_.end() ? nullptr : it->second;
}

void CISOVolume::CISODirectoryHierachy::SetTableOf(vorx::INode* directory,
                                                   CISODirectoryRecordTable* table) {
    tableOf_[iso::NodeKey(directory)] = table;
}

// Takes a child's sector to the table of the directory that holds it, where WriteEntry will look
// it up. Without a parent, or without a table for it, nothing is stored.
void CISOVolume::CISODirectoryHierachy::SetNodeLocation(vorx::INode* node, int64_t sector) {
    auto parent = parentOf(node);
    if (CISODirectoryRecordTable* table = parent ? GetTableOf(parent.get()) : nullptr) {
        table->SetNodeLocation(node, sector);
    }
}

// Three stages whose order matters: the directories are sized and placed, then the path tables are
// sized and placed, and last the path tables are filled, when the sectors are known. Any failure
// ends the build with false and leaves the stages after it undone.
bool CISOVolume::CISODirectoryHierachy::Build() {
    vorx::IDirectory* root = GetDirectorySource(0);
    CISODirectoryRecordTable* rootTable = NextRecordTable();
    if (!root || !rootTable) {
        return false;
    }
    const uint8_t rootIdentifier = 0;
    // The root has no name; its identifier is a single zero byte, as ISO 9660 lays down.
    rootTable->SetIdentifier(&rootIdentifier, 1);
    SetTableOf(root, rootTable);
    CISODirectoryRecordTable::Queue queue;
    queue.push_back(vorx::Ref<vorx::IDirectory>::share(root));
    // Breadth first: a parent is built before its subdirectories, so its child list already exists
    // when SetLocation reports a sector to it, and GetTableOf finds the parent's table.
    while (!queue.empty()) {
        vorx::Ref<vorx::IDirectory> directory = queue.front();
        queue.pop_front();
        CISODirectoryRecordTable* table = GetTableOf(directory.get());
        auto parent = parentOf(directory.get());
        // The root stands as its own parent, which later makes both of its dot records point at
        // itself.
        CISODirectoryRecordTable* parentTable =
            directory.get() == root ? table : (parent ? GetTableOf(parent.get()) : nullptr);
        if (!table || !parentTable) {
            return false;
        }
        if (!table->Build(engine_.get(), fileSystem_.get(), this, parentTable, directory.get(),
                          factory_.get(), dateOption_, GetDirectoryNumber(table), queue)) {
            return false;
        }
        auto stream = vorx::Ref<vorx::IReadStream>::adopt(table->GetStream());
        // Space is taken by the stream's length. Reading it here would be too early, as the
        // children have no sectors yet.
        const int64_t sector = volume_->PlaceData(stream.get());
        if (sector < 0) {
            return false;  // the volume has reported the lack of room
        }
        table->SetLocation(sector);
    }
    if (!typeL_->Build() || !typeM_->Build()) {
        return false;
    }
    auto l = vorx::Ref<vorx::IReadStream>::adopt(typeL_->GetStream());
    typeLSector_ = volume_->PlaceData(l.get());
    if (typeLSector_ < 0) {
        return false;
    }
    auto m = vorx::Ref<vorx::IReadStream>::adopt(typeM_->GetStream());
    typeMSector_ = volume_->PlaceData(m.get());
    if (typeMSector_ < 0) {
        return false;
    }
    typeL_->Fill();
    typeM_->Fill();
    return true;
}

// The stream is laid over the shared descriptor buffer. Returns false if the stream cannot be made
// or the place at sector is refused.
bool CISOVolume::CISODirectoryHierachy::WriteVolumeDescriptor(int64_t sector) {
    auto stream = vorx::Ref<vorx::IReadStream>::adopt(
        wrapXA(CSharedBufferStream::Over(descriptorBuffer_), isXA_,
               CXABaseReadStream::kDescriptorAttributes));
    return stream && volume_->PlaceOrReport(stream.get(), sector, 1) >= 0;
}

// Copies at most 32 bytes and adds no padding, so the caller must fill the field beforehand;
// without a label or converter that filling remains. The hierarchy itself serves as the
// converter's key, since a label belongs to no node.
void CISOVolume::CISODirectoryHierachy::WriteLabel(uint8_t* field) {
    auto converter = vorx::Ref<vorx::INameConverter>::adopt(factory_->CreateNameConverter());
    vorx::IString* label = volume_->label();
    if (!converter || !label) {
        return;
    }
    const int32_t length = converter->GetNameLength(this, label, vorx::kNameLabel);
    if (length <= 0) {
        return;
    }
    std::vector<uint8_t> text(static_cast<size_t>(length));
    if (converter->WriteName(this, text.data(), label, vorx::kNameLabel)) {
        std::memcpy(field, text.data(), std::min<size_t>(text.size(), 32));
    }
}

// Uses the sectors and sizes that Build leaves behind, so it must follow a successful build. The
// volume size must be final as well, because it is written here in sectors.
void CISOVolume::CISODirectoryHierachy::FillVolumeDescriptor() {
    uint8_t* d = descriptor_;
    std::memset(d + iso::kDescVolumeId, ' ', 32);
    WriteLabel(d + iso::kDescVolumeId);
    iso::WriteDescriptorText(d + iso::kDescSystemId, 32, isXA_ ? iso::kXaSystemId : "", false);
    iso::WriteDescriptorText(d + iso::kDescVolumeSetId, 128, "", false);
    iso::WriteDescriptorText(d + iso::kDescPublisherId, 128, "", false);
    iso::WriteDescriptorText(d + iso::kDescPreparerId, 128, "", false);
    iso::WriteDescriptorText(d + iso::kDescApplicationId, 128, iso::kApplicationId, false);
    iso::WriteDescriptorText(d + iso::kDescCopyrightFile, 37, "", false);
    iso::WriteDescriptorText(d + iso::kDescAbstractFile, 37, "", false);
    iso::WriteDescriptorText(d + iso::kDescBibliographicFile, 37, "", false);
    if (volume_->difSector() > 0) {
        char marker[32];
        // The sector is written in hexadecimal: 500 gives "ZUB-DIF1F4-". With eight digits at most
        // the text has 16 characters, and the rest of the field keeps the padding written above.
        const int n = std::snprintf(marker, sizeof marker, "ZUB-DIF%X-",
                                    static_cast<uint32_t>(volume_->difSector()));
        if (n > 0 && n <= 64) {
            std::memcpy(d + iso::kDescPreparerId, marker, static_cast<size_t>(n));
        }
    }
    // The byte count is rounded up, so a partly used last sector is included; the field holds the
    // number in both byte orders.
    iso::writeBoth32(d + iso::kDescSpaceSize,
                     static_cast<uint32_t>((volume_->volumeSize() + kSector - 1) / kSector));
    // Each half of the size field, and each table position, is stored in the byte order of the
    // table it belongs to: little-endian for L, big-endian for M.
    iso::writeLE32(d + iso::kDescPathTableSize, static_cast<uint32_t>(typeL_->GetSize()));
    iso::writeBE32(d + iso::kDescPathTableSize + 4, static_cast<uint32_t>(typeM_->GetSize()));
    iso::writeLE32(d + iso::kDescPathTableL, static_cast<uint32_t>(typeLSector_));
    iso::writeBE32(d + iso::kDescPathTableM, static_cast<uint32_t>(typeMSector_));

    CISODirectoryRecordTable* rootTable = GetRecordTable(0);
    vorx::IDirectory* root = GetDirectorySource(0);
    if (root && rootTable) {
        auto node = vorx::query<vorx::INode>(root, vorx::kIdNode);
        std::memset(d + iso::kDescRootRecord, 0, 34);
        // The descriptor has room for exactly 34 bytes, so the root record gets no system use area
        // here, even on a CD-XA volume.
        iso::FillDotRecord(d + iso::kDescRootRecord, 34, node.get(), iso::kDotId, 1, 0);
        iso::SetRecordExtent(d + iso::kDescRootRecord,
                             static_cast<uint32_t>(rootTable->GetLocation()),
                             static_cast<uint32_t>(rootTable->GetSize()), true);
    }
}

// The base version runs first for the sizes, sectors and root record; then the text fields are
// written again with the last argument true. That also replaces the marker the base may have put
// into the preparer field.
void CISOVolume::CISOJolietDirectoryHierachy::FillVolumeDescriptor() {
    CISODirectoryHierachy::FillVolumeDescriptor();
    uint8_t* d = descriptor_;
    // The escape sequence tells a reader that the names in this descriptor's tree are 16-bit
    // characters.
    std::memcpy(d + iso::kDescEscapes, iso::kJolietEscape, 3);
    // The field is padded before the label goes in, because WriteLabel writes no more than the
    // label's own bytes.
    iso::WriteDescriptorText(d + iso::kDescVolumeId, 32, "", true);
    WriteLabel(d + iso::kDescVolumeId);
    iso::WriteDescriptorText(d + iso::kDescSystemId, 32, "", true);
    iso::WriteDescriptorText(d + iso::kDescVolumeSetId, 128, "", true);
    iso::WriteDescriptorText(d + iso::kDescPublisherId, 128, "", true);
    iso::WriteDescriptorText(d + iso::kDescPreparerId, 128, "", true);
    iso::WriteDescriptorText(d + iso::kDescApplicationId, 128, iso::kApplicationId, true);
    iso::WriteDescriptorText(d + iso::kDescCopyrightFile, 37, "", true);
    iso::WriteDescriptorText(d + iso::kDescAbstractFile, 37, "", true);
    iso::WriteDescriptorText(d + iso::kDescBibliographicFile, 37, "", true);
}
