#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/core/TimeManager.h"
#include "vanto/data/Stream.h"
#include "vanto/data/SwapStorage.h"

namespace vanto {

// An object whose bulky contents can leave memory and come back.
class IDynamicMemoryObject : public virtual IBase {
public:
    // Writes all of the bulky contents to the stream, flushes the stream and only then frees
    // them. The flush stores the bytes outside memory: when it raises, nothing is stored and
    // the object keeps its contents and lets the error pass.
    virtual void swapOut(IOutStream& out) = 0;
    // Reads the contents back from the stream, as swapOut wrote them.
    virtual void swapIn(IInStream& in) = 0;
};

// Keeps objects under 64-bit keys and writes out, on a thread of its own, those registered
// longer than a delay; the owner takes an object back by its key.
class IDynamicMemoryObjectSwapper : public virtual IBase {
public:
    virtual void setSwapDelay(std::int32_t milliseconds) = 0;
    virtual std::int32_t getSwapDelay() = 0;
    // Registers the object and returns its key; with swapNow it is written out at the next
    // turn of the thread, without waiting for the delay.
    virtual std::int64_t addObject(IDynamicMemoryObject* object, bool swapNow) = 0;
    // The object of the key, with its contents read back when they were written out; the key
    // is gone afterwards.
    virtual P<IBase> retrieveObject(std::int64_t key) = 0;
    // Forgets the object of the key without reading it back; an unknown key is ignored.
    virtual void removeObject(std::int64_t key) = 0;
    // Ends the thread for good: nothing is written out any more.
    virtual void stop() = 0;
    // While stopped, adding an object starts no thread; a running thread goes on.
    virtual void setStopped(bool stopped) = 0;
};

// The swapper. Objects are written out into blocks of its swap storage, the last queued first.
//
// Writing out: the object's swapOut gets a stream that collects the bytes in memory and
// stores them in a new block when it is flushed. An object that does not flush has its bytes
// stored after swapOut returns; when that store fails, its contents are given back to it
// through swapIn from the collected bytes. A failed write-out leaves the object registered
// and in memory, is logged, and is tried again once the delay has passed anew.
//
// Reading back: a retrieval that fails (the storage, the stream or the object's swapIn)
// raises and keeps the object registered under its key with its stored bytes, so that it can
// be asked for again.
//
// Locks, always taken in this order: the swap lock (a write-out, a retrieval, a removal), the
// objects lock (the registered objects), the queue lock (the objects waiting to be written).
class CDynamicMemoryObjectSwapper : public CObject, public IDynamicMemoryObjectSwapper {
public:
    static constexpr std::int32_t kDefaultSwapDelay = 60000;

    // The storage is a new CSingleFileSwapStorageManager unless one is given.
    explicit CDynamicMemoryObjectSwapper(const P<ISwapStorageManager>& storage = nullptr);
    // Stops the thread and waits for it.
    ~CDynamicMemoryObjectSwapper() override;

    CDynamicMemoryObjectSwapper(const CDynamicMemoryObjectSwapper&) = delete;
    CDynamicMemoryObjectSwapper& operator=(const CDynamicMemoryObjectSwapper&) = delete;

    void setSwapDelay(std::int32_t milliseconds) override { m_swapDelay = milliseconds; }
    std::int32_t getSwapDelay() override { return m_swapDelay; }
    // A null object raises CInvalidArgError.
    std::int64_t addObject(IDynamicMemoryObject* object, bool swapNow) override;
    // An unknown key raises CError "CDynamicMemoryObjectSwapper::retrieveObject could not find
    // object for key".
    P<IBase> retrieveObject(std::int64_t key) override;
    void removeObject(std::int64_t key) override;
    void stop() override;
    void setStopped(bool stopped) override { m_stopped = stopped; }

    // One registered object.
    class CCachedObject : public CObject {
    public:
        CCachedObject(IDynamicMemoryObject* object, std::int64_t key);

        std::int64_t getKey() const noexcept { return m_key; }
        IDynamicMemoryObject* getObject() const noexcept { return m_object.get(); }
        bool isSwapped() const noexcept { return m_swapped; }
        // Whether more than delay milliseconds have passed since the object was added.
        bool isDue(std::int32_t delay) const;
        // Writes the object out; see the class comment.
        void writeOut(ISwapStorageManager& storage);
        // Reads the object back; the block is released only when that succeeded.
        void readBack();
        // Starts the delay again.
        void restartDelay();

    private:
        P<ITimeManager> m_timeManager;
        P<IDynamicMemoryObject> m_object;
        std::atomic<std::int64_t> m_addedTime;
        const std::int64_t m_key;
        std::atomic<bool> m_swapped{false};
        P<ISwapStorageBlock> m_block;
    };

private:
    void run();
    bool onWorkerThread();
    // The registered object of the key, or null; the objects lock is taken.
    P<CCachedObject> find(std::int64_t key);
    // Takes the object off the queue and the registered objects.
    void forget(const P<CCachedObject>& object);
    bool queueIsEmpty();
    void queueDueObjects();
    void writeOutQueue();

    std::atomic<std::int32_t> m_swapDelay{kDefaultSwapDelay};
    std::atomic<bool> m_stopped{false};
    P<IMutex> m_objectsLock;
    std::vector<P<CCachedObject>> m_objects;
    P<IMutex> m_swapLock;
    P<IMutex> m_queueLock;
    std::vector<P<CCachedObject>> m_queue;
    P<ISignal> m_stopSignal;
    std::atomic<std::uint64_t> m_workerThreadId{0};
    P<IThread> m_thread;
    P<ISwapStorageManager> m_storage;
};

template <>
struct TGlobalObjectCreator<IDynamicMemoryObjectSwapper> {
    static void create(P<IDynamicMemoryObjectSwapper>& out);
};

// The process-wide swapper; the application stops it at exit.
P<IDynamicMemoryObjectSwapper>& getDynamicMemoryObjectSwapper();

}  // namespace vanto
