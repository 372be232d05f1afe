#include "kuv2/Plugin.h"

#include <algorithm>
#include <cstring>

namespace kuv2::common {

namespace {

// The caller states the size of its block in the first word; a block may be older (smaller)
// than ours, but we never read past our own size.
template <class T>
T copyBlock(const T* given) {
    T result;
    std::memset(static_cast<void*>(&result), 0, sizeof(T));
    if (given) {
        std::int32_t stated = 0;
        std::memcpy(&stated, given, sizeof(stated));
        const std::size_t count =
            static_cast<std::size_t>(std::clamp<std::int32_t>(stated, 0, sizeof(T)));
        std::memcpy(static_cast<void*>(&result), given, count);
    }
    const std::int32_t ownSize = sizeof(T);
    std::memcpy(static_cast<void*>(&result), &ownSize, sizeof(ownSize));
    return result;
}

}  // namespace

SSourceParams copySourceParams(const SSourceParams* given) {
    SSourceParams result = copyBlock(given);
    // The flag byte came from the caller: any non-zero byte means true.
    std::uint8_t flag = 0;
    std::memcpy(&flag, reinterpret_cast<const std::uint8_t*>(&result) + 4, 1);
    flag = flag != 0 ? 1 : 0;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&result) + 4, &flag, 1);
    return result;
}

SFormatParams copyFormatParams(const SFormatParams* given) {
    return copyBlock(given);
}

SObjectParams copyObjectParams(const SObjectParams* given) {
    return copyBlock(given);
}

}  // namespace kuv2::common
