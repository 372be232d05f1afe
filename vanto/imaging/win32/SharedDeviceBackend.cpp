/*
 * Lets threads share one connection per device by taking turns on it. open finds or makes the
 * cache entry of the id, opens the inner connection under that entry's turn and hands out a
 * wrapper. The wrapper, and the readers and writers made from it, take the same turn for their
 * calls to the device and hold a share of the entry, so the entry can outlive its place in the
 * cache. Arrivals and removals come from the inner backend through CFanOut, drop the cached entry
 * and then go to the sinks.
 */
#include "vanto/imaging/win32/SharedDeviceBackend.h"

#include <algorithm>
#include <atomic>

#include "vanto/imaging/win32/MtpDeviceBackend.h"

namespace vanto::imaging::win32 {

namespace {

// The turn of the threads on one device: a recursive lock that counts the threads waiting for
// it.
class DeviceTurn {
public:
    void lock() {
        // A thread that already holds the turn gets it again here, so a nested call from a
        // transfer's sink is not counted as a waiting thread.
        if (m_mutex.try_lock()) {
            return;
        }
        // Counted before the blocking lock and uncounted once the turn is won, so the holder can
        // see the waiter through isWanted. With two threads blocked the count is 2, and isWanted
        // stays true until the second has got in.
        m_waiting.fetch_add(1, std::memory_order_relaxed);
        m_mutex.lock();
        m_waiting.fetch_sub(1, std::memory_order_relaxed);
    }
    void unlock() { m_mutex.unlock(); }
    bool isWanted() const { return m_waiting.load(std::memory_order_relaxed) > 0; }
    // Changing calls made on the device by this process; counted while the turn is held.
    void changed() { m_changes.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t getChanges() const { return m_changes.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex m_mutex;
    std::atomic<int> m_waiting{0};
    // Each turn counts from a base of its own, so that a device opened again never shows a
    // count an earlier connection showed.
    static inline std::atomic<std::uint64_t> s_bases{0};
    // The first turn counts from 0, the second from 4294967296, the third from 8589934592; each
    // has room for 2^32 changes before it meets the next base.
    std::atomic<std::uint64_t> m_changes{s_bases.fetch_add(1, std::memory_order_relaxed) << 32};
};

}  // namespace

struct CSharedDeviceBackend::Entry {
    // Guards connection, which is null until an open succeeds.
    DeviceTurn turn;
    P<IDeviceConnection> connection;
};

namespace {

class CSerialReader : public CObject, public IDeviceReader {
public:
    CSerialReader(std::shared_ptr<DeviceTurn> turn, P<IDeviceReader> inner)
        : m_turn(std::move(turn)), m_inner(std::move(inner)) {}
    std::uint32_t getOptimalSize() override {
        const std::lock_guard lock(*m_turn);
        return m_inner->getOptimalSize();
    }
    std::uint32_t read(void* buffer, std::uint32_t count) override {
        // Held for this one read, so calls of other threads can run between two reads; readObject
        // keeps the turn until the whole transfer ends.
        const std::lock_guard lock(*m_turn);
        return m_inner->read(buffer, count);
    }

private:
    std::shared_ptr<DeviceTurn> m_turn;
    P<IDeviceReader> m_inner;
};

class CSerialWriter : public CObject, public IDeviceWriter {
public:
    CSerialWriter(std::shared_ptr<DeviceTurn> turn, P<IDeviceWriter> inner)
        : m_turn(std::move(turn)), m_inner(std::move(inner)) {}
    ~CSerialWriter() override {
        // The inner writer is released here and not by member destruction, which would come after
        // the guard has given the turn back.
        const std::lock_guard lock(*m_turn);
        m_inner = nullptr;
    }
    std::uint32_t getOptimalSize() override {
        const std::lock_guard lock(*m_turn);
        return m_inner->getOptimalSize();
    }
    void write(const void* buffer, std::uint32_t count) override {
        const std::lock_guard lock(*m_turn);
        m_inner->write(buffer, count);
    }
    std::string commit() override {
        const std::lock_guard lock(*m_turn);
        // createObject does not count as a change; the new object is counted here, before the
        // inner call, so that a commit that throws counts too.
        m_turn->changed();
        return m_inner->commit();
    }

private:
    std::shared_ptr<DeviceTurn> m_turn;
    P<IDeviceWriter> m_inner;
};

// Every call of the inner connection under the device's lock.
class CSerialConnection : public CObject, public IDeviceConnection {
public:
    CSerialConnection(std::shared_ptr<DeviceTurn> turn, P<IDeviceConnection> inner)
        : m_turn(std::move(turn)), m_inner(std::move(inner)) {}

    template <class Call>
    auto locked(Call&& call) {
        // The guard lives until the result has been built, and auto returns it by value, so
        // nothing refers into the connection after the turn is given back.
        const std::lock_guard lock(*m_turn);
        return call(*m_inner);
    }
    // A call that may change the device's objects: counted whether it succeeds or not.
    template <class Call>
    auto changing(Call&& call) {
        const std::lock_guard lock(*m_turn);
        m_turn->changed();
        return call(*m_inner);
    }

    std::vector<std::string> getChildren(const std::string& parentId) override {
        return locked([&](IDeviceConnection& c) { return c.getChildren(parentId); });
    }
    ObjectFacts getFacts(const std::string& objectId) override {
        return locked([&](IDeviceConnection& c) { return c.getFacts(objectId); });
    }
    std::string getSerialNumber() override {
        return locked([&](IDeviceConnection& c) { return c.getSerialNumber(); });
    }
    P<IDeviceReader> openReader(const std::string& objectId) override {
        P<IDeviceReader> reader =
            locked([&](IDeviceConnection& c) { return c.openReader(objectId); });
        return newObject<CSerialReader>(m_turn, reader);
    }
    P<IDeviceWriter> createObject(const NewObject& object) override {
        P<IDeviceWriter> writer =
            locked([&](IDeviceConnection& c) { return c.createObject(object); });
        return newObject<CSerialWriter>(m_turn, writer);
    }
    std::string createFolder(const std::string& parentId, const std::string& name) override {
        return changing([&](IDeviceConnection& c) { return c.createFolder(parentId, name); });
    }
    void remove(const std::string& objectId, bool recursive) override {
        changing([&](IDeviceConnection& c) {
            c.remove(objectId, recursive);
            return 0;
        });
    }
    void rename(const std::string& objectId, const std::string& newName) override {
        changing([&](IDeviceConnection& c) {
            c.rename(objectId, newName);
            return 0;
        });
    }
    void setFlags(const std::string& objectId, bool hidden, bool readOnly) override {
        changing([&](IDeviceConnection& c) {
            c.setFlags(objectId, hidden, readOnly);
            return 0;
        });
    }
    std::vector<std::pair<std::string, ObjectFacts>> listChildren(
        const std::string& parentId) override {
        return locked([&](IDeviceConnection& c) { return c.listChildren(parentId); });
    }
    TransferResult readObject(const std::string& objectId, const DeviceDataSink& sink) override {
        return locked([&](IDeviceConnection& c) { return c.readObject(objectId, sink); });
    }
    TransferResult readObjectToFile(const std::string& objectId, int fd,
                                    const DeviceReadProgress& progress) override {
        return locked(
            [&](IDeviceConnection& c) { return c.readObjectToFile(objectId, fd, progress); });
    }
    std::string sendObject(const NewObject& object, const DeviceDataSource& source) override {
        return changing([&](IDeviceConnection& c) { return c.sendObject(object, source); });
    }
    // Read without taking the turn, so asking never blocks behind a running transfer.
    bool isWanted() override { return m_turn->isWanted(); }
    // Every connection of the device shares the turn, so the count covers every change this
    // process makes, plus what the device noticed from outside.
    std::optional<std::uint64_t> getChangeCount() override {
        // Changes are counted under the turn, so none of this process can slip in between the two
        // reads. The sum only serves comparison: on a turn with base 4294967296, two renames and
        // one outside change give 4294967299.
        const std::lock_guard lock(*m_turn);
        return m_turn->getChanges() + m_inner->getOutsideChanges();
    }

private:
    std::shared_ptr<DeviceTurn> m_turn;
    P<IDeviceConnection> m_inner;
};

// Guards both pointers below. g_shared is null until the first getSharedDeviceBackend and again
// after each setSharedDeviceBackend.
std::mutex g_sharedMutex;
P<CSharedDeviceBackend> g_shared;
P<IDeviceBackend> g_sharedInner;

}  // namespace

// Passes the inner backend's notices on to the shared backend while it lives.
class CSharedDeviceBackend::CFanOut : public CObject, public IDeviceEventSink {
public:
    explicit CFanOut(CSharedDeviceBackend* owner) : m_owner(owner) {}
    void onDeviceArrived(const std::string& id) override {
        // Held for the whole call into the owner, so detach cannot return while a notice is still
        // using it.
        const std::lock_guard lock(m_mutex);
        if (m_owner) {
            m_owner->arrived(id);
        }
    }
    void onDeviceRemoved(const std::string& id) override {
        const std::lock_guard lock(m_mutex);
        if (m_owner) {
            m_owner->removed(id);
        }
    }
    // Waits for a running notice to end; later ones find a null owner and do nothing.
    void detach() {
        const std::lock_guard lock(m_mutex);
        m_owner = nullptr;
    }

private:
    std::mutex m_mutex;
    CSharedDeviceBackend* m_owner;
};

CSharedDeviceBackend::CSharedDeviceBackend(const P<IDeviceBackend>& inner)
    : m_inner(inner), m_fanOut(newObject<CFanOut>(this)) {
    // Watching starts in the body, when the mutexes and lists a notice needs have been
    // constructed.
    m_inner->watch(m_fanOut.get());
}

CSharedDeviceBackend::~CSharedDeviceBackend() {
    // New notices are stopped first, then detach waits out one already under way; only after that
    // may the members go. Wrappers still held keep their entries alive past the clear.
    m_inner->unwatch(m_fanOut.get());
    m_fanOut->detach();
    const std::lock_guard lock(m_cacheMutex);
    m_cache.clear();
}

std::vector<std::string> CSharedDeviceBackend::getDeviceIds() {
    return m_inner->getDeviceIds();
}

DeviceFacts CSharedDeviceBackend::getDeviceFacts(const std::string& id) {
    return m_inner->getDeviceFacts(id);
}

P<IDeviceConnection> CSharedDeviceBackend::open(const std::string& id) {
    // Declared ahead of the device's lock guard, so the turn still exists when the guard releases
    // it, even if the entry has left the cache.
    std::shared_ptr<Entry> entry;
    {
        const std::lock_guard lock(m_cacheMutex);
        std::shared_ptr<Entry>& slot = m_cache[id];
        if (!slot) {
            slot = std::make_shared<Entry>();
        }
        // The copy is needed because slot refers into the map, where forget may erase it as soon
        // as m_cacheMutex is released.
        entry = slot;
    }
    // Opening may take long; it runs under the device's lock only, so other devices go on.
    const std::lock_guard deviceLock(entry->turn);
    // Of two threads opening the same new device, the second waits for the turn and then finds the
    // connection set.
    if (!entry->connection) {
        try {
            entry->connection = m_inner->open(id);
        } catch (...) {
            const std::lock_guard lock(m_cacheMutex);
            // While the open ran, forget may have dropped this entry and another open may have
            // stored a newer one, which must stay.
            if (m_cache[id] == entry) {
                m_cache.erase(id);
            }
            throw;
        }
    }
    // The serial wrapper shares the entry's lock through an aliasing pointer.
    return newObject<CSerialConnection>(std::shared_ptr<DeviceTurn>(entry, &entry->turn),
                                        entry->connection);
}

void CSharedDeviceBackend::forget(const std::string& id) {
    // Lives outside the locked block, so if this was the last share, the connection closes after
    // m_cacheMutex is free and other devices are not held up.
    std::shared_ptr<Entry> entry;
    {
        const std::lock_guard lock(m_cacheMutex);
        const auto it = m_cache.find(id);
        if (it == m_cache.end()) {
            return;
        }
        entry = it->second;
        m_cache.erase(it);
    }
    // Wrappers still held keep the connection; it closes with the last of them.
}

void CSharedDeviceBackend::watch(IDeviceEventSink* sink) {
    const std::lock_guard lock(m_sinkMutex);
    if (!sink) {
        m_sinks.clear();
    } else if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) {
        m_sinks.push_back(sink);
    }
}

void CSharedDeviceBackend::unwatch(IDeviceEventSink* sink) {
    // A notice on another thread holds this mutex through its whole loop, which is what makes
    // unwatch wait for it.
    const std::lock_guard lock(m_sinkMutex);
    std::erase(m_sinks, sink);
}

void CSharedDeviceBackend::arrived(const std::string& id) {
    // Comes before the sinks are told, so a sink that opens the device at once gets a fresh
    // connection and not one from before the arrival.
    forget(id);
    const std::lock_guard lock(m_sinkMutex);
    // Sinks may change m_sinks while being told, which would invalidate the iterators; the loop
    // runs over a copy.
    const std::vector<IDeviceEventSink*> sinks = m_sinks;
    for (IDeviceEventSink* sink : sinks) {
        // Skips sinks taken out during this notice: if the first sink unwatches the second, the
        // second is not called. A sink added meanwhile hears only later notices.
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) {
            sink->onDeviceArrived(id);
        }
    }
}

void CSharedDeviceBackend::removed(const std::string& id) {
    forget(id);
    // Taken after forget has returned, so closing a connection there does not happen under the
    // sink lock.
    const std::lock_guard lock(m_sinkMutex);
    const std::vector<IDeviceEventSink*> sinks = m_sinks;
    for (IDeviceEventSink* sink : sinks) {
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end()) {
            sink->onDeviceRemoved(id);
        }
    }
}

P<CSharedDeviceBackend> getSharedDeviceBackend() {
    const std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        g_shared = newObject<CSharedDeviceBackend>(
            g_sharedInner ? g_sharedInner : P<IDeviceBackend>(newObject<CMtpDeviceBackend>()));
    }
    return g_shared;
}

void setSharedDeviceBackend(const P<IDeviceBackend>& inner) {
    // Outlives the lock, so the old backend's destructor, which may wait for a running notice,
    // does not run under g_sharedMutex. A sink calling getSharedDeviceBackend in that notice would
    // otherwise deadlock with it.
    P<CSharedDeviceBackend> old;
    {
        const std::lock_guard lock(g_sharedMutex);
        old = std::move(g_shared);
        g_shared = nullptr;
        g_sharedInner = inner;
    }
}

}  // namespace vanto::imaging::win32
