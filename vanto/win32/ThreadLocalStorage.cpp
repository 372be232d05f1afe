/*
 * Gives each thread its own pointer slot through a POSIX thread-specific key that lives as long as
 * its storage object; the factory makes a new object, and so a separate key, per call.
 */
#include "vanto/win32/ThreadLocalStorage.h"

#include <new>
#include <system_error>

namespace vanto {

void TGlobalObjectCreator<ISimpleThreadLocalStorageFactory>::create(
    P<ISimpleThreadLocalStorageFactory>& out) {
    out = newObject<win32::CSimpleThreadLocalStorageFactory>();
}

}  // namespace vanto

namespace vanto::win32 {

CSimpleThreadLocalStorage::CSimpleThreadLocalStorage() {
    // pthread functions return the error code instead of setting errno. Without a destructor
    // function, whoever stores a pointer must free what it points to.
    if (const int error = ::pthread_key_create(&m_key, nullptr); error != 0) {
        throw std::system_error(error, std::generic_category(), "pthread_key_create");
    }
}

CSimpleThreadLocalStorage::~CSimpleThreadLocalStorage() {
    ::pthread_key_delete(m_key);
}

void CSimpleThreadLocalStorage::set(void* value) {
    if (::pthread_setspecific(m_key, value) != 0) {
        throw std::bad_alloc();
    }
}

void* CSimpleThreadLocalStorage::get() const {
    return ::pthread_getspecific(m_key);
}

P<ISimpleThreadLocalStorage> CSimpleThreadLocalStorageFactory::create() {
    return newObject<CSimpleThreadLocalStorage>();
}

}  // namespace vanto::win32
