#include "vanto/data/ObservableOutStream.h"

#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Signal.h"

namespace vanto {

// The target of a copy: each chunk passes the listeners before it reaches the stream's
// target; a refusal sets the signal that ends the copy loop.
class CObservableOutStream::CListenerGate : public CObject, public IOutStream {
public:
    CListenerGate(CObservableOutStream& owner, ISignal& stop) : m_owner(owner), m_stop(stop) {}

    void write(const void* buffer, std::int32_t count) override {
        if (m_owner.askListeners(count, true)) {
            m_owner.m_target->write(buffer, count);
        } else {
            m_stop.set();
        }
    }
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override { m_owner.flush(); }
    std::int64_t getPosition() override { return m_owner.getPosition(); }
    std::int64_t getSize() override { return m_owner.getSize(); }
    bool isClosed() override { return m_owner.isClosed(); }
    void close() override { m_owner.close(); }
    P<IURI> getURI() override { return m_owner.getURI(); }

private:
    CObservableOutStream& m_owner;
    ISignal& m_stop;
};

CObservableOutStream::CObservableOutStream(const P<IOutStream>& target)
    : m_target(target), m_listeners(newObject<TFrailArray<IOutStreamListener>>()) {
    if (!m_target) {
        throw CInvalidArgError(String("target"),
                               String("CObservableOutStream::CObservableOutStream"));
    }
}

void CObservableOutStream::addListener(const P<IOutStreamListener>& listener) {
    if (!listener) {
        throw CInvalidArgError(String("listener"), String("CObservableOutStream::addListener"),
                               this);
    }
    m_listeners->add(listener.get(), true);
}

void CObservableOutStream::addFrailListener(IOutStreamListener* listener) {
    if (listener == nullptr) {
        throw CInvalidArgError(String("listener"), String("CObservableOutStream::addFrailListener"),
                               this);
    }
    m_listeners->add(listener, false);
}

void CObservableOutStream::removeListener(IOutStreamListener* listener) {
    m_listeners->remove(listener);
}

void CObservableOutStream::write(const void* buffer, std::int32_t count) {
    askListeners(count, false);
    m_target->write(buffer, count);
}

std::int32_t CObservableOutStream::writeCounted(const void* buffer, std::int32_t count) {
    askListeners(count, false);
    return m_target->writeCounted(buffer, count);
}

void CObservableOutStream::flush() {
    m_target->flush();
}
std::int64_t CObservableOutStream::getPosition() {
    return m_target->getPosition();
}
std::int64_t CObservableOutStream::getSize() {
    return m_target->getSize();
}
bool CObservableOutStream::isClosed() {
    return m_target->isClosed();
}
void CObservableOutStream::close() {
    m_target->close();
}
P<IURI> CObservableOutStream::getURI() {
    return m_target->getURI();
}

void CObservableOutStream::copyFrom(const P<IInStream>& source, void* buffer,
                                    std::int32_t bufferSize) {
    if (!source) {
        throw CInvalidArgError(String("source"), String("CObservableOutStream::copyFrom"), this);
    }
    const P<ISignal> stop = createSignal();
    const P<CListenerGate> gate = newObject<CListenerGate>(*this, *stop);
    copyStreamData(*source, *gate, buffer, bufferSize, stop.get());
}

bool CObservableOutStream::askListeners(std::int32_t count, bool stopAtRefusal) {
    // The listeners of this moment, each held while the others are asked, so that a listener
    // may add or remove listeners from its call.
    std::vector<P<IOutStreamListener>> listeners;
    listeners.reserve(static_cast<std::size_t>(m_listeners->getCount()));
    for (std::int32_t i = 0; i < m_listeners->getCount(); ++i) {
        if (const PFrail<IOutStreamListener> listener = m_listeners->get(i)) {
            listeners.emplace_back(listener.get());
        }
    }
    for (const P<IOutStreamListener>& listener : listeners) {
        if (!listener->onBytes(count) && stopAtRefusal) {
            return false;
        }
    }
    return true;
}

}  // namespace vanto
