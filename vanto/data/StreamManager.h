#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/data/StreamFactoryBase.h"

namespace vanto {

// The registry of stream factories and the factory that asks them. A try operation asks the
// registered factories in registration order, under the manager's re-entrant lock, and returns
// the first stream made, or null; an error of a factory reaches the caller at once. A create
// operation calls the manager's own try operation and raises CFileNotFoundError for the URI
// when it gives null, so the factories' create operations are never called.
class CStreamManager : public CStreamFactoryBase, public IStreamManager {
public:
    CStreamManager();
    ~CStreamManager() override;
    CStreamManager(const CStreamManager&) = delete;
    CStreamManager& operator=(const CStreamManager&) = delete;

    // Appends the factory; one added twice is asked twice.
    void addStreamFactory(const P<IStreamFactory>& factory) override;
    // Removes the first entry that is the same object; nothing when there is none.
    void removeStreamFactory(const P<IStreamFactory>& factory) override;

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

private:
    template <class R, class... Args>
    P<R> ask(P<R> (IStreamFactory::*operation)(const IURI&, Args...), const IURI& uri,
             Args... args);

    P<IMutex> m_lock;
    TCleaningSimpleArray<P<IStreamFactory>> m_factories;
};

}  // namespace vanto
