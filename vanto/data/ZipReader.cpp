#include "vanto/data/ZipReader.h"

#include <limits>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/ZipDirectory.h"
#include "vanto/data/ZipFileSystem.h"
#include "vanto/data/ZipInStream.h"

namespace vanto::archive::zip {
namespace {

const String kScheme(u"zipfile");

// The DOS time as a time value. Writers that set no time leave zeros (month and day 0), and
// damaged records hold any bits: a time that is no valid date is the earliest DOS time,
// 1980-01-01 00:00, so that the entry stays readable.
std::int64_t entryTime(std::uint32_t dosTime) {
    constexpr std::uint32_t kEarliest = 0x00210000;
    try {
        return CDateTime::fromDosDateTime(dosTime).toMicroseconds();
    } catch (const CInvalidArgError&) {
        return CDateTime::fromDosDateTime(kEarliest).toMicroseconds();
    }
}

}  // namespace

CZipReader::CZipReader() {
    newArray(m_entries, 10);
}

CZipReader::~CZipReader() {
    if (m_source && !m_source->isClosed()) {
        try {
            m_source->close();
        } catch (...) {
        }
    }
}

void CZipReader::load(const P<IInStream>& source) {
    m_cursor = -1;
    m_entries->clear();
    m_index.clear();
    m_entryCount = 0;
    m_commentSize = 0;
    m_sourceSize = 0;
    if (m_source && m_source.get() != interfaceCast<ISeekableInStream>(source) &&
        !m_source->isClosed()) {
        m_source->close();
    }
    m_source = interfaceCast<ISeekableInStream>(source);
    if (!m_source) {
        throw CArchiveException(String(u"Error loading zip"));
    }
    readEntries(*m_source);
}

void CZipReader::readEntries(ISeekableInStream& source) {
    const CZipDirectory directory(source);
    m_sourceSize = source.getSize();
    m_commentSize = directory.getCommentSize();
    const P<IURI> archiveUri = getUri();
    const String fragment = archiveUri ? archiveUri->toString() : String(null);
    const String slash(u"/");
    const String offsetQuery(u"offset=");
    constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();
    std::uint32_t lastDosTime = 0;
    std::int64_t lastTime = kNoTime;
    directory.forEachRecord([&](const SZipDirectoryRecord& record) {
        if (m_entries->getCount() == std::numeric_limits<std::int32_t>::max()) {
            throw CArchiveException(String(u"Error getting information of the current file"));
        }
        const String name = String::fromUTF8Bytes(record.place.name);
        const String comment = String::fromUTF8Bytes(record.comment);
        // DOS times carry no zone: they are the writer's local time, as the zip writer
        // stores them. Entries mostly share a few times; each is turned into the time value
        // once.
        if (record.dosTime != lastDosTime || lastTime == kNoTime) {
            lastDosTime = record.dosTime;
            lastTime = entryTime(record.dosTime);
        }
        const std::int64_t time = lastTime;
        P<IURI> uri;
        newURIFromParts(uri, kScheme, slash + name, String(null), String(null), String(null),
                        offsetQuery + String::fromInt64(record.recordOffset), fragment);
        const std::int32_t index = m_entries->getCount();
        m_index.try_emplace(uri->getPath().toStdString(), index);
        m_entries->add(newObject<CZipFileObject>(uri, comment, time, record.place).get());
        m_entryCount = index + 1;
    });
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
    const P<CZipFileObject> entry = findEntry(path);
    if (!entry) {
        return nullptr;
    }
    return newObject<CZipInStream>(entry, m_source, m_sourceSize, P<IArchiveReader>(this));
}

P<CZipFileObject> CZipReader::findEntry(const String& path) const {
    if (path.isNull()) {
        return nullptr;
    }
    const auto found = m_index.find(path.toStdString());
    if (found == m_index.end()) {
        return nullptr;
    }
    return P<CZipFileObject>(interfaceCast<CZipFileObject>(m_entries->get(found->second)));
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
