#include "vanto/core/ThreadLocalStorage.h"

#include <algorithm>
#include <utility>

#include "vanto/core/ScopedLock.h"

namespace vanto {

void TGlobalObjectCreator<CThreadLocalStorageManager>::create(P<CThreadLocalStorageManager>& out) {
    newThreadLocalStorageManager(out);
}

void TGlobalObjectCreator<CThreadLocalStorage>::create(P<CThreadLocalStorage>& out) {
    newThreadLocalStorage(out);
}

void newThreadLocalStorageManager(P<CThreadLocalStorageManager>& out) {
    out = newObject<CThreadLocalStorageManager>();
}

void newThreadLocalStorage(P<CThreadLocalStorage>& out) {
    out = newObject<CThreadLocalStorage>();
}

CThreadLocalStorageManager::CThreadLocalStorageManager()
    : CThreadLocalStorageManager(globalObject<ISimpleThreadLocalStorageFactory>()->create(),
                                 createMutex(), getThreadManager()) {}

CThreadLocalStorageManager::CThreadLocalStorageManager(P<ISimpleThreadLocalStorage> osSlot,
                                                       P<IMutex> lock,
                                                       P<IThreadManager> threadManager)
    : m_osSlot(std::move(osSlot)),
      m_lock(std::move(lock)),
      m_threadManager(std::move(threadManager)) {}

CThreadLocalStorageManager::~CThreadLocalStorageManager() {
    // One record at a time, so that a long list does not nest its destructors.
    while (m_records) {
        const std::unique_ptr<ThreadRecord> record = std::move(m_records);
        m_records = std::move(record->next);
    }
}

std::int32_t CThreadLocalStorageManager::allocateIndex() {
    CScopedLock lock(m_lock);
    return m_indexCount++;
}

void CThreadLocalStorageManager::freeIndex(std::int32_t index) {
    CScopedLock lock(m_lock);
    if (index < 0 || index >= m_indexCount) {
        return;  // not handed out
    }
    // Declared after the lock: the objects are released while it is still held, once every
    // record has been walked.
    std::vector<P<IBase>> released;
    for (ThreadRecord* record = m_records.get(); record; record = record->next.get()) {
        if (static_cast<std::size_t>(index) < record->entries.size()) {
            Entry& entry = record->entries[static_cast<std::size_t>(index)];
            entry.value = 0;
            if (entry.object) {
                released.push_back(std::move(entry.object));
            }
        }
    }
    if (index == m_indexCount - 1) {
        m_indexCount = index;
        while (m_indexCount > 0 &&
               static_cast<std::size_t>(m_indexCount - 1) < m_freeMarks.size() &&
               m_freeMarks[static_cast<std::size_t>(m_indexCount - 1)] != 0) {
            m_freeMarks[static_cast<std::size_t>(m_indexCount - 1)] = 0;
            --m_indexCount;
        }
    } else {
        if (m_freeMarks.size() <= static_cast<std::size_t>(index)) {
            m_freeMarks.resize(static_cast<std::size_t>(m_indexCount), 0);
        }
        m_freeMarks[static_cast<std::size_t>(index)] = 1;
    }
}

void CThreadLocalStorageManager::setValue(std::int32_t index, std::int32_t value) {
    recordForWriting(index).entries[static_cast<std::size_t>(index)].value = value;
}

std::int32_t CThreadLocalStorageManager::getValue(std::int32_t index) const {
    const ThreadRecord* record = callingThreadRecord();
    if (record == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= record->entries.size()) {
        return 0;
    }
    return record->entries[static_cast<std::size_t>(index)].value;
}

void CThreadLocalStorageManager::setObject(std::int32_t index, IBase* object) {
    Entry& entry = recordForWriting(index).entries[static_cast<std::size_t>(index)];
    // The old object is released after the new one is stored: its destructor may use this
    // thread's variables again.
    const P<IBase> old = std::exchange(entry.object, P<IBase>(object));
}

IBase* CThreadLocalStorageManager::getObject(std::int32_t index) const {
    const ThreadRecord* record = callingThreadRecord();
    if (record == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= record->entries.size()) {
        return nullptr;
    }
    return record->entries[static_cast<std::size_t>(index)].object.get();
}

void CThreadLocalStorageManager::removeThread(std::uint64_t threadId) {
    const std::uint64_t id =
        threadId == kCallingThread ? m_threadManager->getCurrentThreadId() : threadId;
    CScopedLock lock(m_lock);
    const std::unique_ptr<ThreadRecord> removed = unlinkRecord(id);
    // A thread that goes on running after removing its own record must not find the freed
    // record through its slot.
    if (removed && m_osSlot->get() == removed.get()) {
        m_osSlot->set(nullptr);
    }
}

CThreadLocalStorageManager::ThreadRecord* CThreadLocalStorageManager::callingThreadRecord() const {
    return static_cast<ThreadRecord*>(m_osSlot->get());
}

CThreadLocalStorageManager::ThreadRecord& CThreadLocalStorageManager::recordForWriting(
    std::int32_t index) {
    ThreadRecord* record = callingThreadRecord();
    while (record == nullptr) {
        addRecordForCallingThread();
        record = callingThreadRecord();
    }
    if (static_cast<std::size_t>(index) >= record->entries.size()) {
        CScopedLock lock(m_lock);
        record->entries.resize(static_cast<std::size_t>(std::max(m_indexCount, index + 1)));
    }
    return *record;
}

void CThreadLocalStorageManager::addRecordForCallingThread() {
    auto record = std::make_unique<ThreadRecord>();
    record->threadId = m_threadManager->getCurrentThreadId();
    CScopedLock lock(m_lock);
    // A record with the same id belongs to an earlier thread that ended without removing it.
    // It is freed (below, with the lock still held) once the new record is in place, so that
    // destructors of its objects that use variables find this thread's new record.
    const std::unique_ptr<ThreadRecord> stale = unlinkRecord(record->threadId);
    ThreadRecord* const added = record.get();
    record->next = std::move(m_records);
    m_records = std::move(record);
    m_osSlot->set(added);
}

std::unique_ptr<CThreadLocalStorageManager::ThreadRecord> CThreadLocalStorageManager::unlinkRecord(
    std::uint64_t threadId) {
    for (std::unique_ptr<ThreadRecord>* link = &m_records; *link; link = &(*link)->next) {
        if ((*link)->threadId == threadId) {
            std::unique_ptr<ThreadRecord> found = std::move(*link);
            *link = std::move(found->next);
            return found;
        }
    }
    return nullptr;
}

CThreadLocalStorage::CThreadLocalStorage()
    : CThreadLocalStorage(globalObject<CThreadLocalStorageManager>()) {}

CThreadLocalStorage::CThreadLocalStorage(P<CThreadLocalStorageManager> manager)
    : m_manager(std::move(manager)) {
    m_index = m_manager->allocateIndex();
}

CThreadLocalStorage::~CThreadLocalStorage() {
    m_manager->freeIndex(m_index);
}

void CThreadLocalStorage::setValue(std::int32_t value) {
    m_manager->setValue(m_index, value);
}

std::int32_t CThreadLocalStorage::getValue() const {
    return m_manager->getValue(m_index);
}

void CThreadLocalStorage::setObject(IBase* object) {
    m_manager->setObject(m_index, object);
}

IBase* CThreadLocalStorage::getObject() const {
    return m_manager->getObject(m_index);
}

}  // namespace vanto
