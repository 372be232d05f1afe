#include "vanto/data/ZipDirectory.h"

#include <algorithm>
#include <cstring>

#include "vanto/data/Archive.h"
#include "vanto/data/ZipFormat.h"

namespace vanto::archive::zip {
namespace {

// Sizes of the fixed parts of the records.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndRecordSize = 56;
constexpr std::size_t kDirectoryRecordSize = 46;
// The end record stands within its own size and the longest comment from the end.
constexpr std::int64_t kEndSearchBytes = kEndRecordSize + 0xFFFF;

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

[[noreturn]] void failLoading() {
    throw CArchiveException(String(u"Error loading zip"));
}

[[noreturn]] void failRecord() {
    throw CArchiveException(String(u"Error getting information of the current file"));
}

}  // namespace

CZipDirectory::CZipDirectory(ISeekableInStream& source) {
    m_streamSize = source.getSize();
    if (m_streamSize < static_cast<std::int64_t>(kEndRecordSize)) {
        failLoading();
    }
    // The tail that holds the end record, and the zip64 locator before it.
    const std::int64_t tailStart =
        std::max<std::int64_t>(0, m_streamSize - kEndSearchBytes - kZip64LocatorSize);
    std::vector<char> tail(static_cast<std::size_t>(m_streamSize - tailStart));
    if (readAt(source, tailStart, tail.data(), tail.size()) != tail.size()) {
        failLoading();
    }
    // The last end record whose comment ends within the stream.
    std::size_t end = tail.size() - kEndRecordSize + 1;
    bool found = false;
    while (end-- > 0) {
        const char* record = tail.data() + end;
        if (le32(record) == kEndSignature &&
            end + kEndRecordSize + le16(record + 20) <= tail.size()) {
            found = true;
            break;
        }
    }
    if (!found) {
        failLoading();
    }
    const char* record = tail.data() + end;
    const std::int64_t endPosition = tailStart + static_cast<std::int64_t>(end);
    m_entryCount = le16(record + 10);
    m_commentSize = le16(record + 20);
    std::int64_t directorySize = le32(record + 12);
    m_directoryOffset = le32(record + 16);
    // Where the directory really ends: before the zip64 records when there are any.
    std::int64_t directoryEnd = endPosition;
    const bool hasLocator =
        end >= kZip64LocatorSize && le32(record - kZip64LocatorSize) == kZip64LocatorSignature;
    if (hasLocator) {
        const char* locator = record - kZip64LocatorSize;
        const auto recordOffset = static_cast<std::int64_t>(le64(locator + 8));
        // The zip64 end record normally stands right before the locator; data before the
        // archive shifts it by the same amount as everything else.
        const std::int64_t expected =
            endPosition - static_cast<std::int64_t>(kZip64LocatorSize + kZip64EndRecordSize);
        char zip64[kZip64EndRecordSize];
        if (recordOffset < 0 || expected < 0 ||
            readAt(source, expected, zip64, sizeof zip64) != sizeof zip64 ||
            le32(zip64) != kZip64EndSignature) {
            failLoading();
        }
        m_entryCount = static_cast<std::int64_t>(le64(zip64 + 32));
        directorySize = static_cast<std::int64_t>(le64(zip64 + 40));
        m_directoryOffset = static_cast<std::int64_t>(le64(zip64 + 48));
        directoryEnd = expected;
        if (m_entryCount < 0 || directorySize < 0 || m_directoryOffset < 0) {
            failLoading();
        }
    } else {
        // Writers that knew no zip64 put 0xFFFF in the count of a larger directory; the
        // records themselves then tell how many there are.
        m_countExact = m_entryCount != 0xFFFF;
    }
    if (directorySize > directoryEnd || directorySize > kMaxDirectoryBytes) {
        failLoading();
    }
    const std::int64_t directoryStart = directoryEnd - directorySize;
    m_shift = directoryStart - m_directoryOffset;
    if (m_shift < 0) {
        failLoading();
    }
    m_directory.resize(static_cast<std::size_t>(directorySize));
    if (readAt(source, directoryStart, m_directory.data(), m_directory.size()) !=
        m_directory.size()) {
        failLoading();
    }
}

void CZipDirectory::parseRecord(std::size_t& at, SZipDirectoryRecord& record) const {
    const std::size_t left = m_directory.size() - at;
    const char* data = m_directory.data() + at;
    if (left < kDirectoryRecordSize || le32(data) != kDirectorySignature) {
        failRecord();
    }
    const std::size_t nameLength = le16(data + 28);
    const std::size_t extraLength = le16(data + 30);
    const std::size_t commentLength = le16(data + 32);
    if (kDirectoryRecordSize + nameLength + extraLength + commentLength > left) {
        failRecord();
    }
    SZipEntryPlace& place = record.place;
    place.madeBy = le16(data + 4);
    place.flags = le16(data + 8);
    place.method = le16(data + 10);
    record.dosTime = le32(data + 12);  // time in the low half, date in the high half
    place.crc = le32(data + 16);
    std::uint64_t compressed = le32(data + 20);
    std::uint64_t size = le32(data + 24);
    place.externalAttributes = le32(data + 38);
    std::uint64_t local = le32(data + 42);
    const char* name = data + kDirectoryRecordSize;
    const char* extra = name + nameLength;
    place.name.assign(name, nameLength);
    record.comment.assign(extra + extraLength, commentLength);
    // The zip64 extra field holds, in this order, those of the sizes and the offset whose
    // classic fields are all ones.
    const bool needsZip64 = size == 0xFFFFFFFF || compressed == 0xFFFFFFFF || local == 0xFFFFFFFF;
    bool zip64Read = false;
    for (std::size_t field = 0; field + 4 <= extraLength;) {
        const std::uint16_t id = le16(extra + field);
        const std::size_t length = le16(extra + field + 2);
        const char* body = extra + field + 4;
        if (field + 4 + length > extraLength) {
            break;
        }
        if (id == kZip64ExtraId && needsZip64 && !zip64Read) {
            std::size_t used = 0;
            for (std::uint64_t* value : {&size, &compressed, &local}) {
                if (*value != 0xFFFFFFFF) {
                    continue;
                }
                if (used + 8 > length) {
                    failRecord();
                }
                *value = le64(body + used);
                used += 8;
            }
            zip64Read = true;
        }
        field += 4 + length;
    }
    if (needsZip64 && !zip64Read) {
        // Sizes of exactly 4 GiB - 1 without zip64 are possible but the offset is not.
        if (local == 0xFFFFFFFF) {
            failRecord();
        }
    }
    constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(INT64_MAX) / 2;
    if (compressed > kLimit || size > kLimit || local > kLimit ||
        static_cast<std::int64_t>(local) + m_shift >= m_streamSize) {
        failRecord();
    }
    place.compressedSize = static_cast<std::int64_t>(compressed);
    place.size = static_cast<std::int64_t>(size);
    place.localHeader = static_cast<std::int64_t>(local) + m_shift;
    record.recordOffset = m_directoryOffset + static_cast<std::int64_t>(at);
    at += kDirectoryRecordSize + nameLength + extraLength + commentLength;
}

void CZipDirectory::checkCount(std::int64_t count) const {
    if (m_countExact ? count != m_entryCount : count < m_entryCount) {
        failRecord();
    }
}

}  // namespace vanto::archive::zip
