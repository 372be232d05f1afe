#pragma once

#include "vanto/core/Object.h"
#include "vanto/data/StreamFactory.h"

namespace vanto {

// A stream factory whose create operations are its try operations: a URI for which no stream
// was made raises CFileNotFoundError. Derived factories implement the nine try operations.
class CStreamFactoryBase : public CObject, public virtual IStreamFactory {
public:
    P<IInStream> createInStream(const IURI& uri, std::int32_t shareMode) override;
    P<IResetableInStream> createResetableInStream(const IURI& uri, std::int32_t shareMode) override;
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, std::int32_t shareMode) override;
    P<IOutStream> createOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                  bool deleteOnClose) override;
    P<IResetableOutStream> createResetableOutStream(const IURI& uri, std::int32_t shareMode,
                                                    std::int32_t openMode,
                                                    bool deleteOnClose) override;
    P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, std::int32_t shareMode,
                                                  std::int32_t openMode,
                                                  bool deleteOnClose) override;
    P<IIOStream> createIOStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                bool deleteOnClose) override;
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                  std::int32_t openMode,
                                                  bool deleteOnClose) override;
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, std::int32_t shareMode,
                                                std::int32_t openMode, bool deleteOnClose) override;
};

}  // namespace vanto
