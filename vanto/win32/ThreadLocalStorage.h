#pragma once

#include <pthread.h>

#include "vanto/core/Object.h"
#include "vanto/core/ThreadLocalStorage.h"

namespace vanto::win32 {

// One POSIX thread-specific key: a pointer per thread, null until the thread sets it. The key
// is deleted with the object; nothing is run for the pointers when a thread ends.
class CSimpleThreadLocalStorage : public CObject, public ISimpleThreadLocalStorage {
public:
    // Raises std::system_error when the process has no key left.
    CSimpleThreadLocalStorage();
    ~CSimpleThreadLocalStorage() override;

    CSimpleThreadLocalStorage(const CSimpleThreadLocalStorage&) = delete;
    CSimpleThreadLocalStorage& operator=(const CSimpleThreadLocalStorage&) = delete;

    // Raises std::bad_alloc when the system cannot store the pointer.
    void set(void* value) override;
    void* get() const override;

private:
    pthread_key_t m_key{};
};

class CSimpleThreadLocalStorageFactory : public CObject, public ISimpleThreadLocalStorageFactory {
public:
    P<ISimpleThreadLocalStorage> create() override;
};

}  // namespace vanto::win32
