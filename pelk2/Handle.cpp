/*
 * Keeps the objects behind the C interface's handles alive by counting references in one
 * process-wide table. publish enters an object with a count of 1, addRef and acquireObject raise
 * it, and the release that brings it to 0 deletes the object. A handle the table does not hold
 * sets the thread's last error instead of being used.
 */
#include "pelk2/Handle.h"

#include <unordered_set>

#include "pelk2/LastError.h"

// The returned pointer holds until the next keepText on this object or until the object is
// deleted.
const char16_t* PELK_Object::keepText(std::u16string text) {
    std::lock_guard guard(m_textLock);
    m_text = std::move(text);
    return m_text.c_str();
}

namespace pelk2 {

// The live objects and their counts, under one lock: a handle is looked up, counted and
// dropped under it, so a lookup never meets an object that is being deleted.
class CHandleTable {
public:
    static CHandleTable& instance() {
        static CHandleTable table;
        return table;
    }
    PELK_HANDLE enter(std::unique_ptr<PELK_Object> object) {
        std::lock_guard guard(m_lock);
        object->m_count = 1;
        PELK_Object* raw = object.release();
        m_live.insert(raw);
        return raw;
    }
    PELK_Object* addRef(PELK_HANDLE handle) {
        std::lock_guard guard(m_lock);
        // The lookup compares the pointer's value alone; the handle is dereferenced only once it
        // is known to be live.
        if (!handle || !m_live.contains(handle)) {
            return nullptr;
        }
        ++handle->m_count;
        return handle;
    }
    // Deletes outside the lock: a destructor may release other handles.
    bool release(PELK_HANDLE handle) {
        {
            std::lock_guard guard(m_lock);
            if (!handle || !m_live.contains(handle)) {
                return false;
            }
            if (--handle->m_count > 0) {
                return true;
            }
            // Leaving the table under the same lock that saw the count reach 0 keeps another
            // thread from finding the object before the delete below.
            m_live.erase(handle);
        }
        delete handle;
        return true;
    }
    int size() {
        std::lock_guard guard(m_lock);
        return static_cast<int>(m_live.size());
    }

private:
    std::mutex m_lock;
    std::unordered_set<PELK_Object*> m_live;
};

PELK_HANDLE publish(std::unique_ptr<PELK_Object> object) {
    if (!object) {
        setError(PELK_ERROR_OUT_OF_MEMORY);
        return nullptr;
    }
    return CHandleTable::instance().enter(std::move(object));
}

void addRef(PELK_HANDLE handle) {
    if (!CHandleTable::instance().addRef(handle)) {
        setError(PELK_ERROR_NO_SUCH_OBJECT, u"The handle is not a live object.");
    }
}

void release(PELK_HANDLE handle) {
    if (!CHandleTable::instance().release(handle)) {
        setError(PELK_ERROR_NO_SUCH_OBJECT, u"The handle is not a live object.");
    }
}

int liveCount() {
    return CHandleTable::instance().size();
}

// On success the caller owns one more reference and has to give it back with release.
PELK_Object* acquireObject(PELK_HANDLE handle) {
    PELK_Object* object = CHandleTable::instance().addRef(handle);
    if (!object) {
        setError(PELK_ERROR_NO_SUCH_OBJECT,
                 handle ? u"The handle is not a live object." : u"No handle was given.");
    }
    return object;
}

}  // namespace pelk2
