#pragma once

#include <atomic>
#include <memory>

#include "vanto/core/Referencable.h"

namespace vanto {

// The life of an object as weak entries see it: true while it lives, false once it goes.
using TLifeToken = std::shared_ptr<const std::atomic<bool>>;

// A base of objects that weak entries may point to without a reference: such an entry learns
// that its object went (even when it did not remove itself) and never reaches it again. Derive
// from it besides CObject. For isStillAlive the object is gone as soon as its count reached 0
// (its destructors may still run); the token outlives the object. A copy is a new life.
class CWeakTarget {
public:
    CWeakTarget() : m_life(std::make_shared<std::atomic<bool>>(true)) {}
    CWeakTarget(const CWeakTarget&) : CWeakTarget() {}
    CWeakTarget& operator=(const CWeakTarget&) { return *this; }

    TLifeToken getLifeToken() const { return m_life; }

protected:
    ~CWeakTarget() { m_life->store(false); }

private:
    std::shared_ptr<std::atomic<bool>> m_life;
};

// Whether the object of a weak entry may still be reached: its life goes on and it is not
// being destroyed (its count is not the destroying marker). A null token: always.
inline bool isStillAlive(const TLifeToken& life, const CReferencable* object) noexcept {
    return !life || (life->load() && object->getRefCount() > 0);
}

}  // namespace vanto
