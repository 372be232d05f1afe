#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Thread.h"

namespace vanto {

// One operating-system thread-local slot: a pointer per thread, null until the thread sets it.
class ISimpleThreadLocalStorage : public virtual IBase {
public:
    virtual void set(void* value) = 0;
    virtual void* get() const = 0;
};

// Makes operating-system thread-local slots; the system layer provides it to the registry.
class ISimpleThreadLocalStorageFactory : public virtual IBase {
public:
    virtual P<ISimpleThreadLocalStorage> create() = 0;
};

// A per-thread variable: for each thread one 32-bit value and one object reference.
class IThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(std::int32_t value) = 0;
    // The calling thread's value; 0 when it set none.
    virtual std::int32_t getValue() const = 0;
    // Keeps a reference on object for the calling thread and releases the one it replaces.
    virtual void setObject(IBase* object) = 0;
    // The calling thread's object, or null; no reference is added.
    virtual IBase* getObject() const = 0;
};

// Serves every per-thread variable from one operating-system slot. Variables are small
// indices; each thread that writes gets a record with one entry per index, found through the
// slot. Reads and writes of the calling thread's own entries take no lock; handing out and
// freeing indices, adding and removing records and growing a record's entries do.
class CThreadLocalStorageManager : public CObject {
public:
    // The thread id that stands for the calling thread in removeThread.
    static constexpr std::uint64_t kCallingThread = ~std::uint64_t{0};

    // Takes its slot, lock and thread manager from the registry.
    CThreadLocalStorageManager();
    // Works with the given slot, lock (re-entrant) and thread manager (for thread ids).
    CThreadLocalStorageManager(P<ISimpleThreadLocalStorage> osSlot, P<IMutex> lock,
                               P<IThreadManager> threadManager);
    // Frees every record, releasing all stored objects.
    ~CThreadLocalStorageManager() override;

    CThreadLocalStorageManager(const CThreadLocalStorageManager&) = delete;
    CThreadLocalStorageManager& operator=(const CThreadLocalStorageManager&) = delete;

    // The next index; indices are handed out in ascending order.
    std::int32_t allocateIndex();
    // Clears the index's value and releases its object in every thread's record. Freeing the
    // highest index lowers the count of indices past every index below it that was freed
    // earlier; any other index is marked as free until then.
    void freeIndex(std::int32_t index);

    void setValue(std::int32_t index, std::int32_t value);
    std::int32_t getValue(std::int32_t index) const;
    void setObject(std::int32_t index, IBase* object);
    IBase* getObject(std::int32_t index) const;

    // Frees the record of the thread (kCallingThread: the calling thread), releasing its
    // objects. A thread that removes its own record starts afresh on its next write.
    void removeThread(std::uint64_t threadId);

private:
    struct Entry {
        std::int32_t value = 0;
        P<IBase> object;
    };
    struct ThreadRecord {
        std::uint64_t threadId = 0;
        std::unique_ptr<ThreadRecord> next;
        std::vector<Entry> entries;
    };

    ThreadRecord* callingThreadRecord() const;
    // The calling thread's record, made when it has none, with an entry for index.
    ThreadRecord& recordForWriting(std::int32_t index);
    void addRecordForCallingThread();
    // Takes the record of the thread out of the list; the lock must be held.
    std::unique_ptr<ThreadRecord> unlinkRecord(std::uint64_t threadId);

    P<ISimpleThreadLocalStorage> m_osSlot;  // per thread: its ThreadRecord
    P<IMutex> m_lock;
    P<IThreadManager> m_threadManager;
    std::unique_ptr<ThreadRecord> m_records;
    std::int32_t m_indexCount = 0;
    std::vector<std::uint8_t> m_freeMarks;  // 1: freed while a higher index was in use
};

// A per-thread variable with an index of its own for as long as it lives. Destroying it
// releases the objects that every thread stored in it.
class CThreadLocalStorage : public CObject, public IThreadLocalStorage {
public:
    // A variable of the registry's manager.
    CThreadLocalStorage();
    explicit CThreadLocalStorage(P<CThreadLocalStorageManager> manager);
    ~CThreadLocalStorage() override;

    CThreadLocalStorage(const CThreadLocalStorage&) = delete;
    CThreadLocalStorage& operator=(const CThreadLocalStorage&) = delete;

    void setValue(std::int32_t value) override;
    std::int32_t getValue() const override;
    void setObject(IBase* object) override;
    IBase* getObject() const override;

    std::int32_t getIndex() const noexcept { return m_index; }

private:
    std::int32_t m_index = -1;
    P<CThreadLocalStorageManager> m_manager;
};

// The registry's manager, made by newThreadLocalStorageManager.
template <>
struct TGlobalObjectCreator<CThreadLocalStorageManager> {
    static void create(P<CThreadLocalStorageManager>& out);
};

// The process-wide shared variable, made by newThreadLocalStorage.
template <>
struct TGlobalObjectCreator<CThreadLocalStorage> {
    static void create(P<CThreadLocalStorage>& out);
};

// Defined by the system layer.
template <>
struct TGlobalObjectCreator<ISimpleThreadLocalStorageFactory> {
    static void create(P<ISimpleThreadLocalStorageFactory>& out);
};

void newThreadLocalStorageManager(P<CThreadLocalStorageManager>& out);
void newThreadLocalStorage(P<CThreadLocalStorage>& out);

}  // namespace vanto
