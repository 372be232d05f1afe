/*
 * Converts between raw zip bytes and integers, and reads blocks from a stream at a given position.
 * The wider conversions are built from the 16-bit ones, so the result does not depend on the
 * machine's byte order or on alignment. Callers must supply 2, 4 or 8 accessible bytes, as no
 * length is checked.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "vanto/data/Stream.h"

namespace vanto::archive::zip {

// Little-endian fields of zip records.
inline std::uint16_t le16(const char* at) {
    // Plain char may be signed, so bytes from 0x80 up would turn negative without this cast. The
    // bytes 34 12 give 0x1234.
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t le32(const char* at) {
    return le16(at) | (static_cast<std::uint32_t>(le16(at + 2)) << 16);
}

inline std::uint64_t le64(const char* at) {
    return le32(at) | (static_cast<std::uint64_t>(le32(at + 4)) << 32);
}

inline void putLe16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

inline void putLe32(char* at, std::uint32_t value) {
    putLe16(at, static_cast<std::uint16_t>(value & 0xFFFF));
    putLe16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void putLe64(char* at, std::uint64_t value) {
    putLe32(at, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
    putLe32(at + 4, static_cast<std::uint32_t>(value >> 32));
}

// Reads up to count bytes at position; gives the count read (fewer only at the end).
inline std::size_t readAt(ISeekableInStream& source, std::int64_t position, void* buffer,
                          std::size_t count) {
    source.seek(position);
    std::size_t done = 0;
    // A read may return less than asked, so the loop goes on until the count is reached or nothing
    // more comes. Chunks of at most 1 GiB fit the 32-bit count of read.
    while (done < count) {
        const auto chunk =
            static_cast<std::int32_t>(std::min<std::size_t>(count - done, std::size_t{1} << 30));
        const std::int32_t got = source.read(static_cast<char*>(buffer) + done, chunk);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace vanto::archive::zip
