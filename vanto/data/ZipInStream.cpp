#include "vanto/data/ZipInStream.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <array>

#include "vanto/data/StreamErrors.h"
#include "vanto/data/ZipStreamIO.h"

namespace vanto::archive::zip {

CZipInStream::CZipInStream(const P<CZipFileObject>& entry, const P<ISeekableInStream>& source,
                           const P<IArchiveReader>& reader)
    : m_entry(entry), m_reader(reader), m_io(std::make_unique<CZipStreamIO>(source)) {
    m_handle = unzOpen2_64(nullptr, m_io->functions());
    // Located by the entry's own directory record, so that the entry found by path is the one
    // whose data is read, whatever other entries are called.
    if (!m_handle || unzSetOffset64(m_handle, entry->getDirectoryOffset()) != UNZ_OK) {
        closeHandle();
        m_io->rethrowPending();
        throw CArchiveException(String(u"Error locating file in zip archive"));
    }
    if (unzOpenCurrentFile(m_handle) != UNZ_OK) {
        closeHandle();
        m_io->rethrowPending();
        throw CArchiveException(String(u"Error creating stream from entry"));
    }
    m_open = true;
}

CZipInStream::~CZipInStream() {
    if (m_open) {
        unzCloseCurrentFile(m_handle);
        m_open = false;
    }
    closeHandle();
}

void CZipInStream::closeHandle() {
    if (m_handle) {
        unzClose(m_handle);
        m_handle = nullptr;
    }
}

void CZipInStream::checkOpen() const {
    if (!m_open) {
        throw CStreamClosedError();
    }
}

std::int64_t CZipInStream::getPosition() {
    return m_open ? static_cast<std::int64_t>(unztell64(m_handle)) : -1;
}

std::int64_t CZipInStream::getSize() {
    return m_entry->getSize();
}

void CZipInStream::close() {
    if (!m_open) {
        return;
    }
    if (unzCloseCurrentFile(m_handle) != UNZ_OK) {
        m_io->rethrowPending();
        throw CArchiveException(String(u"Error closing zip stream"));
    }
    m_open = false;
    closeHandle();
}

std::int32_t CZipInStream::read(void* buffer, std::int32_t count) {
    checkOpen();
    if (count <= 0) {
        return 0;
    }
    const int got = unzReadCurrentFile(m_handle, buffer, static_cast<unsigned>(count));
    if (got < 0) {
        m_io->rethrowPending();
        throw CArchiveException(String(u"Error reading zip entry"));
    }
    return got;
}

std::int32_t CZipInStream::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CZipInStream::readFully(void* buffer, std::int32_t count) {
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t got = read(static_cast<char*>(buffer) + done, count - done);
        if (got == 0) {
            throw CEndOfStreamError();
        }
        done += got;
    }
}

std::int32_t CZipInStream::skip(std::int32_t count) {
    std::array<char, 16384> scratch;
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t got =
            read(scratch.data(), std::min<std::int32_t>(count - done, scratch.size()));
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

std::int32_t CZipInStream::skipImmediate(std::int32_t count) {
    return skip(count);
}

void CZipInStream::skipFully(std::int32_t count) {
    if (skip(count) < count) {
        throw CEndOfStreamError();
    }
}

bool CZipInStream::isEndOfStream() {
    return !m_open || unzeof(m_handle) == 1;
}

}  // namespace vanto::archive::zip
