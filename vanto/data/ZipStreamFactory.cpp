#include "vanto/data/ZipStreamFactory.h"

#include <exception>

#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/ZipReader.h"

namespace vanto::archive::zip {
namespace {

const String kScheme(u"zipfile");

[[noreturn]] void raise(const char16_t* message, const IURI& uri) {
    throw CException(String(message) + uri.toString(), String(u""));
}

}  // namespace

void CZipStreamFactory::openArchive(const IURI& uri) {
    if (!uri.isScheme(kScheme) || !uri.hasFragment()) {
        raise(u"Uri not supported: ", uri);
    }
    const String fragment = uri.getFragment();
    if (m_reader) {
        const P<IURI> current = m_reader->getUri();
        if (current && current->toString() == fragment) {
            return;
        }
    }
    const P<CZipReader> reader = newObject<CZipReader>();
    m_reader = reader;
    P<IURI> archiveUri;
    newURIFromString(archiveUri, fragment);
    reader->load(*archiveUri);
}

bool CZipStreamFactory::tryOpenArchive(const IURI& uri) {
    try {
        openArchive(uri);
    } catch (const std::exception&) {
        m_reader = nullptr;
    }
    return m_reader != nullptr;
}

P<IInStream> CZipStreamFactory::tryCreateInStream(const IURI& uri, std::int32_t) {
    if (!uri.isScheme(kScheme) || !tryOpenArchive(uri) || uri.isFolder()) {
        return nullptr;
    }
    try {
        return m_reader->createInStream(uri);
    } catch (const std::exception&) {
        return nullptr;
    }
}

P<IInStream> CZipStreamFactory::createInStream(const IURI& uri, std::int32_t) {
    if (!uri.isScheme(kScheme)) {
        raise(u"Uri not supported: ", uri);
    }
    if (!tryOpenArchive(uri)) {
        raise(u"Could not create zip reader for Uri: ", uri);
    }
    if (uri.isFolder()) {
        throw CException(String(u"Zip InStream could not be created for folders."), String(u""));
    }
    P<IInStream> stream = m_reader->createInStream(uri);
    if (!stream) {
        throw CFileNotFoundError(&uri);
    }
    return stream;
}

P<IResetableInStream> CZipStreamFactory::createResetableInStream(const IURI&, std::int32_t) {
    throw CError(String(u"Zip InStreams are not resetable"));
}

P<ISeekableInStream> CZipStreamFactory::createSeekableInStream(const IURI&, std::int32_t) {
    throw CError(String(u"Zip InStreams are not seekable"));
}

P<IOutStream> CZipStreamFactory::createOutStream(const IURI&, std::int32_t, std::int32_t, bool) {
    throw CError(String(u"Zip OutStreams could not be created"));
}

P<IResetableOutStream> CZipStreamFactory::createResetableOutStream(const IURI&, std::int32_t,
                                                                   std::int32_t, bool) {
    throw CError(String(u"Zip OutStreams could not be created"));
}

P<ISeekableOutStream> CZipStreamFactory::createSeekableOutStream(const IURI&, std::int32_t,
                                                                 std::int32_t, bool) {
    throw CError(String(u"Zip OutStreams could not be created"));
}

P<IIOStream> CZipStreamFactory::createIOStream(const IURI&, std::int32_t, std::int32_t, bool) {
    throw CError(String(u"Zip IOStreams could not be created"));
}

P<IResetableIOStream> CZipStreamFactory::createResetableIOStream(const IURI&, std::int32_t,
                                                                 std::int32_t, bool) {
    throw CError(String(u"Zip IOStreams could not be created"));
}

P<ISeekableIOStream> CZipStreamFactory::createSeekableIOStream(const IURI&, std::int32_t,
                                                               std::int32_t, bool) {
    throw CError(String(u"Zip IOStreams could not be created"));
}

}  // namespace vanto::archive::zip
