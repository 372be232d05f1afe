#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/data/Stream.h"

namespace vanto::archive::zip {

// Where an entry's data lies and how it is stored, as the archive's central directory gives
// it (zip64 sizes and offsets already applied).
struct SZipEntryPlace {
    std::string name;  // the stored bytes, which the local header repeats
    // Position of the entry's local header in the source stream (data before the archive,
    // as in self-extracting archives, already counted in).
    std::int64_t localHeader = 0;
    std::int64_t compressedSize = 0;
    std::int64_t size = 0;
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    // "Version made by": the host system in the high byte (3 = Unix, whose file mode bits are
    // the high half of the external attributes).
    std::uint16_t madeBy = 0;
    std::uint32_t externalAttributes = 0;
};

// One record of the central directory.
struct SZipDirectoryRecord {
    std::string comment;  // the stored bytes
    std::uint32_t dosTime = 0;
    // Position of the record in the archive, as the archive's own offsets count.
    std::int64_t recordOffset = 0;
    SZipEntryPlace place;
};

// Reads the central directory of a zip archive (classic and zip64 end records, zip64 extra
// fields) from a seekable stream, with a few large reads. An archive holds at most this many
// bytes of central directory, a bound that keeps a damaged size from asking for all memory.
class CZipDirectory {
public:
    static constexpr std::int64_t kMaxDirectoryBytes = std::int64_t{1} << 31;

    // Raises CArchiveException "Error loading zip" when no end record is found or the end
    // records do not agree with the stream; errors of the stream pass through.
    explicit CZipDirectory(ISeekableInStream& source);

    // Calls add for each record in directory order. Raises CArchiveException "Error getting
    // information of the current file" at the first damaged record (the records before it
    // have been passed on) or when the records do not fill the directory as the end record
    // says.
    // The length of the archive's comment.
    std::int32_t getCommentSize() const { return m_commentSize; }

    template <typename Add>
    void forEachRecord(Add&& add) const {
        std::size_t at = 0;
        std::int64_t count = 0;
        SZipDirectoryRecord record;
        while (at < m_directory.size()) {
            parseRecord(at, record);
            add(record);
            ++count;
        }
        checkCount(count);
    }

private:
    void parseRecord(std::size_t& at, SZipDirectoryRecord& record) const;
    void checkCount(std::int64_t count) const;

    std::vector<char> m_directory;
    std::int64_t m_directoryOffset = 0;  // as the end record gives it
    std::int64_t m_shift = 0;            // bytes before the archive in the stream
    std::int64_t m_entryCount = 0;
    bool m_countExact = true;
    std::int32_t m_commentSize = 0;
    std::int64_t m_streamSize = 0;
};

}  // namespace vanto::archive::zip
