#include "vanto/win32/UniqueNumberGenerator.h"

#include "vanto/core/ScopedLock.h"
#include "vanto/win32/GUID.h"

namespace vanto {

void TGlobalObjectCreator<IUniqueNumberGenerator>::create(P<IUniqueNumberGenerator>& out) {
    out = newObject<win32::CUniqueNumberGenerator>();
}

P<IUniqueNumberGenerator>& getUniqueNumberGenerator() {
    return globalObject<IUniqueNumberGenerator>();
}

}  // namespace vanto

namespace vanto::win32 {

CUniqueNumberGenerator::CUniqueNumberGenerator() : m_mutex(createMutex()) {}

std::uint64_t CUniqueNumberGenerator::nextNumber() {
    CScopedLock lock(m_mutex);
    const GUID value = CGUID::create()->getGUID();
    // data4 as a little-endian number: bytes 0-3 the low half, bytes 4-7 the high half.
    std::uint64_t number = 0;
    for (std::size_t i = value.data4.size(); i-- > 0;) {
        number = (number << 8) | value.data4[i];
    }
    return number;
}

}  // namespace vanto::win32
