/*
 * Masks generator numbers to resource ids and draws again on a 0.
 */
#include "graphics/ResourceIds.h"

#include "vanto/core/UniqueNumberGenerator.h"

namespace graphics {

std::int64_t resourceIdFromNumber(std::uint64_t number) {
    constexpr std::uint64_t kLow63Bits = (std::uint64_t{1} << 63) - 1;
    // 2^63 + 5 gives 5; 2^63 gives 0, so drawResourceId loops.
    return static_cast<std::int64_t>(number & kLow63Bits);
}

std::int64_t drawResourceId() {
    std::int64_t id = 0;
    while (id == 0) {
        id = resourceIdFromNumber(vanto::getUniqueNumberGenerator()->nextNumber());
    }
    return id;
}

}  // namespace graphics
