#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/StreamFactoryBase.h"

namespace vanto::win32 {

// The stream factory of local files: "file" URIs and URIs without a scheme. The in-stream
// kinds open a CDiskInStream, the out-stream kinds a CDiskOutStream and the IO kinds a
// CDiskIOStream for reading and writing, with the arguments unchanged. Other URIs give null
// from the try operations; the errors of opening a file pass through them. The create
// operations raise CFileNotFoundError for the URI where the try operation gives null.
class CDiskStreamFactory : public CStreamFactoryBase {
public:
    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t shareMode) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI& uri,
                                                     std::int32_t shareMode) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri,
                                                   std::int32_t shareMode) override;
    P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                     bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri, std::int32_t shareMode,
                                                       std::int32_t openMode,
                                                       bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri, std::int32_t shareMode,
                                                     std::int32_t openMode,
                                                     bool deleteOnClose) override;
    P<IIOStream> tryCreateIOStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                   bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                     std::int32_t openMode,
                                                     bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, std::int32_t shareMode,
                                                   std::int32_t openMode,
                                                   bool deleteOnClose) override;
};

}  // namespace vanto::win32
