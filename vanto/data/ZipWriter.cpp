#include "vanto/data/ZipWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/ZipFormat.h"
#include "vanto/data/ZipStreamIO.h"

namespace vanto::archive::zip {
namespace {

// General-purpose flag 11: name and comment are UTF-8.
constexpr uLong kUtf8Flag = 1u << 11;
// Made on Unix (3) by a writer of zip 3.0: readers then take the permission bits from the
// high half of the external attributes and do not convert names from a DOS code page.
constexpr uLong kMadeByUnix = (3u << 8) | 30u;
constexpr uLong kFileAttributes = 0100644u << 16;
// Folders also carry the DOS folder bit.
constexpr uLong kFolderAttributes = (040755u << 16) | 0x10u;

constexpr std::uint32_t kDirectorySignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
// The largest values the classic end record holds; these values themselves mean "see the
// zip64 end record".
constexpr std::uint64_t kClassicCountLimit = 0xFFFF;
constexpr std::uint64_t kClassicSizeLimit = 0xFFFFFFFF;

// The end records after a central directory of count records and size bytes at offset:
// the zip64 end record and its locator when one of the three does not fit the classic
// record, then the classic record.
std::vector<char> endRecords(std::uint64_t count, std::uint64_t size, std::uint64_t offset) {
    std::vector<char> bytes;
    const bool zip64 =
        count >= kClassicCountLimit || size >= kClassicSizeLimit || offset >= kClassicSizeLimit;
    if (zip64) {
        bytes.resize(56 + 20);
        char* record = bytes.data();
        putLe32(record, kZip64EndSignature);
        putLe64(record + 4, 56 - 12);  // the size of the rest of the record
        putLe16(record + 12, static_cast<std::uint16_t>(kMadeByUnix));
        putLe16(record + 14, 45);  // zip 4.5 is needed to read zip64 records
        putLe32(record + 16, 0);   // this disk
        putLe32(record + 20, 0);   // the disk where the directory starts
        putLe64(record + 24, count);
        putLe64(record + 32, count);
        putLe64(record + 40, size);
        putLe64(record + 48, offset);
        char* locator = record + 56;
        putLe32(locator, kZip64LocatorSignature);
        putLe32(locator + 4, 0);
        putLe64(locator + 8, offset + size);  // where the zip64 end record stands
        putLe32(locator + 16, 1);             // disks in all
    }
    const std::size_t at = bytes.size();
    bytes.resize(at + 22);
    char* end = bytes.data() + at;
    putLe32(end, kEndSignature);
    putLe16(end + 4, 0);
    putLe16(end + 6, 0);
    const auto classicCount = static_cast<std::uint16_t>(std::min(count, kClassicCountLimit));
    putLe16(end + 8, classicCount);
    putLe16(end + 10, classicCount);
    putLe32(end + 12, static_cast<std::uint32_t>(std::min(size, kClassicSizeLimit)));
    putLe32(end + 16, static_cast<std::uint32_t>(std::min(offset, kClassicSizeLimit)));
    putLe16(end + 20, 0);  // no comment
    return bytes;
}
// Content of this many bytes or more gets zip64 records (deflate may grow incompressible data
// a little, so the limit stays well below 4 GiB).
constexpr std::int64_t kZip64Threshold = 0xF0000000LL;

bool isAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The archive handle, closed without a comment on every way out.
class CArchiveHandle {
public:
    explicit CArchiveHandle(zipFile handle) : m_handle(handle) {}
    ~CArchiveHandle() {
        if (m_handle) {
            zipClose(m_handle, nullptr);
        }
    }
    CArchiveHandle(const CArchiveHandle&) = delete;
    CArchiveHandle& operator=(const CArchiveHandle&) = delete;
    zipFile get() const { return m_handle; }
    int close() { return zipClose(std::exchange(m_handle, nullptr), nullptr); }

private:
    zipFile m_handle;
};

}  // namespace

void CZipWriter::writeTo(IOutStream& out) {
    CZipStreamIO io{P<IOutStream>(&out)};
    const auto check = [&io](int result) {
        io.rethrowPending();
        if (result != ZIP_OK) {
            throw CArchiveException(String(u"Error writing zip archive"));
        }
    };
    CArchiveHandle archive(zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, io.functions()));
    if (!archive.get()) {
        check(ZIP_ERRNO);
    }
    // One time stamp for the whole write, in the local time that DOS times stand for.
    zip_fileinfo info{};
    info.dosDate = static_cast<uLong>(static_cast<std::uint32_t>(CDateTime::now().toDosDateTime()));
    std::array<char, 65536> buffer;
    for (const auto& [entry, content] : m_entries) {
        std::string name = entry->getUri()->getPath().toStdString();
        if (!name.empty() && name[0] == '/') {
            name.erase(0, 1);
        }
        const String commentText = entry->getComment();
        const std::string comment =
            commentText.isNull() ? std::string() : commentText.toStdString();
        const uLong flags = isAscii(name) && isAscii(comment) ? 0 : kUtf8Flag;
        info.external_fa =
            !name.empty() && name.back() == '/' ? kFolderAttributes : kFileAttributes;
        const std::int64_t size = content->getSize();
        const std::int64_t position = content->getPosition();
        const bool known = size >= 0 && position >= 0 && size >= position;
        const int zip64 = !known || size - position >= kZip64Threshold ? 1 : 0;
        check(zipOpenNewFileInZip4_64(archive.get(), name.c_str(), &info, nullptr, 0, nullptr, 0,
                                      comment.empty() ? nullptr : comment.c_str(), Z_DEFLATED, 9, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                      kMadeByUnix, flags, zip64));
        for (;;) {
            const std::int32_t got =
                content->read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
            if (got <= 0) {
                break;
            }
            check(zipWriteInFileInZip(archive.get(), buffer.data(), static_cast<unsigned>(got)));
        }
        check(zipCloseFileInZip(archive.get()));
        io.commit();
    }
    // The library writes the central directory and end records when the archive closes; its
    // end records leave out the zip64 ones that more than 65,534 entries need, so the writer
    // keeps the directory and puts its own end records after it.
    io.beginCapture();
    const std::int64_t directoryStart = io.position();
    const int closed = archive.close();
    std::vector<char> directory = io.endCapture();
    check(closed);
    std::size_t directorySize = 0;
    std::uint64_t count = 0;
    while (directorySize + 46 <= directory.size() &&
           le32(directory.data() + directorySize) == kDirectorySignature) {
        const char* record = directory.data() + directorySize;
        directorySize += 46 + le16(record + 28) + le16(record + 30) + le16(record + 32);
        ++count;
    }
    if (count != m_entries.size() || directorySize > directory.size()) {
        throw CArchiveException(String(u"Error writing zip archive"));
    }
    directory.resize(directorySize);
    const std::vector<char> end =
        endRecords(count, directorySize, static_cast<std::uint64_t>(directoryStart));
    directory.insert(directory.end(), end.begin(), end.end());
    io.writeBytes(directory);
    io.commit();
}

void CZipWriter::writeTo(const IURI& target) {
    const P<ISeekableOutStream> out =
        getStreamManager()->createSeekableOutStream(target, kShareNone, kCreateAnew, false);
    writeTo(*out);
    out->close();
}

CMimeType CZipWriter::getMimeType() {
    return CMimeType(String(u"application/zip"));
}

void CZipWriter::addEntry(const P<IArchiveFileObject>& entry, const P<IInStream>& content) {
    for (auto& [known, stream] : m_entries) {
        if (known.get() == entry.get()) {
            stream = content;
            return;
        }
    }
    m_entries.emplace_back(entry, content);
}

void CZipWriter::addEntry(const P<IArchiveFileObject>& entry, const IURI& source) {
    addEntry(entry, getStreamManager()->createInStream(source, kShareRead));
}

void CZipWriter::addEntry(const P<IArchiveFileObject>& entry) {
    addEntry(entry, P<IInStream>(newObject<CMemoryIOStream>()));
}

}  // namespace vanto::archive::zip
