#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Told how many bytes pass an observable out stream.
class IOutStreamListener : public virtual IBase {
public:
    // count bytes are about to be written; false asks a running copy to stop.
    virtual bool onBytes(std::int32_t count) = 0;
};

// An out stream that tells its listeners about the bytes written through it.
class IObservableOutStream : public virtual IOutStream {
public:
    // Adds a listener and holds a reference of it.
    virtual void addListener(const P<IOutStreamListener>& listener) = 0;
    // Adds a listener without holding it; it removes itself before it dies.
    virtual void addFrailListener(IOutStreamListener* listener) = 0;
    // Removes the first entry of the listener.
    virtual void removeListener(IOutStreamListener* listener) = 0;
};

// Forwards every write to its target after telling each listener, in the order they were
// added, the number of bytes (their answers do not matter here). flush, position, size, closed
// state, close and URI are the target's.
class CObservableOutStream : public CObject, public IObservableOutStream {
public:
    // A null target raises CInvalidArgError.
    explicit CObservableOutStream(const P<IOutStream>& target);

    CObservableOutStream(const CObservableOutStream&) = delete;
    CObservableOutStream& operator=(const CObservableOutStream&) = delete;

    // Null listeners raise CInvalidArgError.
    void addListener(const P<IOutStreamListener>& listener) override;
    void addFrailListener(IOutStreamListener* listener) override;
    void removeListener(IOutStreamListener* listener) override;

    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    // Copies the rest of source to the target in chunks of up to bufferSize bytes, through
    // buffer or, when it is null, through one allocated for the call. Each chunk read is
    // offered to the listeners in order; the first that answers false stops the copy at once:
    // that chunk is not written and no later listener is asked. Without listeners every chunk
    // is written. Waiting for a slow source, and the errors for a source that is closed early
    // or delivers nothing, are those of the copy loop of the streams (copyStreamData); a
    // bufferSize below 1 raises CInvalidArgError. A stopped copy is no error.
    void copyFrom(const P<IInStream>& source, void* buffer, std::int32_t bufferSize);

private:
    class CListenerGate;

    // Asks the listeners in order; false at the first that answers false.
    bool askListeners(std::int32_t count, bool stopAtRefusal);

    const P<IOutStream> m_target;
    const P<TFrailArray<IOutStreamListener>> m_listeners;
};

}  // namespace vanto
