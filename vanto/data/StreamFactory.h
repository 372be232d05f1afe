#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

class IURI;

// Share modes of the sources that streams open.
enum ShareMode : std::int32_t {
    kShareNone = 0,       // nobody else may open the source meanwhile
    kShareRead = 1,       // others may read it
    kShareReadWrite = 2,  // others may read and write it
};

// Open modes of output and IO streams.
enum OpenMode : std::int32_t {
    kOpenExisting = 1,  // the source must exist
    kCreateAnew = 2,    // created anew; an existing one is emptied
    kOpenOrCreate = 3,  // opened, created when missing
};

// Opens streams for URIs. Each try operation returns null, without raising, when the factory
// does not handle the URI or that kind of stream; each create operation returns the stream or
// raises.
class IStreamFactory : public virtual IBase {
public:
    virtual P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t shareMode) = 0;
    virtual P<IInStream> createInStream(const IURI& uri, std::int32_t shareMode) = 0;
    virtual P<IResetableInStream> tryCreateResetableInStream(const IURI& uri,
                                                             std::int32_t shareMode) = 0;
    virtual P<IResetableInStream> createResetableInStream(const IURI& uri,
                                                          std::int32_t shareMode) = 0;
    virtual P<ISeekableInStream> tryCreateSeekableInStream(const IURI& uri,
                                                           std::int32_t shareMode) = 0;
    virtual P<ISeekableInStream> createSeekableInStream(const IURI& uri,
                                                        std::int32_t shareMode) = 0;
    virtual P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t shareMode,
                                             std::int32_t openMode, bool deleteOnClose) = 0;
    virtual P<IOutStream> createOutStream(const IURI& uri, std::int32_t shareMode,
                                          std::int32_t openMode, bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> tryCreateResetableOutStream(const IURI& uri,
                                                               std::int32_t shareMode,
                                                               std::int32_t openMode,
                                                               bool deleteOnClose) = 0;
    virtual P<IResetableOutStream> createResetableOutStream(const IURI& uri, std::int32_t shareMode,
                                                            std::int32_t openMode,
                                                            bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI& uri,
                                                             std::int32_t shareMode,
                                                             std::int32_t openMode,
                                                             bool deleteOnClose) = 0;
    virtual P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, std::int32_t shareMode,
                                                          std::int32_t openMode,
                                                          bool deleteOnClose) = 0;
    virtual P<IIOStream> tryCreateIOStream(const IURI& uri, std::int32_t shareMode,
                                           std::int32_t openMode, bool deleteOnClose) = 0;
    virtual P<IIOStream> createIOStream(const IURI& uri, std::int32_t shareMode,
                                        std::int32_t openMode, bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri,
                                                             std::int32_t shareMode,
                                                             std::int32_t openMode,
                                                             bool deleteOnClose) = 0;
    virtual P<IResetableIOStream> createResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                          std::int32_t openMode,
                                                          bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI& uri, std::int32_t shareMode,
                                                           std::int32_t openMode,
                                                           bool deleteOnClose) = 0;
    virtual P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, std::int32_t shareMode,
                                                        std::int32_t openMode,
                                                        bool deleteOnClose) = 0;
};

// The registry of stream factories, itself a factory: a request goes to the factories in the
// order of their registration and the first stream made wins.
class IStreamManager : public virtual IStreamFactory {
public:
    virtual void addStreamFactory(const P<IStreamFactory>& factory) = 0;
    virtual void removeStreamFactory(const P<IStreamFactory>& factory) = 0;
};

// Supplied by the system layer: a stream manager with the disk stream factory registered first.
template <>
struct TGlobalObjectCreator<IStreamManager> {
    static void create(P<IStreamManager>& out);
};

P<IStreamManager>& getStreamManager();

}  // namespace vanto
