#include "vanto/data/ZipWriter.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <array>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/ZipStreamIO.h"

namespace vanto::archive::zip {
namespace {

// General-purpose flag 11: name and comment are UTF-8.
constexpr uLong kUtf8Flag = 1u << 11;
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
        const std::int64_t size = content->getSize();
        const std::int64_t position = content->getPosition();
        const bool known = size >= 0 && position >= 0 && size >= position;
        const int zip64 = !known || size - position >= kZip64Threshold ? 1 : 0;
        check(zipOpenNewFileInZip4_64(archive.get(), name.c_str(), &info, nullptr, 0, nullptr, 0,
                                      comment.empty() ? nullptr : comment.c_str(), Z_DEFLATED, 9, 0,
                                      -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                                      flags, zip64));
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
    check(archive.close());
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
