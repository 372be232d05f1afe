#include "vanto/data/StreamFactoryBase.h"

#include "vanto/data/FileErrors.h"

namespace vanto {
namespace {

template <class R>
P<R> orNotFound(P<R> stream, const IURI& uri) {
    if (!stream) {
        throw CFileNotFoundError(&uri);
    }
    return stream;
}

}  // namespace

P<IInStream> CStreamFactoryBase::createInStream(const IURI& uri, std::int32_t shareMode) {
    return orNotFound(tryCreateInStream(uri, shareMode), uri);
}

P<IResetableInStream> CStreamFactoryBase::createResetableInStream(const IURI& uri,
                                                                  std::int32_t shareMode) {
    return orNotFound(tryCreateResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CStreamFactoryBase::createSeekableInStream(const IURI& uri,
                                                                std::int32_t shareMode) {
    return orNotFound(tryCreateSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CStreamFactoryBase::createOutStream(const IURI& uri, std::int32_t shareMode,
                                                  std::int32_t openMode, bool deleteOnClose) {
    return orNotFound(tryCreateOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IResetableOutStream> CStreamFactoryBase::createResetableOutStream(const IURI& uri,
                                                                    std::int32_t shareMode,
                                                                    std::int32_t openMode,
                                                                    bool deleteOnClose) {
    return orNotFound(tryCreateResetableOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<ISeekableOutStream> CStreamFactoryBase::createSeekableOutStream(const IURI& uri,
                                                                  std::int32_t shareMode,
                                                                  std::int32_t openMode,
                                                                  bool deleteOnClose) {
    return orNotFound(tryCreateSeekableOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IIOStream> CStreamFactoryBase::createIOStream(const IURI& uri, std::int32_t shareMode,
                                                std::int32_t openMode, bool deleteOnClose) {
    return orNotFound(tryCreateIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IResetableIOStream> CStreamFactoryBase::createResetableIOStream(const IURI& uri,
                                                                  std::int32_t shareMode,
                                                                  std::int32_t openMode,
                                                                  bool deleteOnClose) {
    return orNotFound(tryCreateResetableIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<ISeekableIOStream> CStreamFactoryBase::createSeekableIOStream(const IURI& uri,
                                                                std::int32_t shareMode,
                                                                std::int32_t openMode,
                                                                bool deleteOnClose) {
    return orNotFound(tryCreateSeekableIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

}  // namespace vanto
