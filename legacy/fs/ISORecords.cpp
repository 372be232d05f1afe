#include "legacy/fs/ISORecords.h"

#include <algorithm>
#include <cstring>

#include "legacy/fs/ISODate.h"
#include "legacy/fs/ISONode.h"

namespace fs::iso {

// ---- size estimates --------------------------------------------------------------------

int64_t EntryRecordsSize(int64_t n, int32_t flags) {
    const int64_t x = (flags & kFlagXA) ? 14 : 0;
    int64_t size = 0;
    if (flags & kFlagLevel1) {
        size = std::min<int64_t>(n, 12) + 34 + x;
    } else if (flags & kFlagLevel2) {
        size = std::min<int64_t>(n, 32) + 33 + x;
    } else if (flags & kFlagRomeo) {
        size = std::min<int64_t>(n, 255) + 33 + x;
    }
    if (flags & kFlagJoliet) {
        size += (n > 64 ? 128 : 2 * n) + 33 + x;
    }
    if (flags & kFlagUdfAny) {
        size += ((n > 254 ? 292 : n + 38) + 4) / 4 * 4;
    }
    return size;
}

int64_t PathTableRecordsSize(int64_t n, int32_t flags) {
    auto even = [](int64_t v) { return v + (v & 1); };
    int64_t iso = 0;
    if (flags & kFlagLevel1) {
        iso = even(std::min<int64_t>(n, 8) + 8);
    } else if (flags & (kFlagLevel2 | kFlagRomeo)) {
        iso = even(std::min<int64_t>(n, 32) + 8);
    }
    int64_t joliet = 0;
    if (flags & kFlagJoliet) {
        joliet = even((n > 64 ? 128 : 2 * n) + 8);
    }
    return iso + joliet;
}

int64_t DirectorySize(int64_t n, int32_t flags) {
    const bool xa = flags & kFlagXA;
    int64_t i = 0;
    if (flags & kFlagLevel1) {
        i = 34 + (xa ? 15 : 1);
    } else if (flags & (kFlagLevel2 | kFlagRomeo)) {
        i = 33 + (xa ? 15 : 1);
    }
    const int64_t j = (flags & kFlagJoliet) ? 33 + (xa ? 16 : 2) : 0;
    const int64_t u = (flags & kFlagUdfAny) ? 40 : 0;
    return EntryRecordsSize(n, flags) + 2 * (i + j + u) + PathTableRecordsSize(n, flags);
}

int64_t PathTableRecordSize(int64_t identifierLength) {
    return 8 + identifierLength + (identifierLength & 1);
}

// ---- records of nodes ------------------------------------------------------------------

const void* NodeKey(vorx::INode* node) {
    // The implementing object is the same whichever view the caller holds.
    auto object = CISONode::queryObject<CISONode>(node, kIdNodeObject);
    if (object) {
        return object.get();
    }
    void* main = nullptr;
    if (node && node->QueryInterface(vorx::kIdInterface, &main)) {
        static_cast<vorx::IInterface*>(main)->Release();
        return main;
    }
    return node;
}

int32_t IdentifierLength(vorx::INode* node, vorx::INameConverter* converter) {
    if (!node || !converter) {
        return -1;
    }
    const bool file = static_cast<bool>(CISONode::queryObject<CISONode>(node, kIdFileObject));
    auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
    const int32_t length = converter->GetNameLength(NodeKey(node), name.get(),
                                                    file ? vorx::kNameFile : vorx::kNameDirectory);
    return length >= 0 && length <= 255 - 34 ? length : -1;
}

namespace {
int32_t lengthFor(int32_t l, int32_t s) {
    return static_cast<int32_t>(kRecFixedSize) + l + ((l & 1) == 0 ? 1 : 0) + s + (s & 1);
}

void putCommon(uint8_t* buffer, int32_t length, vorx::INode* node, int32_t dateOption) {
    std::memset(buffer, 0, static_cast<size_t>(length));
    buffer[kRecLength] = static_cast<uint8_t>(length);
    writeBoth16(buffer + kRecVolumeSequence, 1);
    if (node) {
        const vorx::SNodeTime date = node->GetDate(dateOption);
        const DirectoryDate d = ToDirectoryDate(SZonedTime{date.zoneOffset, date.utcTime});
        std::memcpy(buffer + kRecDate, d.data(), d.size());
    }
}
}  // namespace

int32_t RecordLength(vorx::INode* node, vorx::INameConverter* converter, int32_t s) {
    const int32_t l = IdentifierLength(node, converter);
    return l < 0 ? -1 : lengthFor(l, s);
}

int32_t FillRecord(uint8_t* buffer, size_t capacity, vorx::INode* node,
                   vorx::INameConverter* converter, int32_t dateOption, int32_t s) {
    const int32_t l = IdentifierLength(node, converter);
    if (l < 0 || s < 0) {
        return -1;
    }
    const int32_t length = lengthFor(l, s);
    if (length > 255 || static_cast<size_t>(length) > capacity) {
        return -1;
    }
    putCommon(buffer, length, node, dateOption);
    buffer[kRecIdLength] = static_cast<uint8_t>(l);
    const bool file = static_cast<bool>(CISONode::queryObject<CISONode>(node, kIdFileObject));
    auto name = vorx::Ref<vorx::IString>::adopt(node->GetName());
    if (!converter->WriteName(NodeKey(node), buffer + kRecIdentifier, name.get(),
                              file ? vorx::kNameFile : vorx::kNameDirectory)) {
        return -1;
    }
    return length;
}

int32_t FillDotRecord(uint8_t* buffer, size_t capacity, vorx::INode* node, uint8_t identifier,
                      int32_t dateOption, int32_t s) {
    if (s < 0) {
        return -1;
    }
    const int32_t length = 34 + s + (s & 1);
    if (length > 255 || static_cast<size_t>(length) > capacity) {
        return -1;
    }
    putCommon(buffer, length, node, dateOption);
    buffer[kRecFlags] = kFlagDirectory;
    buffer[kRecIdLength] = 1;
    buffer[kRecIdentifier] = identifier;
    return length;
}

bool FillXaField(uint8_t* record, size_t length, vorx::INode* node) {
    if (length <= kRecIdLength) {
        return false;
    }
    const size_t l = record[kRecIdLength];
    const size_t at = kRecIdentifier + l + ((l & 1) == 0 ? 1 : 0);
    if (at + kXaFieldSize > length) {
        return false;
    }
    uint8_t* field = record + at;
    field[6] = 'X';
    field[7] = 'A';
    if (auto file = vorx::query<vorx::IXAFile>(node, vorx::kIdXAFile)) {
        writeBE16(field + 4, (file->GetXAAttributes() & 0x02) ? kXaForm2File : kXaForm1File);
        field[8] = static_cast<uint8_t>(file->GetFileNumber());
    } else if (vorx::query<vorx::IXADirectory>(node, vorx::kIdXADirectory)) {
        writeBE16(field + 4, kXaDirectory);
    }
    return true;
}

void SetRecordExtent(uint8_t* record, uint32_t extent, uint32_t dataLength, bool directory) {
    writeBoth32(record + kRecExtent, extent);
    writeBoth32(record + kRecDataLength, dataLength);
    record[kRecFlags] = directory ? kFlagDirectory : 0;
}

bool IsDotRecord(const uint8_t* record) {
    return record[kRecIdLength] == 1 && record[kRecIdentifier] == kDotId;
}

bool IsDotDotRecord(const uint8_t* record) {
    return record[kRecIdLength] == 1 && record[kRecIdentifier] == kDotDotId;
}

// ---- directories and path tables ---------------------------------------------------------

void AppendRecord(std::vector<uint8_t>& directory, const uint8_t* record, size_t length) {
    const size_t used = directory.size() % kSectorSize;
    if (used != 0 && used + length > kSectorSize) {
        directory.resize(directory.size() + (kSectorSize - used), 0);
    }
    directory.insert(directory.end(), record, record + length);
}

void FinishDirectory(std::vector<uint8_t>& directory) {
    const size_t rest = directory.size() % kSectorSize;
    if (rest != 0) {
        directory.resize(directory.size() + (kSectorSize - rest), 0);
    }
}

void AppendPathTableRecord(std::vector<uint8_t>& table, const uint8_t* identifier, uint8_t length,
                           uint32_t extent, uint16_t parent, bool bigEndian) {
    const size_t at = table.size();
    table.resize(at + static_cast<size_t>(PathTableRecordSize(length)), 0);
    uint8_t* p = table.data() + at;
    p[0] = length;
    p[1] = 0;
    if (bigEndian) {
        writeBE32(p + 2, extent);
        writeBE16(p + 6, parent);
    } else {
        writeLE32(p + 2, extent);
        writeLE16(p + 6, parent);
    }
    std::memcpy(p + 8, identifier, length);
}

namespace {
int compareBytes(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
}  // namespace

int CompareIsoIdentifiers(std::string_view a, std::string_view b) {
    if (int c = compareBytes(BaseName(a), BaseName(b))) {
        return c;
    }
    if (int c = compareBytes(Extension(a), Extension(b))) {
        return c;
    }
    // Higher versions first.
    return -compareBytes(Version(a), Version(b));
}

int CompareJolietIdentifiers(std::string_view a, std::string_view b) {
    return compareBytes(a, b);
}

void WriteDescriptorText(uint8_t* field, size_t width, std::string_view text, bool joliet) {
    if (!joliet) {
        std::memset(field, ' ', width);
        std::memcpy(field, text.data(), std::min(width, text.size()));
        return;
    }
    for (size_t i = 0; i + 1 < width; i += 2) {
        field[i] = 0;
        field[i + 1] = i / 2 < text.size() ? static_cast<uint8_t>(text[i / 2]) : ' ';
    }
    if (width & 1) {
        field[width - 1] = ' ';
    }
}

// ---- identifiers -------------------------------------------------------------------------

bool IsDCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
}

namespace {
struct IdParts {
    size_t dot;
    size_t semi;
};
IdParts partsOf(std::string_view id) {
    return {id.rfind('.'), id.rfind(';')};
}
}  // namespace

std::string_view BaseName(std::string_view identifier) {
    const auto [dot, semi] = partsOf(identifier);
    if (dot != std::string_view::npos) {
        return identifier.substr(0, dot);
    }
    if (semi != std::string_view::npos) {
        return identifier.substr(0, semi);
    }
    return identifier;
}

std::string_view Extension(std::string_view identifier) {
    const auto [dot, semi] = partsOf(identifier);
    if (dot == std::string_view::npos) {
        return {};
    }
    const size_t end = (semi != std::string_view::npos && semi > dot) ? semi : identifier.size();
    return identifier.substr(dot, end - dot);
}

std::string_view Version(std::string_view identifier) {
    const auto [dot, semi] = partsOf(identifier);
    if (semi == std::string_view::npos || (dot != std::string_view::npos && semi < dot)) {
        return {};
    }
    return identifier.substr(semi);
}

size_t WidenToUcs2BigEndian(const char* text, uint8_t* buffer, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Only ASCII has the same code in UCS-2; anything else is not representable as one
        // byte and becomes '_'.
        buffer[2 * i] = 0;
        buffer[2 * i + 1] = c < 0x80 ? c : '_';
    }
    return count;
}

// ---- reading from a medium ---------------------------------------------------------------

bool IsWellFormedRecord(const uint8_t* record, size_t available) {
    if (available < kRecFixedSize + 1) {
        return false;
    }
    const size_t length = record[kRecLength];
    if (length < kRecFixedSize + 1 || length > available) {
        return false;
    }
    const size_t idLength = record[kRecIdLength];
    return idLength >= 1 && kRecFixedSize + idLength <= length;
}

vorx::IReadStream* OpenRecordStream(vorx::IManager* engine, vorx::IReadStream* stream,
                                    int64_t startSector, const uint8_t* record, bool roundUp) {
    if (!engine || !stream || !record || record[kRecInterleaveGap] != 0) {
        return nullptr;
    }
    const int64_t extent = readLE32(record + kRecExtent);
    uint64_t length = readLE32(record + kRecDataLength);
    if (extent < startSector) {
        return nullptr;
    }
    const uint64_t offset = static_cast<uint64_t>(extent - startSector) * kSectorSize;
    if (roundUp) {
        length = (length + kSectorSize - 1) / kSectorSize * kSectorSize;
    }
    // The extent must lie on the medium.
    const uint64_t size = stream->GetSize();
    if (offset > size || length > size - offset) {
        return nullptr;
    }
    return engine->CreatePartStream(stream, offset, length);
}

bool ReadDirectoryRecords(vorx::IManager* engine, vorx::IReadStream* stream, int64_t startSector,
                          const uint8_t* record, std::vector<std::vector<uint8_t>>& list) {
    if (!record || !(record[kRecFlags] & kFlagDirectory) || record[kRecInterleaveGap] != 0) {
        return false;
    }
    auto extent = vorx::Ref<vorx::IReadStream>::adopt(
        OpenRecordStream(engine, stream, startSector, record, false));
    if (!extent) {
        return false;
    }
    uint64_t rest = extent->GetSize();
    std::vector<uint8_t> sector(kSectorSize);
    while (rest > 0) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(rest, kSectorSize));
        const uint32_t got = extent->Read(sector.data(), want);
        if (got != want) {
            break;
        }
        rest -= want;
        // Records never straddle a sector: one that does not fit in what was read, or that is
        // shorter than a record can be, ends this sector.
        size_t at = 0;
        while (at < got && IsWellFormedRecord(sector.data() + at, got - at)) {
            const size_t length = sector[at];
            list.emplace_back(sector.begin() + static_cast<ptrdiff_t>(at),
                              sector.begin() + static_cast<ptrdiff_t>(at + length));
            at += length;
        }
    }
    return true;
}

}  // namespace fs::iso
