#include "vanto/data/ZipReader.h"

#include <minizip/unzip.h>

#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/ZipFileSystem.h"
#include "vanto/data/ZipInStream.h"
#include "vanto/data/ZipStreamIO.h"

namespace vanto::archive::zip {
namespace {

const String kScheme(u"zipfile");

// An archive without entries whose end record stands at the very start: the archive library
// takes an end record at position 0 for none at all.
bool isEmptyArchive(ISeekableInStream& source) {
    const std::int64_t size = source.getSize();
    if (size < 22 || size > 22 + 0xFFFF) {
        return false;
    }
    unsigned char record[22];
    source.seek(0);
    if (source.read(record, 22) != 22) {
        return false;
    }
    const auto word = [&record](int at) { return record[at] | (record[at + 1] << 8); };
    return record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 &&
           word(8) == 0 && word(10) == 0 && 22 + word(20) == size;
}

}  // namespace

CZipReader::CZipReader() {
    newArray(m_entries, 10);
}

CZipReader::~CZipReader() {
    closeArchive();
    if (m_source && !m_source->isClosed()) {
        try {
            m_source->close();
        } catch (...) {
        }
    }
}

void CZipReader::closeArchive() {
    if (m_handle) {
        unzClose(m_handle);
        m_handle = nullptr;
    }
    m_io.reset();
}

void CZipReader::load(const P<IInStream>& source) {
    m_cursor = -1;
    m_entries->clear();
    m_entryCount = 0;
    m_commentSize = 0;
    closeArchive();
    if (m_source && m_source.get() != interfaceCast<ISeekableInStream>(source) &&
        !m_source->isClosed()) {
        m_source->close();
    }
    m_source = interfaceCast<ISeekableInStream>(source);
    if (!m_source) {
        throw CArchiveException(String(u"Error loading zip"));
    }
    m_io = std::make_unique<CZipStreamIO>(m_source);
    m_handle = unzOpen2_64(nullptr, m_io->functions());
    if (!m_handle) {
        m_io->rethrowPending();
        if (isEmptyArchive(*m_source)) {
            return;
        }
        throw CArchiveException(String(u"Error loading zip"));
    }
    readEntries();
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(m_handle, &global) != UNZ_OK) {
        throw CArchiveException(String(u"Error loading zip"));
    }
    m_entryCount = static_cast<std::int32_t>(global.number_entry);
    m_commentSize = static_cast<std::int32_t>(global.size_comment);
}

void CZipReader::readEntries() {
    const P<IURI> archiveUri = getUri();
    const String fragment = archiveUri ? archiveUri->toString() : String(null);
    std::vector<char> name;
    std::vector<char> comment;
    int status = unzGoToFirstFile(m_handle);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            m_io->rethrowPending();
            throw CArchiveException(String(u"Error getting information of the current file"));
        }
        name.assign(info.size_filename + 1, 0);
        comment.assign(info.size_file_comment + 1, 0);
        if (unzGetCurrentFileInfo64(m_handle, &info, name.data(), name.size(), nullptr, 0,
                                    comment.data(), comment.size()) != UNZ_OK) {
            m_io->rethrowPending();
            throw CArchiveException(String(u"Error getting information of the current file"));
        }
        const String entryName =
            String::fromUTF8Bytes(name.data(), static_cast<std::int32_t>(info.size_filename));
        const String entryComment = String::fromUTF8Bytes(
            comment.data(), static_cast<std::int32_t>(info.size_file_comment));
        const std::uint64_t offset = unzGetOffset64(m_handle);
        // DOS times carry no zone: they are the writer's local time, as the zip writer
        // stores them.
        const std::int64_t time =
            CDateTime::fromDosDateTime(static_cast<std::uint32_t>(info.dosDate)).toMicroseconds();
        P<IURI> uri;
        newURIFromParts(
            uri, kScheme, String(u"/") + entryName, String(null), String(null), String(null),
            String(u"offset=") + String::fromInt64(static_cast<std::int64_t>(offset)), fragment);
        m_entries->add(newObject<CZipFileObject>(uri, entryComment, time,
                                                 static_cast<std::int64_t>(info.uncompressed_size),
                                                 static_cast<std::int64_t>(info.compressed_size),
                                                 offset)
                           .get());
        status = unzGoToNextFile(m_handle);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        // A directory that breaks off is a damaged archive, not a shorter one.
        m_io->rethrowPending();
        throw CArchiveException(String(u"Error getting information of the current file"));
    }
}

void CZipReader::load(const IURI& uri) {
    const P<ISeekableInStream> stream = getStreamManager()->createSeekableInStream(uri, kShareRead);
    if (!stream) {
        throw CArchiveException(String(u"Error creating stream for uri: '") + uri.toString() +
                                String(u")"));
    }
    load(P<IInStream>(stream));
}

CMimeType CZipReader::getMimeType() {
    return CMimeType(String(u"application/zip"));
}

P<IURI> CZipReader::getUri() {
    return m_source ? m_source->getURI() : nullptr;
}

P<IArchiveFileSystem> CZipReader::getFileSystem() {
    return newObject<CZipFileSystem>(P<IArchiveReader>(this));
}

P<IArchiveInStream> CZipReader::createInStream(const IURI& entryUri) {
    if (entryUri.isEmpty() || entryUri.isFolder() || !m_source) {
        return nullptr;
    }
    String path = entryUri.getPath();
    const std::u16string text = path.toStdU16String();
    const std::size_t query = text.find(u"?offset=");
    if (query != std::u16string::npos) {
        path = path.substring(0, static_cast<std::int32_t>(query));
    }
    const std::int32_t count = m_entries->getCount();
    for (std::int32_t i = 0; i < count; ++i) {
        auto* entry =
            static_cast<CZipFileObject*>(interfaceCast<CZipFileObject>(m_entries->get(i)));
        if (entry && entry->getUri()->getPath() == path) {
            return newObject<CZipInStream>(P<CZipFileObject>(entry), m_source,
                                           P<IArchiveReader>(this));
        }
    }
    return nullptr;
}

bool CZipReader::hasMore() const {
    return m_cursor + 1 < m_entries->getCount();
}

std::int32_t CZipReader::getCount() const {
    return m_entries->getCount();
}

PC<IBase> CZipReader::nextConst() {
    return next();
}

void CZipReader::reset() {
    m_cursor = -1;
}

P<IBase> CZipReader::next() {
    if (!hasMore()) {
        throw CEndOfEnumError(this);
    }
    ++m_cursor;
    return P<IBase>(m_entries->get(m_cursor));
}

}  // namespace vanto::archive::zip
