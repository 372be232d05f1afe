#include "vanto/win32/DiskStreamFactory.h"

#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/StreamManager.h"
#include "vanto/win32/DiskStream.h"

namespace vanto {

// The process-wide stream manager asks the disk stream factory first.
void TGlobalObjectCreator<IStreamManager>::create(P<IStreamManager>& out) {
    auto manager = newObject<CStreamManager>();
    manager->addStreamFactory(newObject<win32::CDiskStreamFactory>());
    out = manager;
}

namespace win32 {
namespace {

P<CDiskInStream> inStream(const IURI& uri, std::int32_t shareMode) {
    return isLocalFileURI(uri) ? newObject<CDiskInStream>(uri, shareMode) : nullptr;
}

P<CDiskOutStream> outStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                            bool deleteOnClose) {
    return isLocalFileURI(uri) ? newObject<CDiskOutStream>(uri, shareMode, openMode, deleteOnClose)
                               : nullptr;
}

P<CDiskIOStream> ioStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                          bool deleteOnClose) {
    return isLocalFileURI(uri)
               ? newObject<CDiskIOStream>(uri, shareMode, openMode,
                                          CDiskIOStream::kAccessRead | CDiskIOStream::kAccessWrite,
                                          deleteOnClose)
               : nullptr;
}

}  // namespace

P<IInStream> CDiskStreamFactory::tryCreateInStream(const IURI& uri, std::int32_t shareMode) {
    return inStream(uri, shareMode);
}

P<IResetableInStream> CDiskStreamFactory::tryCreateResetableInStream(const IURI& uri,
                                                                     std::int32_t shareMode) {
    return inStream(uri, shareMode);
}

P<ISeekableInStream> CDiskStreamFactory::tryCreateSeekableInStream(const IURI& uri,
                                                                   std::int32_t shareMode) {
    return inStream(uri, shareMode);
}

P<IOutStream> CDiskStreamFactory::tryCreateOutStream(const IURI& uri, std::int32_t shareMode,
                                                     std::int32_t openMode, bool deleteOnClose) {
    return outStream(uri, shareMode, openMode, deleteOnClose);
}

P<IResetableOutStream> CDiskStreamFactory::tryCreateResetableOutStream(const IURI& uri,
                                                                       std::int32_t shareMode,
                                                                       std::int32_t openMode,
                                                                       bool deleteOnClose) {
    return outStream(uri, shareMode, openMode, deleteOnClose);
}

P<ISeekableOutStream> CDiskStreamFactory::tryCreateSeekableOutStream(const IURI& uri,
                                                                     std::int32_t shareMode,
                                                                     std::int32_t openMode,
                                                                     bool deleteOnClose) {
    return outStream(uri, shareMode, openMode, deleteOnClose);
}

P<IIOStream> CDiskStreamFactory::tryCreateIOStream(const IURI& uri, std::int32_t shareMode,
                                                   std::int32_t openMode, bool deleteOnClose) {
    return ioStream(uri, shareMode, openMode, deleteOnClose);
}

P<IResetableIOStream> CDiskStreamFactory::tryCreateResetableIOStream(const IURI& uri,
                                                                     std::int32_t shareMode,
                                                                     std::int32_t openMode,
                                                                     bool deleteOnClose) {
    return ioStream(uri, shareMode, openMode, deleteOnClose);
}

P<ISeekableIOStream> CDiskStreamFactory::tryCreateSeekableIOStream(const IURI& uri,
                                                                   std::int32_t shareMode,
                                                                   std::int32_t openMode,
                                                                   bool deleteOnClose) {
    return ioStream(uri, shareMode, openMode, deleteOnClose);
}

}  // namespace win32
}  // namespace vanto
