#pragma once

#include <atomic>
#include <cstdint>

namespace vanto {

// The intrusive reference count of framework objects. A new object starts with count 1,
// which belongs to its creator. The release that reaches 0 stores a marker far below zero
// and destroys the object, so that references a destructor takes and drops on its own
// object never bring the count to 0 a second time.
class CReferencable {
public:
    static constexpr std::int32_t kDestroyingMarker = -1000000;

    CReferencable() noexcept = default;
    // A copy is a new object: it starts with its own count of 1.
    CReferencable(const CReferencable&) noexcept {}
    CReferencable& operator=(const CReferencable&) noexcept { return *this; }
    virtual ~CReferencable() = default;

    virtual void addRef() const noexcept { m_refCount.fetch_add(1, std::memory_order_relaxed); }

    virtual void release() const noexcept {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_refCount.store(kDestroyingMarker, std::memory_order_relaxed);
            const_cast<CReferencable*>(this)->destroy();
        }
    }

    // Runs the deleting destructor.
    virtual void destroy() noexcept { delete this; }

    std::int32_t getRefCount() const noexcept { return m_refCount.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<std::int32_t> m_refCount{1};
};

// The same count for class families that have a root interface of their own.
class CReferencableBase : public CReferencable {
public:
    using CReferencable::CReferencable;
};

// Calls destroy on an object; nothing for null.
inline void destroy(CReferencable* object) noexcept {
    if (object) {
        object->destroy();
    }
}

}  // namespace vanto
