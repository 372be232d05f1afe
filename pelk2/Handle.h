#pragma once
// The objects behind the opaque handles of the C interface: one base (the C interface's own
// struct) with a reference count, the process-wide table of live objects through which every
// handle a caller passes in is checked before it is used, and the text slot that keeps the
// string a call returns until the next call on the same handle.

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

#include "pelk2/LastError.h"
#include "pelk2/pelk2.h"

namespace pelk2 {
class CHandleTable;
}

// Base of every engine object handed out as a PELK_HANDLE. Its count lives in the table of
// live objects (pelk2::publish), never in the object itself, so that a stale or foreign handle
// is refused instead of being used. Destroyed on the thread that drops the last reference.
struct PELK_Object {
    PELK_Object() = default;
    PELK_Object(const PELK_Object&) = delete;
    PELK_Object& operator=(const PELK_Object&) = delete;
    virtual ~PELK_Object() = default;

    // Keeps text as the string this handle returned last and answers it (zero-terminated); the
    // previous one becomes invalid. Calls on one handle from several threads at once each keep
    // their own answer only until the next of them.
    const char16_t* keepText(std::u16string text);

private:
    friend class pelk2::CHandleTable;
    int m_count = 0;
    std::mutex m_textLock;
    std::u16string m_text;
};

namespace pelk2 {

// Enters a new object into the table with one reference for the caller; null (error 3) when
// object is null.
PELK_HANDLE publish(std::unique_ptr<PELK_Object> object);
// Adds and drops references; unknown handles are ignored (error 5).
void addRef(PELK_HANDLE handle);
void release(PELK_HANDLE handle);
// Objects alive in the table.
int liveCount();

// A reference to a live object held for the length of a call, so that another thread's last
// PELK_Release cannot delete it under the call. Empty when the handle was refused.
template <class T>
class CHeld {
public:
    CHeld() = default;
    CHeld(PELK_HANDLE handle, T* object) : m_handle(handle), m_object(object) {}
    CHeld(CHeld&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr)),
          m_object(std::exchange(other.m_object, nullptr)) {}
    CHeld& operator=(CHeld&& other) noexcept {
        std::swap(m_handle, other.m_handle);
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CHeld() {
        if (m_handle) {
            release(m_handle);
        }
    }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    PELK_HANDLE m_handle = nullptr;
    T* m_object = nullptr;
};

// The live object behind handle with a reference added, or null: null or unknown handles set
// error 5, an object of another kind error 4.
PELK_Object* acquireObject(PELK_HANDLE handle);

template <class T>
CHeld<T> acquire(PELK_HANDLE handle) {
    static_assert(std::is_base_of_v<PELK_Object, T>);
    PELK_Object* object = acquireObject(handle);
    if (!object) {
        return {};
    }
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        release(handle);
        setError(PELK_ERROR_INVALID_PARAM, u"The handle is of another kind.");
        return {};
    }
    return CHeld<T>(handle, typed);
}

}  // namespace pelk2
