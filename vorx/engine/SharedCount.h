#pragma once
// The interlocked reference count of an engine object that answers several interfaces: the
// AddRef and Release of each of its views forward to one count here.

#include <atomic>
#include <cstdint>

namespace vorx::engine {

// Starts at 1 for the creator; release() destroys the object (through its virtual
// destructor) when the last reference goes and answers 0.
class CSharedCount {
public:
    CSharedCount(const CSharedCount&) = delete;
    CSharedCount& operator=(const CSharedCount&) = delete;

protected:
    CSharedCount() = default;
    virtual ~CSharedCount() = default;
    int32_t addRef() { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t release() {
        const int32_t left = m_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left <= 0) {
            delete this;
            return 0;
        }
        return left;
    }

private:
    std::atomic<int32_t> m_count{1};
};

}  // namespace vorx::engine
