#pragma once

#include <cstdint>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/UniqueNumberGenerator.h"

namespace vanto::win32 {

// Draws each number from the last eight bytes of a new random GUID, one caller at a time.
class CUniqueNumberGenerator : public CObject, public IUniqueNumberGenerator {
public:
    CUniqueNumberGenerator();

    std::uint64_t nextNumber() override;

private:
    P<IMutex> m_mutex;
};

}  // namespace vanto::win32
