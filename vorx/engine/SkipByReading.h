#pragma once
// Skipping in a stream that can only go forward by reading: the bytes are read into a scratch
// block and dropped.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vorx/Streams.h"

namespace vorx::engine {

// Reads and drops length bytes of the stream; false when it gives fewer.
inline bool SkipByReading(IReadStream& stream, uint32_t length) {
    std::vector<uint8_t> scratch(std::min<uint32_t>(length, 16384));
    while (length > 0) {
        const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(scratch.size()));
        if (stream.Read(scratch.data(), n) != n) {
            return false;
        }
        length -= n;
    }
    return true;
}

}  // namespace vorx::engine
