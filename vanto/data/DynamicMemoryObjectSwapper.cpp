/*
 * Moves the contents of registered objects out to a swap storage in the background and brings them
 * back when their owner asks. addObject registers an object and starts the thread if there is none
 * yet; run queues the objects whose delay has passed, and writeOutQueue takes them off the queue
 * and has each store its bytes in a block. retrieveObject and removeObject take the swap lock that
 * a write-out holds, so they wait for one in progress and never meet a half-written object. stop
 * sets the signal that both loops of the thread test before each turn.
 */
#include "vanto/data/DynamicMemoryObjectSwapper.h"

#include <algorithm>
#include <limits>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/UniqueNumberGenerator.h"
#include "vanto/data/Log.h"
#include "vanto/data/MemoryIOStream.h"

namespace vanto {
namespace {

// How long the thread waits before it looks for due objects again.
constexpr std::int64_t kIdleWaitMs = 100;

// The stream that swapOut writes to: the bytes are collected in memory and stored in a new
// block of the storage when the stream is flushed (or when the swapper stores them after
// swapOut returned).
class CSwapOutStream : public CObject, public IOutStream {
public:
    explicit CSwapOutStream(ISwapStorageManager& storage)
        : m_storage(&storage), m_bytes(newObject<CMemoryIOStream>()) {}

    std::int64_t getPosition() override { return m_bytes->getPosition(); }
    std::int64_t getSize() override { return m_bytes->getSize(); }
    bool isClosed() override { return m_bytes->isClosed(); }
    void close() override { m_bytes->close(); }
    P<IURI> getURI() override { return nullptr; }

    void write(const void* buffer, std::int32_t count) override {
        m_bytes->write(buffer, count);
        // New bytes make a block stored earlier incomplete, so the next flush has to store the
        // contents again in another block. A write of 0 bytes changes nothing and leaves the
        // stored state as it is.
        if (count > 0) {
            m_stored = false;
        }
    }
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    // Stores the bytes written so far in a new block, unless they are stored already.
    void flush() override {
        if (m_stored) {
            return;
        }
        const P<IMemoryBlock> bytes = m_bytes->getMemoryBlock();
        const P<ISwapStorageBlock> block = m_storage->createBlock(bytes->getSize());
        block->store(bytes->getData());
        // The block is taken over and marked stored only after store has returned. When store
        // raises, the stream still counts as not stored, and writeOut can tell that from isStored.
        m_block = block;
        m_stored = true;
    }

    bool isStored() const noexcept { return m_stored; }
    P<ISwapStorageBlock> getBlock() const { return m_block; }
    P<IMemoryBlock> getBytes() { return m_bytes->getMemoryBlock(); }

private:
    P<ISwapStorageManager> m_storage;
    P<CMemoryIOStream> m_bytes;
    P<ISwapStorageBlock> m_block;
    // Starts false so that an object that writes nothing still gets a block, of size 0, when the
    // stream is flushed. readBack needs a block for each object marked as swapped.
    bool m_stored = false;
};

}  // namespace

void TGlobalObjectCreator<IDynamicMemoryObjectSwapper>::create(
    P<IDynamicMemoryObjectSwapper>& out) {
    out = newObject<CDynamicMemoryObjectSwapper>();
}

P<IDynamicMemoryObjectSwapper>& getDynamicMemoryObjectSwapper() {
    return globalObject<IDynamicMemoryObjectSwapper>();
}

CDynamicMemoryObjectSwapper::CCachedObject::CCachedObject(IDynamicMemoryObject* object,
                                                          std::int64_t key)
    : m_timeManager(getTimeManager()),
      m_object(object),
      m_addedTime(m_timeManager->getCurrentTimeMs()),
      m_key(key) {}

// The comparison is strict: with a delay of 60000, an object added at 1000 is not yet due at 61000
// but is due at 61001.
bool CDynamicMemoryObjectSwapper::CCachedObject::isDue(std::int32_t delay) const {
    return m_timeManager->getCurrentTimeMs() - m_addedTime > delay;
}

void CDynamicMemoryObjectSwapper::CCachedObject::restartDelay() {
    m_addedTime = m_timeManager->getCurrentTimeMs();
}

void CDynamicMemoryObjectSwapper::CCachedObject::writeOut(ISwapStorageManager& storage) {
    // An object can come off the queue after it was already written out. Writing it again would
    // replace the good block with the bytes of an object that has freed its contents.
    if (m_swapped) {
        return;
    }
    const P<CSwapOutStream> out = newObject<CSwapOutStream>(storage);
    // An object that flushes keeps its contents until they are stored; an error of the flush
    // leaves swapOut before the object frees anything.
    m_object->swapOut(*out);
    // True for an object that never flushed, and also for one that wrote more after its last
    // flush.
    if (!out->isStored()) {
        try {
            out->flush();
        } catch (...) {
            // The object has freed its contents already: it gets them back from the bytes it
            // wrote before the error goes on.
            m_object->swapIn(*newObject<CMemoryIOStream>(out->getBytes()));
            throw;
        }
    }
    // The swapped mark comes after the block, so an object that reads as swapped has its block in
    // place. An error above leaves both untouched.
    m_block = out->getBlock();
    m_swapped = true;
}

void CDynamicMemoryObjectSwapper::CCachedObject::readBack() {
    if (!m_swapped) {
        return;
    }
    const std::int64_t size = m_block->getSize();
    // Block sizes have 64 bits but a memory block takes 32, so a size above 2147483647 is refused
    // here before the cast below could cut it short.
    if (size > std::numeric_limits<std::int32_t>::max()) {
        throw CInvalidArgError(String("size"),
                               String("CDynamicMemoryObjectSwapper::retrieveObject"));
    }
    const P<CMemoryBlock> bytes = newObject<CMemoryBlock>(static_cast<std::int32_t>(size));
    m_block->load(bytes->getData());
    m_object->swapIn(*newObject<CMemoryIOStream>(bytes));
    // The block is given up only after swapIn has returned, because until then it holds the sole
    // copy of the contents.
    m_block = nullptr;
    m_swapped = false;
}

CDynamicMemoryObjectSwapper::CDynamicMemoryObjectSwapper(const P<ISwapStorageManager>& storage)
    : m_objectsLock(createMutex()),
      m_swapLock(createMutex()),
      m_queueLock(createMutex()),
      m_stopSignal(createSignal()),
      m_storage(storage ? storage
                        : P<ISwapStorageManager>(newObject<CSingleFileSwapStorageManager>())) {
    // The signal must be clear before the thread starts, since run and writeOutQueue leave their
    // loops as soon as they see it set.
    m_stopSignal->reset();
}

CDynamicMemoryObjectSwapper::~CDynamicMemoryObjectSwapper() {
    m_stopped = true;
    m_stopSignal->set();
    if (m_thread && !onWorkerThread()) {
        m_thread->join(0);
    }
}

// Tells whether the caller is the swapper's own thread, which must not join itself because it
// would wait forever. The id is 0 until run has begun, and 0 counts as no thread.
bool CDynamicMemoryObjectSwapper::onWorkerThread() {
    return m_workerThreadId != 0 && getThreadManager()->getCurrentThreadId() == m_workerThreadId;
}

std::int64_t CDynamicMemoryObjectSwapper::addObject(IDynamicMemoryObject* object, bool swapNow) {
    if (object == nullptr) {
        throw CInvalidArgError(String("object"), String("CDynamicMemoryObjectSwapper::addObject"),
                               this);
    }
    const auto key = static_cast<std::int64_t>(getUniqueNumberGenerator()->nextNumber());
    const P<CCachedObject> cached = newObject<CCachedObject>(object, key);
    CScopedLock objects(m_objectsLock);
    // The test and the start happen under the objects lock, so two callers adding at once cannot
    // start two threads. Nothing is started before the first object arrives.
    if (!m_thread && !m_stopped) {
        m_thread = createThroughThreadManager(
            bindMethodCallback(this, &CDynamicMemoryObjectSwapper::run, false));
    }
    m_objects.push_back(cached);
    // The queue lock is taken inside the objects lock, which keeps to the lock order. The thread
    // is not woken: it finds the entry after its current wait.
    if (swapNow) {
        CScopedLock queue(m_queueLock);
        m_queue.push_back(cached);
    }
    return key;
}

// The lock is released on return, but the returned pointer keeps the entry alive. Callers hold the
// swap lock, so the entry cannot be written out or forgotten before they are done with it.
P<CDynamicMemoryObjectSwapper::CCachedObject> CDynamicMemoryObjectSwapper::find(std::int64_t key) {
    CScopedLock objects(m_objectsLock);
    const auto found =
        std::find_if(m_objects.begin(), m_objects.end(),
                     [key](const P<CCachedObject>& o) { return o->getKey() == key; });
    return found == m_objects.end() ? nullptr : *found;
}

void CDynamicMemoryObjectSwapper::forget(const P<CCachedObject>& object) {
    CScopedLock objects(m_objectsLock);
    {
        CScopedLock queue(m_queueLock);
        // Erases each entry of the object, however often it was queued. One left behind would let
        // the thread write out an object that its owner has already taken back.
        std::erase(m_queue, object);
    }
    std::erase(m_objects, object);
}

P<IBase> CDynamicMemoryObjectSwapper::retrieveObject(std::int64_t key) {
    CScopedLock swap(m_swapLock);
    const P<CCachedObject> cached = find(key);
    if (!cached) {
        throw CError(
            String("CDynamicMemoryObjectSwapper::retrieveObject could not find object for key"),
            String(null));
    }
    // The swap lock keeps the thread and every other retrieval or removal away meanwhile; a
    // failure leaves the object registered with its stored bytes.
    cached->readBack();
    forget(cached);
    return P<IBase>(cached->getObject());
}

void CDynamicMemoryObjectSwapper::removeObject(std::int64_t key) {
    CScopedLock swap(m_swapLock);
    if (const P<CCachedObject> cached = find(key)) {
        forget(cached);
    }
}

void CDynamicMemoryObjectSwapper::stop() {
    // Set before the thread is taken from its member, so an addObject that then finds no thread
    // does not start a new one.
    m_stopped = true;
    m_stopSignal->set();
    P<IThread> thread;
    {
        // The thread is moved out under the lock but joined after it is released. The thread takes
        // the objects lock in queueDueObjects, so joining while holding it could block both for
        // good.
        CScopedLock objects(m_objectsLock);
        thread = std::move(m_thread);
    }
    // A thread that has ended returns from the join at once.
    if (thread && !onWorkerThread()) {
        thread->join(0);
    }
}

bool CDynamicMemoryObjectSwapper::queueIsEmpty() {
    CScopedLock queue(m_queueLock);
    return m_queue.empty();
}

// Queues the objects still in memory whose delay has passed. They stay on the registered list as
// well, which is how a failed write-out is found again later.
void CDynamicMemoryObjectSwapper::queueDueObjects() {
    const std::int32_t delay = m_swapDelay;
    CScopedLock objects(m_objectsLock);
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const P<CCachedObject>& cached = m_objects[i];
        if (!cached->isSwapped() && cached->isDue(delay)) {
            CScopedLock queue(m_queueLock);
            m_queue.push_back(cached);
        }
    }
}

void CDynamicMemoryObjectSwapper::writeOutQueue() {
    while (!m_stopSignal->isSet()) {
        // Taken before the queue is read. If an object were popped first, a retrieval could hand
        // it to its owner before the write-out began, and its contents would then vanish under the
        // owner. The lock is released after each object, which lets waiting retrievals in between
        // two write-outs.
        CScopedLock swap(m_swapLock);
        P<CCachedObject> cached;
        {
            CScopedLock queue(m_queueLock);
            if (m_queue.empty()) {
                return;
            }
            // Taken from the back: with A, B and C queued in that order, C is written first.
            cached = std::move(m_queue.back());
            m_queue.pop_back();
        }
        try {
            cached->writeOut(*m_storage);
        } catch (const CException& error) {
            // Without a new start of the delay the object would still be due, and the thread would
            // try it again at once, over and over.
            cached->restartDelay();
            getLogManager()->logException(String("CDynamicMemoryObjectSwapper"), error);
        } catch (const std::exception& error) {
            cached->restartDelay();
            getLogManager()->error(String("CDynamicMemoryObjectSwapper"),
                                   String::fromUTF8Bytes(error.what()));
        } catch (...) {
            cached->restartDelay();
        }
    }
}

void CDynamicMemoryObjectSwapper::run() {
    m_workerThreadId = getThreadManager()->getCurrentThreadId();
    while (!m_stopSignal->isSet()) {
        if (queueIsEmpty()) {
            queueDueObjects();
            // The second test sees whether queueDueObjects found anything; if not, the thread
            // waits. Waiting on the stop signal rather than sleeping lets a stop end the pause
            // early.
            if (queueIsEmpty()) {
                m_stopSignal->waitFor(kIdleWaitMs);
                continue;
            }
        }
        writeOutQueue();
    }
}

}  // namespace vanto
